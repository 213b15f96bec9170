#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapesOverlap.h"
#include "engine/physics/SharedShapes.h"

namespace Engine {

namespace {

constexpr btScalar kGravity = -9.81f;
// Bullet puts a body to sleep once it has stayed below its sleeping speeds for this long. Its default
// of 2 s keeps even a settled coin awake that long; 1 s lets coin-sized bodies rest within a few
// seconds of landing. Bullet keeps this value per process, and this world is its only user.
constexpr btScalar kDeactivationTime = 1.0f;
// Groups and masks are ints in Bullet; all 32 bits set. Layers filter queries, not the simulation.
constexpr int kAllGroups = -1;

// Bullet aligns its blocks by hand, asking malloc for 23 bytes more each time (a collision object,
// its broadphase proxy and tree nodes for every collider). The C library aligns them without that
// pad. Set before main, so that every Bullet block of the process comes from the same pair.
void* AlignedAlloc(size_t size, int alignment) {
    void* p = nullptr;
    size_t align = std::max(static_cast<size_t>(alignment), sizeof(void*));
    return posix_memalign(&p, align, size) == 0 ? p : nullptr;
}
void AlignedFree(void* p) { free(p); }
[[maybe_unused]] const bool kAlignedAllocatorSet = (btAlignedAllocSetCustomAligned(AlignedAlloc, AlignedFree), true);

Collider* ColliderOf(const btCollisionObject* o) { return static_cast<Collider*>(o->getUserPointer()); }
const btCollisionObject* ObjectOf(const btBroadphaseProxy* p) {
    return static_cast<const btCollisionObject*>(p->m_clientObject);
}

bool IsFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Parts of one object tree never collide or wake each other: a body does not push itself.
bool Related(const Collider* a, const Collider* b) {
    const Transform* ta = a->transform();
    const Transform* tb = b->transform();
    return ta->IsChildOf(tb) || tb->IsChildOf(ta);
}

bool AvoidsBodies(const btCollisionObject* o) { return o->getUserIndex() == PhysicsBody::kAvoidsBodies; }

// Pairs that Bullet needs to solve: at least one moving body, not two parts of one object tree, and
// not two moving bodies of which one keeps out of the others.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const btCollisionObject* a = ObjectOf(p0);
        const btCollisionObject* b = ObjectOf(p1);
        const bool aStill = a->isStaticOrKinematicObject();
        const bool bStill = b->isStaticOrKinematicObject();
        if (aStill && bStill) return false;
        if (!aStill && !bStill && (AvoidsBodies(a) || AvoidsBodies(b))) return false;
        return !Related(ColliderOf(a), ColliderOf(b));
    }
};

bool LayerPasses(const btCollisionObject* o, LayerMask mask) {
    return mask.Contains(ColliderOf(o)->sceneObject()->layer());
}

// The closest hit; of hits at the same distance, the lowest collider id.
struct ClosestHit : btCollisionWorld::RayResultCallback {
    explicit ClosestHit(LayerMask m) : mask(m) {}
    // The object's current layer, so that a layer change needs no sync.
    bool needsCollision(btBroadphaseProxy* proxy) const override { return LayerPasses(ObjectOf(proxy), mask); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Collider* c = ColliderOf(r.m_collisionObject);
        btScalar f = r.m_hitFraction;
        if (collider && (f > fraction || (f == fraction && c->id() > collider->id()))) return m_closestHitFraction;
        collider = c;
        fraction = f;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        m_collisionObject = r.m_collisionObject;
        // Bullet only reports hits closer than this: just above the best, so that a tie still arrives.
        m_closestHitFraction = std::nextafter(f, btScalar(2));
        return m_closestHitFraction;
    }
    LayerMask mask;
    Collider* collider = nullptr;
    btScalar fraction = 1;
    btVector3 normal{0, 0, 0};
};

}  // namespace

struct PhysicsWorld::Impl {
    Impl() {
        gDeactivationTime = kDeactivationTime;
        world.setGravity(btVector3(0, kGravity, 0));
        // Static colliders keep their bounds until they move, and moving ones are updated then.
        world.setForceUpdateAllAabbs(false);
        world.getPairCache()->setOverlapFilterCallback(&filter);
    }

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;

    SharedShapes shapes;  // outlives the bodies that hold them
    std::vector<std::unique_ptr<PhysicsBody>> bodies;
    std::vector<Rigidbody*> rigidbodies;
    World* liveWorld = nullptr;             // whose moved transforms the sync takes
    std::vector<Transform*> moved;           // reused by the sync
    std::vector<Collider*> found;  // overlap results before sorting, reused

    void AddToWorld(PhysicsBody& b) {
        if (btRigidBody* rb = b.rigid())
            world.addRigidBody(rb, kAllGroups, kAllGroups);
        else
            world.addCollisionObject(b.object.get(), kAllGroups, kAllGroups);
        world.updateSingleAabb(b.object.get());
    }

    // Puts the object where its transform is now.
    void Place(PhysicsBody& b) {
        btTransform pose = b.ShapePose();
        b.object->setWorldTransform(pose);
        // A kinematic body keeps its previous placement so that Bullet derives its velocity.
        if (b.simulated()) {
            b.rigid()->setInterpolationWorldTransform(pose);
            b.object->activate(true);
        }
        if (b.object->getBroadphaseHandle()) world.updateSingleAabb(b.object.get());
        b.stamp = PhysicsBody::PlacementStamp(*b.collider->transform());
    }

    // Rebuilds the shape (a field or the scale changed) and places the object again.
    void Reshape(PhysicsBody& b) {
        world.removeCollisionObject(b.object.get());
        b.BuildShape(shapes);
        if (b.rigidbody) b.ConfigureRigidBody();
        Place(b);
        AddToWorld(b);
    }

    // Turns the object into a rigid body driven by `driver`, or back into a static one.
    void Convert(PhysicsBody& b, Rigidbody* driver) {
        world.removeCollisionObject(b.object.get());
        b.MakeObject(driver);
        AddToWorld(b);
    }

    // Bodies asleep on or in a static collider that moved, appeared or left must notice.
    void WakeBodiesNear(const PhysicsBody& b, const btVector3& lo, const btVector3& hi) {
        struct Wake : btBroadphaseAabbCallback {
            const Collider* source;
            bool process(const btBroadphaseProxy* proxy) override {
                const btCollisionObject* o = ObjectOf(proxy);
                if (!o->isStaticOrKinematicObject() && !Related(source, ColliderOf(o))) o->activate();
                return true;
            }
        } wake;
        wake.source = b.collider;
        broadphase.aabbTest(lo, hi, wake);
    }

    void Bounds(const PhysicsBody& b, btVector3& lo, btVector3& hi) const {
        b.shape->getAabb(b.object->getWorldTransform(), lo, hi);
    }

    // Only bodies on the transforms that moved since the last sync, or below them, are looked at.
    // When more moved than there are bodies (walkers swinging their limbs), asking every body whether
    // its placement changed is the shorter walk.
    void Sync() {
        if (!liveWorld) return;
        liveWorld->TakeMovedTransforms(moved);
        if (moved.size() >= bodies.size()) {
            for (auto& b : bodies) SyncBody(*b);
            moved.clear();
            return;
        }
        for (Transform* t : moved) {
            if (!t) continue;
            t->sceneObject()->VisitPreOrder([&](const SceneObject& o) {
                for (auto& c : o.components())
                    if (auto* collider = As<Collider>(c.get()); collider && collider->_body)
                        SyncBody(*collider->_body);
                return true;
            });
        }
        moved.clear();
    }

    void SyncBody(PhysicsBody& b) {
        const Transform& t = *b.collider->transform();
        if (PhysicsBody::PlacementStamp(t) == b.stamp) return;  // e.g. a rigid body's own write-back
        btVector3 lo, hi;
        Bounds(b, lo, hi);
        if (t.lossyScale() != b.scale)
            Reshape(b);
        else
            Place(b);
        if (!b.rigidbody) {
            btVector3 lo2, hi2;
            Bounds(b, lo2, hi2);
            lo.setMin(lo2);
            hi.setMax(hi2);
            WakeBodiesNear(b, lo, hi);
        }
    }

    bool Cast(Vec3 from, Vec3 to, RaycastHit& hit, LayerMask mask) {
        float length = Distance(from, to);
        if (!(length > 0) || !IsFinite(from) || !IsFinite(to)) return false;
        Sync();
        ClosestHit closest(mask);
        world.rayTest(ToBullet(from), ToBullet(to), closest);
        if (!closest.collider) return false;
        hit.point = Lerp(from, to, closest.fraction);
        hit.normal = FromBullet(closest.normal).normalized();
        hit.distance = length * closest.fraction;
        hit.collider = closest.collider;
        return true;
    }

    int Overlap(const btConvexShape& shape, const btTransform& pose, std::span<Collider*> results, LayerMask mask) {
        Sync();
        found.clear();
        struct Gather : btBroadphaseAabbCallback {
            Gather(const btConvexShape& s, const btTransform& p, LayerMask m, std::vector<Collider*>& out)
                : shape(s), pose(p), mask(m), found(out) {}
            bool process(const btBroadphaseProxy* proxy) override {
                const btCollisionObject* o = ObjectOf(proxy);
                if (LayerPasses(o, mask) && ShapesOverlap(shape, pose, *o)) found.push_back(ColliderOf(o));
                return true;
            }
            const btConvexShape& shape;
            const btTransform& pose;
            LayerMask mask;
            std::vector<Collider*>& found;
        } gather(shape, pose, mask, found);
        btVector3 lo, hi;
        shape.getAabb(pose, lo, hi);
        broadphase.aabbTest(lo, hi, gather);
        std::sort(found.begin(), found.end(), [](const Collider* a, const Collider* b) { return a->id() < b->id(); });
        std::size_t n = std::min(found.size(), results.size());
        std::copy_n(found.begin(), n, results.begin());
        return static_cast<int>(n);
    }
};

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
    // Components normally leave before their world; any left behind must not call back into it.
    for (auto& b : _impl->bodies) {
        _impl->world.removeCollisionObject(b->object.get());
        b->collider->_world = nullptr;
        b->collider->_body = nullptr;
    }
    for (Rigidbody* rb : _impl->rigidbodies) {
        rb->_world = nullptr;
        rb->_body = nullptr;
    }
}

void PhysicsWorld::Physics(World&, float dt) {
    _impl->Sync();
    if (!(dt > 0)) return;
    // Stepped even without bodies: the step also keeps Bullet's broadphase trees balanced.
    btDiscreteDynamicsWorld& w = _impl->world;
    if (w.stepSimulation(dt, kMaxSubSteps, kFixedStep) == 0) return;
    auto& moving = w.getNonStaticRigidBodies();
    // Sleeping bodies have not moved; writing them would only wake the sync.
    for (int i = 0; i < moving.size(); ++i) {
        btRigidBody* rb = moving[i];
        if (rb->isStaticOrKinematicObject() || rb->getActivationState() == ISLAND_SLEEPING) continue;
        ColliderOf(rb)->_body->WriteToTransform();
    }
}

std::size_t PhysicsWorld::colliderCount() const { return _impl->bodies.size(); }

std::size_t PhysicsWorld::shapeCount() const {
    std::size_t meshes = 0;
    for (auto& b : _impl->bodies) meshes += b->mesh != nullptr;
    return _impl->shapes.size() + meshes;
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, LayerMask mask) {
    float length = direction.magnitude();
    if (!(length > 0) || !(maxDistance > 0)) return false;
    maxDistance = std::min(maxDistance, kMaxRayDistance);
    return _impl->Cast(origin, origin + direction * (maxDistance / length), hit, mask);
}

bool PhysicsWorld::Linecast(Vec3 from, Vec3 to, RaycastHit& hit, LayerMask mask) {
    return _impl->Cast(from, to, hit, mask);
}

int PhysicsWorld::OverlapSphere(Vec3 center, float radius, std::span<Collider*> results, LayerMask mask) {
    if (!(radius >= 0) || !IsFinite(center)) return 0;
    btSphereShape sphere(radius);
    return _impl->Overlap(sphere, ToBullet(center, Quat::identity()), results, mask);
}

int PhysicsWorld::OverlapCapsule(Vec3 point0, Vec3 point1, float radius, std::span<Collider*> results,
                                 LayerMask mask) {
    if (!(radius >= 0) || !IsFinite(point0) || !IsFinite(point1)) return 0;
    btVector3 a = ToBullet(point0), b = ToBullet(point1);
    btVector3 axis = b - a;
    btScalar length = axis.length();
    btVector3 up(0, 1, 0);
    btQuaternion turn = length > 0 ? shortestArcQuatNormalize2(up, axis) : btQuaternion::getIdentity();
    btCapsuleShape capsule(radius, length);
    return _impl->Overlap(capsule, btTransform(turn, (a + b) * 0.5f), results, mask);
}

int PhysicsWorld::OverlapBox(Vec3 center, Vec3 halfExtents, Quat rotation, std::span<Collider*> results,
                             LayerMask mask) {
    if (!(halfExtents.x >= 0 && halfExtents.y >= 0 && halfExtents.z >= 0) || !IsFinite(center) || !IsFinite(halfExtents))
        return 0;
    btBoxShape box(ToBullet(halfExtents));
    box.setMargin(0);  // exact box: query shapes need no margin for stability
    return _impl->Overlap(box, ToBullet(center, rotation.normalized()), results, mask);
}

void PhysicsWorld::Add(Collider& c) {
    if (c._world) return;
    if (!_impl->liveWorld && c.sceneObject()->world()) {
        _impl->liveWorld = c.sceneObject()->world();
        _impl->liveWorld->TrackMovedTransforms();
    }
    auto body = std::make_unique<PhysicsBody>(c, _impl->shapes);
    Rigidbody* driver = nullptr;
    if (!As<MeshCollider>(&c)) {
        Rigidbody* rb = c.sceneObject()->GetComponent<Rigidbody>();
        if (rb && rb->_world == this && !rb->_body) driver = rb;
    }
    body->MakeObject(driver);
    body->index = _impl->bodies.size();
    c._world = this;
    c._body = body.get();
    if (driver) driver->_body = body.get();
    _impl->AddToWorld(*body);
    if (!driver) {
        btVector3 lo, hi;
        _impl->Bounds(*body, lo, hi);
        _impl->WakeBodiesNear(*body, lo, hi);
    }
    _impl->bodies.push_back(std::move(body));
}

void PhysicsWorld::Remove(Collider& c) {
    PhysicsBody* b = c._body;
    c._world = nullptr;
    c._body = nullptr;
    if (!b) return;
    if (Rigidbody* driver = b->rigidbody) {
        driver->_velocity = FromBullet(b->rigid()->getLinearVelocity());
        driver->_body = nullptr;
    } else {
        btVector3 lo, hi;
        _impl->Bounds(*b, lo, hi);
        _impl->WakeBodiesNear(*b, lo, hi);
    }
    _impl->world.removeCollisionObject(b->object.get());
    auto& list = _impl->bodies;
    std::size_t i = b->index;
    std::unique_ptr<PhysicsBody> gone = std::move(list[i]);
    gone->ReleaseShape(_impl->shapes);
    if (i + 1 != list.size()) {
        list[i] = std::move(list.back());
        list[i]->index = i;
    }
    list.pop_back();
}

void PhysicsWorld::Rebuild(Collider& c) {
    if (c._body) _impl->Reshape(*c._body);
}

void PhysicsWorld::Add(Rigidbody& rb) {
    if (rb._world) return;
    rb._world = this;
    _impl->rigidbodies.push_back(&rb);
    for (auto& component : rb.sceneObject()->components()) {
        auto* c = As<Collider>(component.get());
        if (!c || c->_world != this || c->_body->rigidbody || As<MeshCollider>(c)) continue;
        _impl->Convert(*c->_body, &rb);
        rb._body = c->_body;
        return;
    }
}

void PhysicsWorld::Remove(Rigidbody& rb) {
    if (rb._world != this) return;
    std::erase(_impl->rigidbodies, &rb);
    PhysicsBody* b = rb._body;
    rb._world = nullptr;
    rb._body = nullptr;
    rb._velocity = {};
    if (b) _impl->Convert(*b, nullptr);
}

void PhysicsWorld::Refresh(Rigidbody& rb) {
    PhysicsBody* b = rb._body;
    if (!b) return;
    _impl->world.removeCollisionObject(b->object.get());
    b->ConfigureRigidBody();
    _impl->AddToWorld(*b);
}

}  // namespace Engine
