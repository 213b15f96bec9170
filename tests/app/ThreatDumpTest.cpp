// The state dump lists the edge marks of the threats out of view, in screen pixels.
// g++ 12 reports a false out-of-bounds access inside the JSON library when comparing JSON values.
#pragma GCC diagnostic ignored "-Warray-bounds"
#include <gtest/gtest.h>

#include "GameRun.h"

namespace {

TEST(ThreatDumpTest, AnIdleLevel1ListsTheRunnersStrikingTheDoorOnTheBottomEdge) {
    GameRunner game;
    // 30 s in: the door has taken blows from runners standing below the view.
    GameRun r = game.Run("--frames 1800", R"([{"at": 2.0, "click": "lobby-screen/StartButton"}])");
    ASSERT_EQ(r.status, 0) << r.out;
    ASSERT_LT(r.state["castleHealth"].get<int>(), 100);
    const auto& marks = r.state["indicators"];
    ASSERT_GE(marks.size(), 1u) << r.state.dump();
    for (const auto& m : marks) {
        EXPECT_EQ(m["template"], "templates/enemies/runner.json");
        // The headless screen is 1080 by 1920: at the scale of 1 the bottom row sits 420 px up.
        EXPECT_GT(m["edge"][0].get<double>(), 0);
        EXPECT_LT(m["edge"][0].get<double>(), 1080);
        EXPECT_NEAR(m["edge"][1].get<double>(), 420, 0.5);
    }
}

}  // namespace
