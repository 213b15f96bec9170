#pragma once
// Content names of the battlefield: castle, camera shake, castle health bar, effects service.
namespace Client {
void RegisterBattlefieldTypes();
}
