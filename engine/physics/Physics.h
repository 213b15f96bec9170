#pragma once
// Physics queries against the running world (World::Current()), filtered by a layer mask. Each sees
// every transform change made before it. Without a running world they find nothing.
//
// Order of results: a cast reports its closest hit; of hits at exactly the same distance, the
// collider created first (lowest id) wins. An overlap reports each collider at most once, in
// ascending id order (creation order); when the buffer is too small it keeps the lowest ids.
#include <span>

#include "engine/content/Reflector.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RaycastHit.h"

namespace Engine {

class Collider;

class Physics {
public:
    // Along `direction` (need not be unit length) from `origin`, up to `maxDistance`.
    static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kMaxRayDistance,
                        LayerMask mask = kAllLayers);
    static bool Linecast(Vec3 from, Vec3 to, RaycastHit& hit, LayerMask mask = kAllLayers);

    // Colliders overlapping the shape (touching counts), written to `results`; returns how many.
    static int OverlapSphere(Vec3 center, float radius, std::span<Collider*> results, LayerMask mask = kAllLayers);
    // The capsule whose segment runs from point0 to point1.
    static int OverlapCapsule(Vec3 point0, Vec3 point1, float radius, std::span<Collider*> results,
                              LayerMask mask = kAllLayers);
    static int OverlapBox(Vec3 center, Vec3 halfExtents, Quat rotation, std::span<Collider*> results,
                          LayerMask mask = kAllLayers);
};

}  // namespace Engine
