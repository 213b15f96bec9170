#pragma once
// The one damage pass of the meteor and the splash: every collider in a sphere whose own object
// receives damage takes it once per collider.
#include <vector>

#include "engine/content/Reflector.h"
#include "engine/core/Math.h"

namespace Engine {
class Collider;
class Object;
}  // namespace Engine

namespace Client::Weapon {

class SphereDamage {
public:
    // `buffer` is the caller's and grows until it holds every collider found, so no receiver is missed
    // in a crowd; it is kept for the next pass.
    static void Apply(Engine::Vec3 center, float radius, Engine::LayerMask mask, int damage, Engine::Object* source,
                      std::vector<Engine::Collider*>& buffer);
};

}  // namespace Client::Weapon
