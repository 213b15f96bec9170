#pragma once
// Content names of the battlefield: castle, camera shake, castle health bar, effects service,
// enemies with their models and behaviours, spawn points.
namespace Client {
void RegisterBattlefieldTypes();
}
