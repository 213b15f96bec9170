/*
 * Feeds scene JSON to the content loader and checks both outcomes for navigation components. Good
 * text yields objects whose configured values survive copying and drive real paths once the
 * objects are attached and the mesh is rebuilt. Bad values must raise a ContentError that points
 * at the offending field.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/World.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavObstacle.h"
#include "engine/navigation/NavWalkable.h"
#include "engine/navigation/NavigationTypes.h"
#include "engine/navigation/NavigationWorld.h"

using namespace Engine;

namespace {

class NavContentTest : public ::testing::Test {
protected:
    // The JSON refers to components by type name, so the navigation types are registered before
    // any text is loaded.
    void SetUp() override { RegisterNavigationTypes(); }
};

TEST_F(NavContentTest, ASceneFileGivesGroundObstacleAndAConfiguredAgentThatCopiesKeep) {
    World world;
    auto roots = Content::BuildFromText(R"({"objects": [
        {"name": "Ground", "position": [0, -0.5, 0], "components": [
            {"type": "NavWalkable", "shape": "Box", "size": [20, 1, 20]}]},
        {"name": "Wall", "components": [{"type": "NavObstacle", "size": [6, 2, 1], "center": [0, 1, 0]}]},
        {"name": "Walker", "position": [0, 0, -5], "components": [
            {"type": "NavAgent", "speed": 5, "acceleration": 20, "angularSpeed": 360, "radius": 0.4,
             "height": 1.5, "stoppingDistance": 0.25, "enabled": true}]}]})",
                                        "scenes/field.scene.json");
    // The loaded roots belong to the test until they are moved into the world. The rebuild comes
    // after that, so that it sees the ground and the wall.
    for (auto& r : roots) world.Attach(std::move(r));
    auto& nav = world.System<NavigationWorld>();
    nav.Rebuild();
    ASSERT_TRUE(nav.hasNavMesh());

    SceneObject* walker = world.Find("Walker");
    ASSERT_NE(walker, nullptr);
    // The copy stands one unit beside the original and goes through the same checks, so a value
    // that is loaded but not copied shows up.
    SceneObject* copy = Instantiate(*walker, Vec3{-1, 0, -5}, Quat::identity());
    for (SceneObject* o : {walker, copy}) {
        auto* agent = o->GetComponent<NavAgent>();
        ASSERT_NE(agent, nullptr);
        EXPECT_FLOAT_EQ(agent->speed(), 5);
        EXPECT_FLOAT_EQ(agent->acceleration(), 20);
        EXPECT_FLOAT_EQ(agent->angularSpeed(), 360);
        EXPECT_FLOAT_EQ(agent->radius(), 0.4f);
        EXPECT_FLOAT_EQ(agent->height(), 1.5f);
        EXPECT_FLOAT_EQ(agent->stoppingDistance(), 0.25f);
        EXPECT_TRUE(agent->isOnNavMesh());
        // Ten units along z leads from -5 to 5, straight through the wall at z 0, which covers x
        // -3 to 3.
        agent->destination(o->transform()->position() + Vec3{0, 0, 10});
    }
    // Steps until neither agent is pending, for ten frames at the most; the check for a path then
    // fails if one is still missing.
    for (int i = 0; i < 10 && (walker->GetComponent<NavAgent>()->pathPending() ||
                               copy->GetComponent<NavAgent>()->pathPending());
         ++i)
        world.Frame(1.0f / 60);
    for (SceneObject* o : {walker, copy}) {
        auto* agent = o->GetComponent<NavAgent>();
        ASSERT_TRUE(agent->hasPath());
        // The direct way is blocked, so the path has to be clearly longer than the straight line.
        EXPECT_GT(agent->remainingDistance(), Distance(o->transform()->position(), agent->destination()) + 0.5f)
            << o->name() << " should go round the wall";
    }
}

TEST_F(NavContentTest, InvalidValuesFailTheLoadAtTheirField) {
    // `field` is the last part of the error's JSON pointer, and `expected` a piece of its message.
    struct Case {
        const char* what;
        const char* component;
        const char* field;
        const char* expected;
    };
    // The two triangle cases fail for different reasons under one message: with three vertices the
    // valid indices are 0 to 2, so 3 is out of range, and two indices do not make up a triangle.
    const std::vector<Case> cases = {
        {"negative radius", R"({"type": "NavAgent", "radius": -1})", "radius", "a radius of 0 or more"},
        {"zero height", R"({"type": "NavAgent", "height": 0})", "height", "a height above 0"},
        {"negative speed", R"({"type": "NavAgent", "speed": -2})", "speed", "a speed of 0 or more"},
        {"negative acceleration", R"({"type": "NavAgent", "acceleration": -1})", "acceleration", "an acceleration"},
        {"negative angular speed", R"({"type": "NavAgent", "angularSpeed": -1})", "angularSpeed", "an angular speed"},
        {"negative stopping distance", R"({"type": "NavAgent", "stoppingDistance": -0.1})", "stoppingDistance",
         "a stopping distance of 0 or more"},
        {"negative walkable size", R"({"type": "NavWalkable", "size": [10, -1, 10]})", "size", "a size of 0 or more"},
        {"negative obstacle size", R"({"type": "NavObstacle", "size": [-1, 1, 1]})", "size", "a size of 0 or more"},
        {"unknown shape", R"({"type": "NavWalkable", "shape": "Disc"})", "shape", "Disc"},
        {"index out of range", R"({"type": "NavWalkable", "shape": "Mesh", "vertices": [[0,0,0],[1,0,0],[0,0,1]], "triangles": [0, 1, 3]})",
         "triangles", "three vertex indices per triangle"},
        {"partial triangle", R"({"type": "NavWalkable", "shape": "Mesh", "vertices": [[0,0,0],[1,0,0],[0,0,1]], "triangles": [0, 1]})",
         "triangles", "three vertex indices per triangle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Wraps the snippet as the first component of the first object, which fixes the start of
        // the expected pointer.
        const std::string text = std::string(R"({"objects": [{"components": [)") + c.component + "]}]}";
        try {
            Content::BuildFromText(text, "scenes/bad.scene.json");
            // Reached only when the load did not throw; without it a value accepted by mistake
            // would pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const ContentError& e) {
            // Compares the whole pointer, so an error that names just the component is not enough.
            // The message is searched for a part only, which leaves its other wording free.
            EXPECT_EQ(e.pointer(), std::string("/objects/0/components/0/") + c.field) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

}  // namespace
