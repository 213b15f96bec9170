// The first resistant enemy a save meets is explained by a card that holds the battle until it is
// tapped away, and only once per save; the built-in player taps it away as a person would.
// g++ 12 reports a false out-of-bounds access inside the JSON library when comparing JSON values.
#pragma GCC diagnostic ignored "-Warray-bounds"
#include <gtest/gtest.h>

#include <string>

#include "GameRun.h"

namespace {

// Level 4 sends its first resistant knight into view at 10.55 s of game time (frame ~660).
constexpr const char* kFlags = "--scene level04";

std::string Battle(const std::string& more) {
    return std::string(R"([{"at": 0.5, "click": "lobby-screen/StartButton"})") + more + "]";
}

TEST(WeaknessCardTest, TheFirstResistantEnemyHoldsTheBattleBehindACardUntilATapAndNeverAgain) {
    GameRunner game;
    GameRun shown = game.Run(kFlags, Battle(R"(, {"frame": 760, "quit": true})"));
    ASSERT_EQ(shown.status, 0) << shown.out;
    EXPECT_EQ(shown.state["paused"], true);
    EXPECT_EQ(shown.state["store"]["weakness-card-shown"], 1);
    // Two seconds of frames later the battle stands where it stood.
    GameRun later = GameRunner().Run(kFlags, Battle(R"(, {"frame": 880, "quit": true})"));
    ASSERT_EQ(later.status, 0) << later.out;
    EXPECT_EQ(later.state["paused"], true);
    EXPECT_EQ(later.state["time"], shown.state["time"]);
    EXPECT_EQ(later.state["enemies"], shown.state["enemies"]);

    // Its button, or a tap anywhere on it, lets the battle go on.
    for (const char* tap : {R"("weakness-card/Card/OkButton")", "[540, 1800]"}) {
        SCOPED_TRACE(tap);
        GameRunner fresh;
        GameRun closed = fresh.Run(kFlags, Battle(std::string(R"(, {"frame": 760, "click": )") + tap +
                                                  R"(}, {"frame": 880, "quit": true})"));
        ASSERT_EQ(closed.status, 0) << closed.out;
        EXPECT_EQ(closed.state["paused"], false);
        EXPECT_GT(closed.state["time"].get<double>(), shown.state["time"].get<double>() + 1);

        // The same save meets the knight again: no card this time.
        GameRun again = fresh.Run(kFlags, Battle(R"(, {"frame": 880, "quit": true})"));
        ASSERT_EQ(again.status, 0) << again.out;
        EXPECT_EQ(again.state["paused"], false);
        EXPECT_GT(again.state["time"].get<double>(), 14);
    }
}

TEST(WeaknessCardTest, TheBuiltInPlayerReadsTheCardAndTapsItAway) {
    GameRunner game;
    // Which enemies roll a resistance follows everything the game drew before them, kills included:
    // with this seed the built-in player meets a resistant one in view within the run.
    GameRun run = game.Run(std::string(kFlags) + " --autoplay --seed 2 --frames 3000");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("autoplay: taps weakness-card/Card/OkButton"), std::string::npos) << run.out;
    EXPECT_EQ(run.state["store"]["weakness-card-shown"], 1);
    EXPECT_EQ(run.state["paused"], false);
    // It read for a second and a half of real time while game time stood.
    EXPECT_LT(run.state["time"].get<double>(), 3000 / 60.0 - 1.4);
}

}  // namespace
