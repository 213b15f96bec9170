#pragma once
// What a projectile, ray or damage area hits: it takes damage from a source (the firing element).
namespace Engine {
class Object;
}

namespace Client::Weapon {

class IProjectileCollisionHandler {
public:
    // Looked up on the touched collider's own object only, never on its parents.
    virtual void TakeDamage(int damage, Engine::Object* source) = 0;

protected:
    virtual ~IProjectileCollisionHandler() = default;
};

}  // namespace Client::Weapon
