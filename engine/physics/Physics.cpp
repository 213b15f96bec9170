/*
 * Forwards each static query to the PhysicsWorld of the current World, looked up anew on every
 * call, so no pointer outlives a change of world. Without a current world a cast returns false and
 * leaves `hit` as it was; an overlap returns 0 and writes no results.
 */
#include "engine/physics/Physics.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {

namespace {
PhysicsWorld* Current() { return World::HasCurrent() ? &World::Current().System<PhysicsWorld>() : nullptr; }
}  // namespace

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, LayerMask mask) {
    PhysicsWorld* w = Current();
    return w && w->Raycast(origin, direction, hit, maxDistance, mask);
}

bool Physics::Linecast(Vec3 from, Vec3 to, RaycastHit& hit, LayerMask mask) {
    PhysicsWorld* w = Current();
    return w && w->Linecast(from, to, hit, mask);
}

int Physics::OverlapSphere(Vec3 center, float radius, std::span<Collider*> results, LayerMask mask) {
    PhysicsWorld* w = Current();
    return w ? w->OverlapSphere(center, radius, results, mask) : 0;
}

int Physics::OverlapCapsule(Vec3 point0, Vec3 point1, float radius, std::span<Collider*> results, LayerMask mask) {
    PhysicsWorld* w = Current();
    return w ? w->OverlapCapsule(point0, point1, radius, results, mask) : 0;
}

// Takes half sizes, unlike BoxCollider's full edges: a collider of size (2, 2, 2) matches half
// extents (1, 1, 1).
int Physics::OverlapBox(Vec3 center, Vec3 halfExtents, Quat rotation, std::span<Collider*> results, LayerMask mask) {
    PhysicsWorld* w = Current();
    return w ? w->OverlapBox(center, halfExtents, rotation, results, mask) : 0;
}

}  // namespace Engine
