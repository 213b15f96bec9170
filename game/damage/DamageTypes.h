#pragma once
// Content names of the damage pieces: the ballistic projectile, the meteor, the splash and the wave.
namespace Client {
void RegisterDamageTypes();
}
