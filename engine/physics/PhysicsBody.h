#pragma once
// Internal to engine/physics: one registered collider's Bullet shape and collision object (a
// btRigidBody while a Rigidbody drives it), and its placement from and to the transform.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

class Collider;
class Rigidbody;
class SharedShapes;
class Transform;

struct PhysicsBody {
    // The Bullet user index of a rigid body that keeps out of other simulated bodies (Bullet's own
    // default, -1, marks all others); the world's pair filter reads it.
    static constexpr int kAvoidsBodies = 1;

    PhysicsBody(Collider& owner, SharedShapes& shapes);
    ~PhysicsBody();

    // Rebuilds the shape for the transform's current scale; the object must be out of the world.
    void BuildShape(SharedShapes& shapes);
    // Lets go of the object and the shape; the world does this before it drops the body.
    void ReleaseShape(SharedShapes& shapes);
    // Makes the collision object: a rigid body configured from `driver`, or a static object when null.
    // The object must be out of the world; it is placed at the transform.
    void MakeObject(Rigidbody* driver);
    // Applies the rigid body's settings (mass, kinematic, gravity, drag, meeting bodies) to the object.
    void ConfigureRigidBody();

    // The collider's centre at the scale the shape was built for.
    Vec3 Offset() const;
    // The Bullet placement of the shape for the transform's current placement.
    btTransform ShapePose() const;
    // Writes a simulated body's placement to the transform and remembers that placement as seen.
    void WriteToTransform();
    // Changes whenever this transform or one of its ancestors changes placement or parent.
    static std::uint64_t PlacementStamp(const Transform& t);

    btRigidBody* rigid() const { return rigidbody ? static_cast<btRigidBody*>(object.get()) : nullptr; }
    bool simulated() const { return rigidbody && !object->isStaticOrKinematicObject(); }

    // A mesh collider's own shape and the triangle data it points into.
    struct MeshShape {
        std::vector<btScalar> vertices;
        std::vector<int> indices;
        std::unique_ptr<btTriangleIndexVertexArray> triangles;
        std::unique_ptr<btBvhTriangleMeshShape> shape;
    };

    Collider* collider;
    Rigidbody* rigidbody = nullptr;
    btCollisionShape* shape = nullptr;  // shared with same-sized primitives, or mesh->shape
    std::unique_ptr<btCollisionObject> object;
    std::unique_ptr<MeshShape> mesh;
    Vec3 scale = Vec3::one();  // the lossy scale the shape was built for
    std::uint64_t stamp = 0;   // PlacementStamp of the placement the object was last put at
    std::size_t index = 0;     // in the physics world's list
};

}  // namespace Engine
