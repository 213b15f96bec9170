/*
 * Gathers the colliders in a sphere into the caller's buffer, then hands damage to the handlers
 * among them.
 */
#include "game/damage/SphereDamage.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/damage/IProjectileCollisionHandler.h"

namespace Client::Weapon {

using namespace Engine;

void SphereDamage::Apply(Vec3 center, float radius, LayerMask mask, int damage, Object* source,
                         std::vector<Collider*>& buffer) {
    // The loop below needs a size above 0: doubling 0 stays 0, and an empty result would equal it
    // forever.
    if (buffer.empty()) buffer.resize(32);
    int n = Physics::OverlapSphere(center, radius, buffer, mask);
    // A full buffer may have cut the result short, so the query is repeated: 40 colliders fill 32
    // slots, then fit in 64.
    while (n == static_cast<int>(buffer.size())) {
        buffer.resize(buffer.size() * 2);
        n = Physics::OverlapSphere(center, radius, buffer, mask);
    }
    for (int i = 0; i < n; ++i)
        if (auto* handler = buffer[i]->sceneObject()->GetComponent<IProjectileCollisionHandler>())
            handler->TakeDamage(damage, source);
}

}  // namespace Client::Weapon
