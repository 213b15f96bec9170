// Difficulty, stars, the level select, the battle's speed control and the pinned element, through
// the real binary and its content.
// g++ 12 reports a false out-of-bounds access inside the JSON library when comparing and building
// JSON values here.
#pragma GCC diagnostic ignored "-Warray-bounds"
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "GameRun.h"

namespace {

using nlohmann::json;

double Time(const GameRun& r) { return r.state["time"].get<double>(); }

}  // namespace

TEST(KeepsGoingTest, TheSpeedButtonDoublesGameTimeThePauseStillStopsItAndTheBattlesEndGoesBackToOnce) {
    // The battle starts at 2 s (frame 120); the speed button is tapped at frame 180.
    auto run = [](const std::string& more) {
        GameRunner game;
        return game.Run("", R"([{"at": 2.0, "click": "lobby-screen/StartButton"},
                               {"frame": 180, "click": "game-screen/SpeedButton"})" + more + "]");
    };
    GameRun fast = run(R"(, {"frame": 300, "quit": true})");
    ASSERT_EQ(fast.status, 0) << fast.out;
    GameRun once = GameRunner().Run("", R"([{"at": 2.0, "click": "lobby-screen/StartButton"}, {"frame": 300, "quit": true}])");
    ASSERT_EQ(once.status, 0) << once.out;
    EXPECT_NEAR(Time(once), 5.0, 0.05);
    EXPECT_NEAR(Time(fast), 3.0 + 120 * 2.0 / 60, 0.05) << "two seconds of game time for each second of frames";
    EXPECT_GT(fast.state["levelStatistics"]["battleSeconds"].get<double>(),
              once.state["levelStatistics"]["battleSeconds"].get<double>() + 1.5);

    // Paused for a second of frames, then resumed for another: only the resumed second counts, at 2x.
    GameRun paused = run(R"(, {"frame": 300, "click": "game-screen/PauseButton"},
                           {"frame": 360, "click": "pause-screen/ResumeButton"}, {"frame": 420, "quit": true})");
    ASSERT_EQ(paused.status, 0) << paused.out;
    EXPECT_EQ(paused.state["paused"], false);
    EXPECT_NEAR(Time(paused), Time(fast) + 2.0, 0.1);

    // Tapped twice it is back at 1x; the victory (F2) ends the battle and the results run at 1x.
    GameRun twice = run(R"(, {"frame": 240, "click": "game-screen/SpeedButton"}, {"frame": 300, "quit": true})");
    ASSERT_EQ(twice.status, 0) << twice.out;
    EXPECT_NEAR(Time(twice), 3.0 + 60 * 2.0 / 60 + 1.0, 0.05);
    GameRun won = run(R"(, {"frame": 200, "key": "F2", "hold": 0.5}, {"frame": 400, "quit": true})");
    GameRun wonLater = run(R"(, {"frame": 200, "key": "F2", "hold": 0.5}, {"frame": 460, "quit": true})");
    ASSERT_EQ(won.status, 0) << won.out;
    EXPECT_EQ(won.state["activeStates"], json::array({"Win"}));
    EXPECT_NEAR(Time(wonLater) - Time(won), 1.0, 0.02) << "a second of frames is a second of game time again";
}

TEST(KeepsGoingTest, TheLevelSelectReplaysAWonLevelForStarsWithoutMovingTheLevelReachedBack) {
    GameRunner game;
    Save(game, "level", 3);
    Save(game, "stars.1", 1);
    // Level 1 (the second) again, won at once with the castle whole: three stars, the reached level kept.
    const std::string replay = R"([{"at": 1.5, "click": "lobby-screen/LevelSelectButton"},
        {"at": 1.7, "click": "level-select/Levels/1"},
        {"at": 2.5, "click": "lobby-screen/StartButton"},
        {"at": 3.0, "key": "F2", "hold": 0.5})";
    GameRun won = game.Run("", replay + R"(, {"at": 6.0, "quit": true}])");
    ASSERT_EQ(won.status, 0) << won.out;
    EXPECT_EQ(won.state["scene"], "level02");
    EXPECT_EQ(won.state["level"], 1);
    EXPECT_EQ(won.state["activeStates"], json::array({"Win"}));
    EXPECT_EQ(won.state["store"]["level"], 3) << "the level reached stays saved";
    EXPECT_EQ(won.state["stars"], json({{"1", 3}}));
    EXPECT_GT(won.state["money"].get<int>(), 0) << "the replay pays";

    // Next goes back to the level reached, not to the one after the replayed level.
    Save(game, "stars.1", 1);
    GameRun onward = game.Run("", replay + R"(, {"at": 7.0, "click": "win-screen/NextButton"}, {"at": 9.5, "quit": true}])");
    ASSERT_EQ(onward.status, 0) << onward.out;
    EXPECT_EQ(onward.state["level"], 3);
    EXPECT_EQ(onward.state["scene"], "level04");
    EXPECT_EQ(onward.state["store"]["level"], 3);

    // Only levels won and the one reached are listed.
    GameRun beyond = game.Run("", R"([{"at": 1.5, "click": "lobby-screen/LevelSelectButton"},
        {"at": 1.7, "click": "level-select/Levels/4"}, {"at": 2.5, "quit": true}])");
    EXPECT_EQ(beyond.status, 4) << beyond.out;
}

TEST(KeepsGoingTest, AnElementPinnedInTheChooserIsInEveryRouletteDraw) {
    // Four open elements (ice, fire, earth, lightning): the roulette draws three. A tap right of the
    // carousel's middle steps from ice to fire, which is pinned.
    const std::string pin = R"([{"at": 1.5, "click": "lobby-screen/PinButton"},
        {"at": 1.7, "click": "element-chooser/Carousel/Content/2"},
        {"at": 2.3, "click": "element-chooser/PinButton"},
        {"at": 2.5, "click": "element-chooser/CloseButton"},
        {"at": 2.8, "click": "lobby-screen/StartButton"},
        {"at": 9.0, "quit": true}])";
    // Seeds 1, 5 and 8 draw no fire when the same taps pin nothing.
    for (int seed : {1, 2, 5, 8}) {
        SCOPED_TRACE(seed);
        GameRunner game;
        Save(game, "player-model", std::string(R"({"_openElementExperience":9})"));
        GameRun r = game.Run("--seed " + std::to_string(seed), pin);
        ASSERT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(r.state["store"]["pinned-element"], "fire");
        ASSERT_EQ(r.state["rouletteDraw"].size(), 3u) << r.state["activeStates"];
        EXPECT_NE(std::find(r.state["rouletteDraw"].begin(), r.state["rouletteDraw"].end(), "fire"),
                  r.state["rouletteDraw"].end())
            << r.state["rouletteDraw"];
    }
    // "No pin" clears it.
    GameRunner game;
    Save(game, "player-model", std::string(R"({"_openElementExperience":9})"));
    Save(game, "pinned-element", std::string("earth"));
    GameRun cleared = game.Run("", R"([{"at": 1.5, "click": "lobby-screen/PinButton"},
        {"at": 1.7, "click": "element-chooser/ClearButton"}, {"at": 2.0, "quit": true}])");
    ASSERT_EQ(cleared.status, 0) << cleared.out;
    EXPECT_FALSE(cleared.state["store"].contains("pinned-element"));
}

TEST(KeepsGoingTest, DifficultyIsASettingsRowThatScalesTheEnemiesAndIsDumpedByName) {
    GameRunner game;
    // Normal, then one tap: Hard. The enemies of the first wave come out with half as much health again.
    GameRun normal = game.Run("", R"([{"at": 2.0, "click": "lobby-screen/StartButton"}, {"at": 12.0, "quit": true}])");
    ASSERT_EQ(normal.status, 0) << normal.out;
    EXPECT_EQ(normal.state["settings"]["settings.difficulty"], "normal");
    GameRun hard = game.Run("", R"([{"at": 1.5, "click": "lobby-screen/SettingsButton"},
        {"at": 1.7, "click": "settings-screen/DifficultyButton"}, {"at": 1.9, "click": "settings-screen/CloseButton"},
        {"at": 2.0, "click": "lobby-screen/StartButton"}, {"at": 12.0, "quit": true}])");
    ASSERT_EQ(hard.status, 0) << hard.out;
    EXPECT_EQ(hard.state["settings"]["settings.difficulty"], "hard");
    EXPECT_EQ(hard.state["store"]["settings.difficulty"], "hard");
    ASSERT_FALSE(normal.state["enemies"].empty());
    ASSERT_FALSE(hard.state["enemies"].empty());
    const int base = normal.state["enemies"][0]["maxHealth"].get<int>();
    EXPECT_EQ(hard.state["enemies"][0]["template"], normal.state["enemies"][0]["template"]);
    EXPECT_EQ(hard.state["enemies"][0]["maxHealth"].get<int>(), static_cast<int>(std::lround(base * 1.5)));

    // In a battle the row shows the difficulty but does not change it.
    GameRun locked = game.Run("", R"([{"at": 2.0, "click": "lobby-screen/StartButton"},
        {"at": 3.0, "click": "game-screen/PauseButton"}, {"frame": 200, "click": "pause-screen/SettingsButton"},
        {"frame": 210, "click": "settings-screen/DifficultyButton"}, {"frame": 220, "quit": true}])");
    ASSERT_EQ(locked.status, 0) << locked.out;
    EXPECT_EQ(locked.state["settings"]["settings.difficulty"], "hard");
}

TEST(KeepsGoingTest, TheLevelSelectOpensAtThePageOfTheLevelPlayedAndPagesByTwelve) {
    GameRunner game;
    Save(game, "level", 14);
    auto open = [&](const std::string& more) {
        return game.Run("", R"([{"at": 1.5, "click": "lobby-screen/LevelSelectButton"})" + more +
                                R"(, {"at": 3.0, "quit": true}])");
    };
    // Levels 12 to 14 on the second page, 0 to 11 on the first.
    EXPECT_EQ(open(R"(, {"at": 1.7, "click": "level-select/Levels/13"})").state["level"], 13);
    EXPECT_EQ(open(R"(, {"at": 1.7, "click": "level-select/Levels/5"})").status, 4) << "not on the page shown";
    GameRun first = open(R"(, {"at": 1.7, "click": "level-select/PrevButton"}, {"at": 1.9, "click": "level-select/Levels/5"})");
    ASSERT_EQ(first.status, 0) << first.out;
    EXPECT_EQ(first.state["level"], 5);
    EXPECT_EQ(first.state["store"]["level"], 14);
}
