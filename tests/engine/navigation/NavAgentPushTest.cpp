// What passing effects do to an agent: a speed factor on top of its speed, and a push over the mesh.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavWalkable.h"
#include "engine/navigation/NavigationTypes.h"
#include "engine/navigation/NavigationWorld.h"

using namespace Engine;

namespace {

// The agent has 16 units to walk in a straight line along x on open ground, so every check can
// read its progress from x alone.
class NavAgentPushTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterNavigationTypes();
        SceneObject* ground = world.CreateObject("Ground");
        ground->AddComponent<NavWalkable>()->size({20, 0, 20});  // x and z from -10 to 10
        // No scene is loaded here, so the mesh has to be built by hand before the agent is put on
        // it.
        world.System<NavigationWorld>().Rebuild();
        agent = world.CreateObject("Agent")->AddComponent<NavAgent>();
        agent->transform()->position({-8, 0, 0});
        agent->destination({8, 0, 0});
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Frame(1.0 / 60);
    }
    float X() const { return agent->transform()->position().x; }

    World world;
    NavAgent* agent = nullptr;
};

TEST_F(NavAgentPushTest, TheSpeedFactorScalesTheWalkBrakesAtOnceAndZeroHoldsTheAgent) {
    Step(60);
    ASSERT_NEAR(agent->velocity().magnitude(), agent->speed(), 0.1f);
    agent->speedFactor(0.5f);
    EXPECT_EQ(agent->speed(), 3.5f) << "the authored speed stays";
    Step(1);
    // The speed itself still reads 3.5, so the limit is 1.75, and one frame must be enough to come
    // down to it.
    EXPECT_LE(agent->velocity().magnitude(), 0.5f * agent->speed() + 1e-3f);
    agent->speedFactor(0);
    // The zero factor gets one frame to take hold before the reference is read; after that the
    // comparison is exact, so no drift is allowed.
    Step(1);
    const float held = X();
    Step(30);
    EXPECT_EQ(X(), held);
    EXPECT_TRUE(agent->hasPath()) << "it keeps its way";
    agent->speedFactor(1);
    Step(300);
    EXPECT_NEAR(X(), 8, 0.1f);
}

TEST_F(NavAgentPushTest, APushMovesOverTheMeshStopsAtItsEdgeAndTheAgentWalksOnToItsDestination) {
    Step(30);
    const float before = X();
    agent->Push({1.5f, 0, 0});
    Step(1);
    EXPECT_GT(X(), before + 1.5f);
    EXPECT_LT(agent->velocity().magnitude(), 0.5f) << "it starts again from rest";

    // Forty units back lies far past the edge at x -10, so the push has to be cut short on the
    // mesh.
    agent->Push({-40, 0, 0});
    Step(1);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_GE(X(), -10.01f);
    EXPECT_LT(X(), -9.0f) << "as far as the mesh goes";
    Step(400);
    EXPECT_NEAR(X(), 8, 0.1f) << "its destination was kept";

    // Pushed off the end it had reached, it walks back to it.
    agent->Push({-3, 0, 0});
    Step(200);
    EXPECT_NEAR(X(), 8, 0.1f);
}

}  // namespace
