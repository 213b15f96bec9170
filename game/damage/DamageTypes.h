#pragma once
// Content names of the damage pieces: the ballistic projectile.
namespace Client {
void RegisterDamageTypes();
}
