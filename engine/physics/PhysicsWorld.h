#pragma once
// The physics of one world: rigid bodies stepped at fixed sub-steps in the frame's physics step,
// colliders kept at their transforms, and the queries behind Physics. Reached through
// World::System<PhysicsWorld>(); colliders and rigid bodies register themselves while active.
#include <cstddef>
#include <memory>
#include <span>

#include "engine/content/Reflector.h"
#include "engine/core/FrameSystem.h"
#include "engine/physics/RaycastHit.h"

namespace Engine {

class Collider;
class Rigidbody;

class PhysicsWorld : public FrameSystem {
public:
    static constexpr float kFixedStep = 1.0f / 60.0f;
    // A longer frame loses the rest of its time rather than stalling the game further.
    static constexpr int kMaxSubSteps = 8;

    PhysicsWorld();
    ~PhysicsWorld() override;

    void Physics(World& world, float dt) override;

    // As Physics::Raycast and friends, for this world. Each first puts colliders whose transforms
    // moved where they now are, which costs one comparison when no transform changed anywhere.
    bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, LayerMask mask);
    bool Linecast(Vec3 from, Vec3 to, RaycastHit& hit, LayerMask mask);
    int OverlapSphere(Vec3 center, float radius, std::span<Collider*> results, LayerMask mask);
    int OverlapCapsule(Vec3 point0, Vec3 point1, float radius, std::span<Collider*> results, LayerMask mask);
    int OverlapBox(Vec3 center, Vec3 halfExtents, Quat rotation, std::span<Collider*> results, LayerMask mask);

    // Colliders taking part: enabled and active.
    std::size_t colliderCount() const;
    // Bullet shapes held: colliders of the same primitive and size share one.
    std::size_t shapeCount() const;

    // Registration, called by colliders and rigid bodies from their lifecycle steps.
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Rebuild(Collider& collider);  // after a shape field changed
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    void Refresh(Rigidbody& body);  // after a setting changed

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine
