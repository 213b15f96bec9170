// A lost battle ends on a defeat screen with one tip drawn from that battle: a player who never
// touched the screen is told to hold to fire, one who fired away from the road while the door was
// struck below the view is told to look down at the door.
// g++ 12 reports a false out-of-bounds access inside the JSON library when comparing JSON values.
#pragma GCC diagnostic ignored "-Warray-bounds"
#include <gtest/gtest.h>

#include <string>

#include "GameRun.h"
#include "game/flow/DefeatTip.h"

namespace {

std::string TipText(const char* name) {
    for (const auto& rule : Client::Game::DefeatTipRules())
        if (rule.name == name) return std::string(rule.text);
    return {};
}

TEST(DefeatTipRunTest, TheDefeatScreenShowsTheTipOfTheLostBattle) {
    struct Case {
        const char* what;
        const char* entries;
        const char* tip;
    };
    const Case cases[] = {
        {"idle", "", "hold"},
        // Held from the start with the view turned 60 degrees off the road.
        {"firing aside", R"(, {"at": 2, "press": [300, 1056]}, {"at": 2.1, "move": [600, 1056]}, {"at": 2.2, "move": [840, 1056]})",
         "door"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameRunner game;
        // Level 1's door falls in under a minute of an idle battle.
        GameRun lost = game.Run("--scene level01", std::string(R"([{"at": 0.5, "click": "lobby-screen/StartButton"})") +
                                                       c.entries + R"(, {"at": 80, "quit": true}])");
        ASSERT_EQ(lost.status, 0) << lost.out;
        ASSERT_EQ(lost.state["activeStates"], nlohmann::json::array({"Fail"}));
        EXPECT_EQ(lost.state["levelStatistics"]["defeatTip"], c.tip);
        EXPECT_EQ(lost.state["defeatTip"], TipText(c.tip));
        EXPECT_EQ(lost.state["levelStatistics"]["doorDamageOutOfView"], 100) << "no attacker at the door was in view";
    }
}

TEST(DefeatTipRunTest, NoTipShowsOutsideTheDefeatScreen) {
    GameRun won = GameRunner().Run("--scene level01 --frames 120");
    ASSERT_EQ(won.status, 0) << won.out;
    EXPECT_EQ(won.state["defeatTip"], nullptr);
}

}  // namespace
