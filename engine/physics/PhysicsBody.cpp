/*
 * Turns a collider's fields and its transform's scale into a Bullet shape, wraps that in a
 * collision object and carries placement between object and transform. The constructor makes only
 * the shape; PhysicsWorld then calls MakeObject and adds the object to its Bullet world. ShapePose
 * gives the object its placement, and WriteToTransform brings a simulated body's back. The stamp
 * tells the world's sync which bodies still match their transforms.
 */
#include "engine/physics/PhysicsBody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SharedShapes.h"
#include "engine/physics/SphereCollider.h"

namespace Engine {

namespace {

constexpr btScalar kFriction = 0.5f;
// Bullet's rolling and spinning friction act as a lever arm, so they scale with the body's size.
// Without them round bodies (and coins on their edge) roll for tens of seconds before sleeping.
constexpr btScalar kRollingFrictionPerRadius = 0.5f;
float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

// The length follows the scale of its own axis, the radius the larger of the other two. With
// radius 0.5, height 2 and direction Y, scale (1, 2, 1) gives a cylinder of 4 - 1 = 3; scale (2,
// 1, 3) gives radius 1.5 and 2 - 3, clamped to 0: a sphere.
btCollisionShape* Capsule(SharedShapes& shapes, const CapsuleCollider& c, Vec3 s) {
    int axis = static_cast<int>(c.direction());
    float along = std::fabs(axis == 0 ? s.x : axis == 1 ? s.y : s.z);
    float across = axis == 0 ? MaxAbs(s.y, s.z) : axis == 1 ? MaxAbs(s.x, s.z) : MaxAbs(s.x, s.y);
    float radius = c.radius() * across;
    float cylinder = std::max(0.0f, c.height() * along - 2 * radius);
    using Kind = SharedShapes::Kind;
    return shapes.Acquire(axis == 0 ? Kind::CapsuleX : axis == 2 ? Kind::CapsuleZ : Kind::CapsuleY, radius, cylinder);
}

}  // namespace

PhysicsBody::PhysicsBody(Collider& owner, SharedShapes& shapes) : collider(&owner) { BuildShape(shapes); }

// The object refers to the shape and the shape to the mesh: they are freed in that order.
PhysicsBody::~PhysicsBody() {
    object.reset();
    mesh.reset();
}

void PhysicsBody::ReleaseShape(SharedShapes& shapes) {
    object.reset();
    shapes.Release(shape);
    shape = nullptr;
    mesh.reset();
}

void PhysicsBody::BuildShape(SharedShapes& shapes) {
    const Transform& t = *collider->transform();
    scale = t.lossyScale();
    Vec3 s = scale;
    btCollisionShape* made = nullptr;
    std::unique_ptr<MeshShape> madeMesh;
    if (auto* box = dynamic_cast<const BoxCollider*>(collider)) {
        Vec3 size = box->size();
        Vec3 half = Vec3{size.x * std::fabs(s.x), size.y * std::fabs(s.y), size.z * std::fabs(s.z)} * 0.5f;
        made = shapes.Acquire(SharedShapes::Kind::Box, half.x, half.y, half.z);
    } else if (auto* sphere = dynamic_cast<const SphereCollider*>(collider)) {
        made = shapes.Acquire(SharedShapes::Kind::Sphere, sphere->radius() * std::max(MaxAbs(s.x, s.y), std::fabs(s.z)));
    } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(collider)) {
        made = Capsule(shapes, *capsule, s);
    } else if (auto* m = dynamic_cast<const MeshCollider*>(collider)) {
        // Reflect fills a mesh without SetMesh's check, so it is checked again before Bullet
        // follows the indices. A scale of 0 on an axis would flatten the triangles.
        bool usable = !m->indices().empty() && MeshCollider::CheckMesh(m->vertices(), m->indices()).empty() &&
                      s.x != 0 && s.y != 0 && s.z != 0;
        if (usable) {
            madeMesh = std::make_unique<MeshShape>();
            madeMesh->indices = m->indices();
            for (Vec3 v : m->vertices()) madeMesh->vertices.insert(madeMesh->vertices.end(), {v.x, v.y, v.z});
            madeMesh->triangles = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(madeMesh->indices.size() / 3), madeMesh->indices.data(), 3 * static_cast<int>(sizeof(int)),
                static_cast<int>(m->vertices().size()), madeMesh->vertices.data(), 3 * static_cast<int>(sizeof(btScalar)));
            // Set before the shape is made, since its bounding tree is built from the scaled
            // vertices.
            madeMesh->triangles->setScaling(ToBullet(s));
            madeMesh->shape = std::make_unique<btBvhTriangleMeshShape>(madeMesh->triangles.get(), true);
            made = madeMesh->shape.get();
        }
    }
    if (!made) made = shapes.Acquire(SharedShapes::Kind::Empty);
    // The object gets the new shape before the old one is released and the old mesh freed, so it
    // never points at a dead shape.
    if (object) object->setCollisionShape(made);
    shapes.Release(shape);
    shape = made;
    mesh = std::move(madeMesh);
}

void PhysicsBody::MakeObject(Rigidbody* driver) {
    rigidbody = driver;
    if (driver) {
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape);
        info.m_startWorldTransform = ShapePose();
        auto body = std::make_unique<btRigidBody>(info);
        body->setLinearVelocity(ToBullet(driver->_velocity));
        object = std::move(body);
        ConfigureRigidBody();
    } else {
        object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shape);
        object->setWorldTransform(ShapePose());
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        // As Bullet does for its own static bodies: no narrow phase against sleeping bodies.
        object->setActivationState(ISLAND_SLEEPING);
    }
    object->setUserPointer(collider);
    object->setFriction(kFriction);
    stamp = PlacementStamp(*collider->transform());
}

void PhysicsBody::ConfigureRigidBody() {
    btRigidBody& b = *rigid();
    const Rigidbody& rb = *rigidbody;
    int flags = b.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    // setMassProps marks a body of mass 0 as static, so the flags are written after it. The
    // activation state is forced because setActivationState would not leave DISABLE_DEACTIVATION
    // when a kinematic body becomes simulated.
    if (rb._isKinematic || rb._mass <= 0) {
        b.setMassProps(0, btVector3(0, 0, 0));
        b.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        b.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        btVector3 inertia(0, 0, 0);
        shape->calculateLocalInertia(rb._mass, inertia);
        b.setMassProps(rb._mass, inertia);
        b.setCollisionFlags(flags);
        b.forceActivationState(ACTIVE_TAG);
        b.setDeactivationTime(0);
    }
    b.updateInertiaTensor();
    // With the flag clear, the body receives the world's gravity when it is added, so it must be
    // added again after this, as Refresh does. With the flag set the world leaves it alone, and an
    // earlier gravity has to be zeroed here.
    if (rb._useGravity) {
        b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    } else {
        b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(btVector3(0, 0, 0));
    }
    b.setDamping(rb._drag, rb._angularDrag);
    b.setUserIndex(rb._collidesWithBodies ? -1 : kAvoidsBodies);
    btVector3 centre;
    btScalar radius = 0;
    shape->getBoundingSphere(centre, radius);
    b.setRollingFriction(kRollingFrictionPerRadius * radius);
    b.setSpinningFriction(kRollingFrictionPerRadius * radius);
}

Vec3 PhysicsBody::Offset() const { return Scale(collider->center(), scale); }

btTransform PhysicsBody::ShapePose() const {
    const Transform& t = *collider->transform();
    Quat r = t.rotation();
    return ToBullet(t.position() + r * Offset(), r);
}

void PhysicsBody::WriteToTransform() {
    const btTransform& pose = object->getWorldTransform();
    Quat r = FromBullet(pose.getRotation());
    Transform& t = *collider->transform();
    // Undoes ShapePose: with offset (0, 2, 0) and no rotation, a shape at (5, 2, 0) puts the
    // transform at (5, 0, 0). The stamp is taken after the write; otherwise the next sync would
    // place the body again and wake it.
    t.SetPositionAndRotation(FromBullet(pose.getOrigin()) - r * Offset(), r);
    stamp = PlacementStamp(t);
}

std::uint64_t PhysicsBody::PlacementStamp(const Transform& t) {
    std::uint64_t h = 1469598103934665603ull;
    // Mixing in each transform's address as well as its version makes a change of parent show even
    // when the versions happen to match.
    for (const Transform* p = &t; p; p = p->parent()) {
        h = (h ^ p->version()) * 1099511628211ull;
        h = (h ^ reinterpret_cast<std::uintptr_t>(p)) * 1099511628211ull;
    }
    return h;
}

}  // namespace Engine
