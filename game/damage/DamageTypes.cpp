#include "game/damage/DamageTypes.h"

#include "engine/content/TypeRegistry.h"
#include "game/damage/Projectile.h"

namespace Client {

void RegisterDamageTypes() {
    auto& registry = Engine::TypeRegistry::Instance();
    registry.AddComponent<Weapon::Projectile>("Projectile");
}

}  // namespace Client
