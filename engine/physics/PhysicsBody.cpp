#include "engine/physics/PhysicsBody.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace Engine {

namespace {

constexpr btScalar kFriction = 0.5f;
// Bullet's rolling and spinning friction act as a lever arm, so they scale with the body's size.
// Without them round bodies (and coins on their edge) roll for tens of seconds before sleeping.
constexpr btScalar kRollingFrictionPerRadius = 0.5f;
// Bullet's default box margin, shrunk for thin boxes so that the margin never eats the box.
constexpr btScalar kBoxMargin = 0.04f;

float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

std::unique_ptr<btCollisionShape> MakeBox(Vec3 half) {
    auto box = std::make_unique<btBoxShape>(ToBullet(half));
    box->setMargin(std::min(kBoxMargin, 0.2f * std::min({half.x, half.y, half.z})));
    return box;
}

std::unique_ptr<btCollisionShape> MakeCapsule(const CapsuleCollider& c, Vec3 s) {
    int axis = static_cast<int>(c.direction());
    float along = std::fabs(axis == 0 ? s.x : axis == 1 ? s.y : s.z);
    float across = axis == 0 ? MaxAbs(s.y, s.z) : axis == 1 ? MaxAbs(s.x, s.z) : MaxAbs(s.x, s.y);
    float radius = c.radius() * across;
    float cylinder = std::max(0.0f, c.height() * along - 2 * radius);
    if (axis == 0) return std::make_unique<btCapsuleShapeX>(radius, cylinder);
    if (axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
    return std::make_unique<btCapsuleShape>(radius, cylinder);
}

}  // namespace

PhysicsBody::PhysicsBody(Collider& owner) : collider(&owner) { BuildShape(); }

PhysicsBody::~PhysicsBody() {
    // The object refers to the shape and the shape to the mesh: free them in that order.
    object.reset();
    shape.reset();
    mesh.reset();
}

void PhysicsBody::BuildShape() {
    const Transform& t = *collider->transform();
    scale = t.lossyScale();
    offset = Scale(collider->center(), scale);
    Vec3 s = scale;
    std::unique_ptr<btCollisionShape> made;
    if (auto* box = dynamic_cast<const BoxCollider*>(collider)) {
        Vec3 size = box->size();
        made = MakeBox(Vec3{size.x * std::fabs(s.x), size.y * std::fabs(s.y), size.z * std::fabs(s.z)} * 0.5f);
    } else if (auto* sphere = dynamic_cast<const SphereCollider*>(collider)) {
        made = std::make_unique<btSphereShape>(sphere->radius() * std::max(MaxAbs(s.x, s.y), std::fabs(s.z)));
    } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(collider)) {
        made = MakeCapsule(*capsule, s);
    } else if (auto* m = dynamic_cast<const MeshCollider*>(collider)) {
        mesh.reset();
        meshVertices.clear();
        meshIndices = m->indices();
        for (Vec3 v : m->vertices()) meshVertices.insert(meshVertices.end(), {v.x, v.y, v.z});
        bool usable = !meshIndices.empty() && MeshCollider::CheckMesh(m->vertices(), m->indices()).empty() &&
                      s.x != 0 && s.y != 0 && s.z != 0;
        if (usable) {
            mesh = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(meshIndices.size() / 3), meshIndices.data(), 3 * static_cast<int>(sizeof(int)),
                static_cast<int>(m->vertices().size()), meshVertices.data(), 3 * static_cast<int>(sizeof(btScalar)));
            mesh->setScaling(ToBullet(s));
            made = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
        }
    }
    if (!made) made = std::make_unique<btEmptyShape>();
    if (object) object->setCollisionShape(made.get());
    shape = std::move(made);
}

void PhysicsBody::MakeObject(Rigidbody* driver) {
    rigidbody = driver;
    if (driver) {
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape.get());
        info.m_startWorldTransform = ShapePose();
        auto body = std::make_unique<btRigidBody>(info);
        body->setLinearVelocity(ToBullet(driver->_velocity));
        object = std::move(body);
        ConfigureRigidBody();
    } else {
        object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shape.get());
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

btTransform PhysicsBody::ShapePose() const {
    const Transform& t = *collider->transform();
    Quat r = t.rotation();
    return ToBullet(t.position() + r * offset, r);
}

void PhysicsBody::WriteToTransform() {
    const btTransform& pose = object->getWorldTransform();
    Quat r = FromBullet(pose.getRotation());
    Transform& t = *collider->transform();
    t.SetPositionAndRotation(FromBullet(pose.getOrigin()) - r * offset, r);
    stamp = PlacementStamp(t);
}

std::uint64_t PhysicsBody::PlacementStamp(const Transform& t) {
    std::uint64_t h = 1469598103934665603ull;
    for (const Transform* p = &t; p; p = p->parent()) {
        h = (h ^ p->version()) * 1099511628211ull;
        h = (h ^ reinterpret_cast<std::uintptr_t>(p)) * 1099511628211ull;
    }
    return h;
}

}  // namespace Engine
