// The first battles of a save teach the controls one step at a time, each step going only when the
// player has done it; Skip ends the tutorial for good and the settings screen brings it back.
// g++ 12 reports a false out-of-bounds access inside the JSON library when comparing JSON values.
#pragma GCC diagnostic ignored "-Warray-bounds"
#include <gtest/gtest.h>

#include <string>

#include "GameRun.h"

namespace {

constexpr const char* kLevel1 = "--scene level01";
const char* kStart = R"({"at": 0.5, "click": "lobby-screen/StartButton"})";

std::string Script(const std::string& entries, double quitAt) {
    return std::string("[") + kStart + entries + R"(, {"at": )" + std::to_string(quitAt) + R"(, "quit": true}])";
}

// On a 1080 by 1920 screen: two sideways drags of 120 pixels (0.22 of the shorter side in all).
const std::string kTurn = R"(, {"at": 2.0, "drag": [120, 0], "from": [540, 960], "frames": 10},
                               {"at": 2.5, "drag": [-120, 0], "from": [540, 960], "frames": 10})";
// The pointer held for a second and a half.
const std::string kHold = R"(, {"at": 3.0, "press": [540, 960]}, {"at": 4.5, "release": true})";
// The door of level 1 takes its first blow at about 21 s of an idle battle. A drag of 390 pixels
// tilts the view 53 degrees down, where the attackers at the door are in it; 300 pixels (43) fall short.
std::string LookDown(int pixels) {
    return R"(, {"at": 22.0, "drag": [0, -)" + std::to_string(pixels) + R"(], "from": [540, 960], "frames": 10})";
}
const std::string kSwitch = R"(, {"at": 23.5, "click": "game-screen/ChooseWidget/1"})";

TEST(TutorialTest, EachStepShowsUntilThePlayerHasDoneIt) {
    struct Case {
        const char* what;
        std::string entries;
        double quitAt;
        nlohmann::json step;
        int stepsDone;
    };
    const Case cases[] = {
        {"a battle starts", "", 1.5, "turn", 0},
        {"a drag of a twentieth", R"(, {"at": 2.0, "drag": [50, 0], "from": [540, 960], "frames": 10})", 2.8, "turn", 0},
        {"turned", kTurn, 2.8, "fire", 1},
        {"a half-second press", kTurn + R"(, {"at": 3.0, "press": [540, 960]}, {"at": 3.5, "release": true})", 4.0,
         "fire", 1},
        {"fired, the door not yet struck", kTurn + kHold, 5.0, nullptr, 2},
        {"the door struck", kTurn + kHold, 21.8, "door", 2},
        {"looked down short of the door", kTurn + kHold + LookDown(300), 23.0, "door", 2},
        {"looked down at the door", kTurn + kHold + LookDown(390), 23.0, "switch", 3},
        {"switched weapons", kTurn + kHold + LookDown(390) + kSwitch, 24.0, nullptr, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameRunner game;
        Save(game, "player-model", R"({"_openElementExperience":3})");  // ice and fire open
        GameRun run = game.Run(kLevel1, Script(c.entries, c.quitAt));
        ASSERT_EQ(run.status, 0) << run.out;
        EXPECT_EQ(run.state["tutorial"]["step"], c.step);
        EXPECT_EQ(run.state["tutorial"]["done"], c.stepsDone == 4);
        EXPECT_EQ(run.state["store"].value("tutorial", 0), c.stepsDone);
    }
}

TEST(TutorialTest, TheSwitchStepWaitsForABattleWithASecondElement) {
    GameRunner game;
    Save(game, "tutorial", 3);
    GameRun one = game.Run(kLevel1, Script("", 2.0));
    ASSERT_EQ(one.status, 0) << one.out;
    EXPECT_EQ(one.state["tutorial"], nlohmann::json({{"step", nullptr}, {"done", false}}));
    Save(game, "player-model", R"({"_openElementExperience":3})");
    GameRun two = game.Run(kLevel1, Script("", 2.0));
    ASSERT_EQ(two.status, 0) << two.out;
    EXPECT_EQ(two.state["tutorial"]["step"], "switch");
}

TEST(TutorialTest, SkipEndsItForGoodAndTheSettingsScreenBringsItBack) {
    GameRunner game;
    GameRun skipped = game.Run(kLevel1, Script(R"(, {"at": 1.5, "click": "tutorial/SkipButton"})", 2.0));
    ASSERT_EQ(skipped.status, 0) << skipped.out;
    EXPECT_EQ(skipped.state["tutorial"], nlohmann::json({{"step", nullptr}, {"done", true}}));
    EXPECT_EQ(skipped.state["store"]["tutorial"], 4);

    // The next battle teaches nothing.
    GameRun quiet = game.Run(kLevel1, Script("", 2.0));
    ASSERT_EQ(quiet.status, 0) << quiet.out;
    EXPECT_EQ(quiet.state["tutorial"], nlohmann::json({{"step", nullptr}, {"done", true}}));

    GameRun replay = game.Run(kLevel1, R"([{"at": 0.2, "click": "lobby-screen/SettingsButton"},
        {"at": 0.3, "click": "settings-screen/ReplayTutorialButton"},
        {"at": 0.4, "click": "settings-screen/CloseButton"}, )" + std::string(kStart).replace(7, 3, "0.6") +
                                                R"(, {"at": 1.5, "quit": true}])");
    ASSERT_EQ(replay.status, 0) << replay.out;
    EXPECT_FALSE(replay.state["store"].contains("tutorial"));
    EXPECT_EQ(replay.state["tutorial"], nlohmann::json({{"step", "turn"}, {"done", false}}));
}

}  // namespace
