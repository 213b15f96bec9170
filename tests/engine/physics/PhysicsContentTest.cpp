/*
 * Loads colliders and bodies from scene JSON, attaches them and confirms with raycasts that the
 * physics world uses the loaded values. Invalid values must stop the load with an error that
 * points to them and leave no collider behind.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/content/Content.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

using namespace Engine;

namespace {

// Wraps one or more component snippets in a fixed object. Its layer 31 and its position at z 5 are
// what the raycast checks count on.
std::string SceneWith(const std::string& component) {
    return R"({"objects": [{"id": "a", "name": "A", "layer": 31, "position": [0, 0, 5], "components": [)" + component +
           "]}]}";
}

class PhysicsContentTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterPhysicsTypes(); }
    World world;
};

TEST_F(PhysicsContentTest, CollidersAndBodiesLoadFromContent) {
    auto roots = Content::BuildFromText(SceneWith(R"(
        {"type": "BoxCollider", "size": [2, 1, 1], "center": [0, 0, 1]},
        {"type": "CapsuleCollider", "radius": 0.25, "height": 3, "direction": "Z", "enabled": false},
        {"type": "MeshCollider", "vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]], "indices": [0, 1, 2]},
        {"type": "Rigidbody", "mass": 0.05, "useGravity": false, "isKinematic": true, "drag": 0.5, "angularDrag": 1})"),
                                        "test.json");
    ASSERT_EQ(roots.size(), 1u);
    SceneObject* a = world.Attach(std::move(roots[0]));
    auto* box = a->GetComponent<BoxCollider>();
    auto* capsule = a->GetComponent<CapsuleCollider>();
    auto* mesh = a->GetComponent<MeshCollider>();
    auto* body = a->GetComponent<Rigidbody>();
    // An assertion, since the pointers are dereferenced from here on.
    ASSERT_TRUE(box && capsule && mesh && body);
    EXPECT_EQ(box->size(), (Vec3{2, 1, 1}));
    EXPECT_EQ(capsule->direction(), CapsuleDirection::Z);
    EXPECT_FALSE(capsule->enabled());
    EXPECT_EQ(mesh->indices().size(), 3u);
    EXPECT_FLOAT_EQ(body->mass(), 0.05f);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_EQ(body->collider(), box);  // the disabled capsule and the mesh carry no body

    RaycastHit hit;
    // Layer 31 is the top bit of a 32-bit mask, hence the unsigned 1: it keeps the shift and the
    // inversion below clear of the sign bit.
    LayerMask layer31{1u << 31};
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vec3::forward(), hit, 100, layer31));
    EXPECT_EQ(hit.collider, box);
    // The object is at z 5, the collider's centre adds 1 and half its depth takes 0.5 off, so the
    // near face is at 5.5.
    EXPECT_NEAR(hit.distance, 5.5f, 1e-2f);  // the centre moved the box one unit on
    // The same ray with all layers but 31 must miss, which shows that the object's layer reached
    // the physics world.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vec3::forward(), hit, 100, LayerMask{~(1u << 31)}));
}

TEST_F(PhysicsContentTest, InvalidValuesFailTheLoadAtTheirField) {
    // The two mesh cases expect just the component in the pointer, not a field: one has two
    // indices, which is no whole triangle, the other uses index 1 with a single vertex.
    struct Case {
        const char* component;
        const char* where;  // part of the pointer in the error
    } cases[] = {
        {R"({"type": "BoxCollider", "size": [1, -1, 1]})", "/size"},
        {R"({"type": "SphereCollider", "radius": -0.5})", "/radius"},
        {R"({"type": "CapsuleCollider", "radius": -1})", "/radius"},
        {R"({"type": "CapsuleCollider", "height": -2})", "/height"},
        {R"({"type": "CapsuleCollider", "direction": "W"})", "/direction"},
        {R"({"type": "Rigidbody", "mass": -1})", "/mass"},
        {R"({"type": "Rigidbody", "drag": 2})", "/drag"},
        {R"({"type": "MeshCollider", "vertices": [[0, 0, 0]], "indices": [0, 0]})", "/components/0"},
        {R"({"type": "MeshCollider", "vertices": [[0, 0, 0]], "indices": [0, 0, 1]})", "/components/0"},
    };
    for (auto& c : cases) {
        try {
            Content::BuildFromText(SceneWith(c.component), "test.json");
            ADD_FAILURE() << c.component << " loaded";
        } catch (const ContentError& e) {
            // Looks for the part anywhere in the pointer, so the text before it is not fixed here.
            EXPECT_NE(e.pointer().find(c.where), std::string::npos) << c.component << ": " << e.what();
        }
    }
    // A component that fails halfway through loading must not stay registered as a collider, so
    // the count is taken after all the failed loads.
    EXPECT_EQ(world.System<PhysicsWorld>().colliderCount(), 0u);
}

}  // namespace
