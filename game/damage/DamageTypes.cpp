/*
 * Enters the damage classes in the shared type registry under string names. Scene components go
 * through AddComponent, while the wave's effect behaviours, which derive from Object and not from
 * Component, go through AddRecord.
 */
#include "game/damage/DamageTypes.h"

#include "engine/content/TypeRegistry.h"
#include "game/damage/LightingFxBehaviour.h"
#include "game/damage/MeteorProjectile.h"
#include "game/damage/Projectile.h"
#include "game/damage/SplashDamageArea.h"
#include "game/damage/WaveDamageArea.h"

namespace Client {

void RegisterDamageTypes() {
    auto& registry = Engine::TypeRegistry::Instance();
    registry.AddComponent<Weapon::Projectile>("Projectile");
    registry.AddComponent<Weapon::MeteorProjectile>("MeteorProjectile");
    registry.AddComponent<Weapon::SplashDamageArea>("SplashDamageArea");
    registry.AddComponent<Weapon::WaveDamageArea>("WaveDamageArea");
    // The base class is registered as well, so content can name the behaviour whose hooks do
    // nothing.
    registry.AddRecord<Weapon::WaveDamageArea::FxBehaviour>("WaveDamageArea.FxBehaviour");
    registry.AddRecord<Weapon::LightingFxBehaviour>("LightingFxBehaviour");
}

}  // namespace Client
