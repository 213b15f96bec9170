// The game as a player meets it: headless runs of the real binary, driven by input scripts through
// the real interface, checked through the state dump and the log.
// g++ 12 reports a false out-of-bounds access inside the JSON library when comparing and building
// JSON values here.
#pragma GCC diagnostic ignored "-Warray-bounds"
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "GameRun.h"

namespace {

const nlohmann::json kLobby = nlohmann::json::array({"Lobby"});

TEST(GameFlowTest, FreshStartLoadsTheFirstLevelOneSecondAfterStartAndShowsTheLobby) {
    GameRunner game;
    GameRun before = game.Run("--frames 60");  // the start scene's first frame is frame 1, at time 0
    ASSERT_EQ(before.status, 0) << before.out;
    EXPECT_EQ(before.state["scene"], "start");
    GameRun after = game.Run("--frames 63");
    EXPECT_EQ(after.state["scene"], "level01") << after.out;
    EXPECT_EQ(after.state["level"], 0);
    EXPECT_EQ(after.state["money"], 0);
    EXPECT_EQ(after.state["activeStates"], kLobby);
    EXPECT_EQ(after.state["castleHealth"], 100);
}

TEST(GameFlowTest, StartButtonArmsTheOpenElementsAndAWinPaysTheRewardAndMovesOn) {
    // Every run starts from a fresh install: a level end saves progress, which would carry over.
    GameRunner game;
    // F2 held over the first check forces the win there, whatever is on the road.
    GameRun r = game.Run("", R"([
        {"at": 2.0, "click": "lobby-screen/StartButton"},
        {"at": 2.5, "quit": true}])");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.state["activeStates"], nlohmann::json::array({"Run"})) << r.state.dump();
    ASSERT_EQ(r.state["weapons"]["list"].size(), 1u);  // one element is open at the start
    EXPECT_EQ(r.state["weapons"]["list"][0]["element"], "ice");
    EXPECT_EQ(r.state["weapons"]["list"][0]["level"], 1);
    ASSERT_GE(r.state["analytics"].size(), 1u);
    EXPECT_EQ(r.state["analytics"][0], (nlohmann::json{{"name", "level_start"}, {"params", {{"level_number", 1}}}}));
    EXPECT_NE(r.out.find("Analytics.LevelStart([level_number, 1])"), std::string::npos);

    // Clicked at 2.0 s, the battle starts in the next frame; the win state follows 1.8 s later.
    r = GameRunner().Run("", R"([{"at": 2.0, "click": "lobby-screen/StartButton"}, {"at": 2.05, "key": "F2", "hold": 0.5}, {"at": 3.75, "quit": true}])");
    EXPECT_EQ(r.state["activeStates"], nlohmann::json::array({"Run"}));
    r = GameRunner().Run("", R"([{"at": 2.0, "click": "lobby-screen/StartButton"}, {"at": 2.05, "key": "F2", "hold": 0.5}, {"at": 3.9, "quit": true}])");
    EXPECT_EQ(r.state["activeStates"], nlohmann::json::array({"Win"}));
    auto finish = r.state["analytics"].back();
    EXPECT_EQ(finish["name"], "level_finish");
    EXPECT_EQ(finish["params"]["result"], "win");
    EXPECT_EQ(finish["params"]["level_number"], 1);
    EXPECT_NEAR(finish["params"]["time"].get<double>(), 1.8, 0.02);

    // The reward flies in, then "win.next" loads the next level one second later.
    r = GameRunner().Run("", R"([
        {"at": 2.0, "click": "lobby-screen/StartButton"},
        {"at": 2.05, "key": "F2", "hold": 0.5},
        {"at": 8.0, "click": "win-screen/NextButton"},
        {"at": 8.9, "quit": true}])");
    EXPECT_EQ(r.state["money"], 100) << r.out;
    EXPECT_EQ(r.state["scene"], "level01");
    r = GameRunner().Run("", R"([
        {"at": 2.0, "click": "lobby-screen/StartButton"},
        {"at": 2.05, "key": "F2", "hold": 0.5},
        {"at": 8.0, "click": "win-screen/NextButton"},
        {"at": 9.2, "quit": true}])");
    EXPECT_EQ(r.state["scene"], "level02");
    EXPECT_EQ(r.state["level"], 1);
    EXPECT_EQ(r.state["activeStates"], kLobby);
}

TEST(GameFlowTest, F3DoesNotOverruleAWonCheck) {
    // F2 makes the first check a won one; F3 held during that same check does not turn it into a
    // defeat.
    GameRunner game;
    GameRun r = game.Run("", R"([
        {"at": 2.0, "click": "lobby-screen/StartButton"},
        {"at": 2.1, "key": "F2", "hold": 0.5},
        {"at": 2.1, "key": "F3", "hold": 0.5},
        {"at": 4.5, "quit": true}])");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.state["activeStates"], nlohmann::json::array({"Win"})) << r.state.dump();
    EXPECT_EQ(r.state["analytics"].back()["params"]["result"], "win");
}

TEST(GameFlowTest, FocusLossSavesProgressAndTheNextProcessRestoresIt) {
    GameRunner game;
    GameRun r = game.Run("", R"([
        {"at": 2.0, "click": "lobby-screen/StartButton"},
        {"at": 2.05, "key": "F2", "hold": 0.5},
        {"at": 8.0, "click": "win-screen/NextButton"},
        {"at": 9.5, "focus": false},
        {"at": 9.6, "quit": true}])");
    ASSERT_EQ(r.status, 0) << r.out;
    auto store = r.state["store"];
    EXPECT_EQ(store["money"], 100) << store.dump();
    EXPECT_EQ(store["level"], 1);
    EXPECT_EQ(store["player-model"], R"({"_openElementExperience":1})");
    for (const char* key : {"skill-ice", "skill-fire", "skill-lightning", "skill-earth"})
        EXPECT_TRUE(store.contains(key)) << key << " in " << store.dump();

    GameRun next = game.Run("--frames 70");
    EXPECT_EQ(next.state["scene"], "level02");
    EXPECT_EQ(next.state["money"], 100);
    EXPECT_EQ(next.state["level"], 1);
}

TEST(GameFlowTest, LevelNumbersKeepCountingWhileTheScenesCycle) {
    // Ten level scenes played once, then the composed levels cycle over all ten maps.
    struct Case {
        int level;
        const char* scene;
    } cases[] = {{9, "level10"}, {10, "level01"}, {11, "level02"}, {12, "level03"}, {19, "level10"}, {20, "level01"}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.level);
        GameRunner game;
        Save(game, "level", c.level);
        GameRun r = game.Run("--frames 70");
        ASSERT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(r.state["scene"], c.scene);
        EXPECT_EQ(r.state["level"], c.level);
    }
}

TEST(GameFlowTest, AWinAtTheLimitsOfMoneyAndLevelSavesTheLimitsAndTheNextStartTakesThem) {
    GameRunner game;
    Save(game, "money", 2147483647);
    Save(game, "level", 1000000);
    // Quit while the reward is still flying: the level end has saved, counting the coins in flight.
    GameRun r = game.Run("", R"([
        {"at": 2.0, "click": "lobby-screen/StartButton"},
        {"at": 2.05, "key": "F2", "hold": 0.5},
        {"at": 4.0, "quit": true}])");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.state["activeStates"], nlohmann::json::array({"Win"}));
    EXPECT_EQ(r.state["store"]["money"], 2147483647) << r.state["store"].dump();
    EXPECT_EQ(r.state["store"]["level"], 1000000);

    GameRun next = game.Run("--frames 70");
    ASSERT_EQ(next.status, 0) << next.out;
    EXPECT_EQ(next.state["money"], 2147483647);
    EXPECT_EQ(next.state["level"], 1000000);
    EXPECT_EQ(next.out.find("badLevel"), std::string::npos) << next.out;
    EXPECT_FALSE(next.state["store"].contains("level.bad"));
}

TEST(GameFlowTest, EarnedExperienceArmsMoreElementsAndASlotTapChoosesTheWeapon) {
    GameRunner game;
    Save(game, "player-model", std::string(R"({"_openElementExperience":3})"));  // ice and fire open
    Save(game, "skill-fire", std::string(R"({"_levelIndex":1})"));
    GameRun r = game.Run("", R"([
        {"at": 2.0, "click": "lobby-screen/StartButton"},
        {"at": 2.1, "click": "game-screen/ChooseWidget/1"},
        {"at": 2.3, "quit": true}])");
    ASSERT_EQ(r.status, 0) << r.out;
    auto weapons = r.state["weapons"];
    ASSERT_EQ(weapons["list"].size(), 2u) << weapons.dump();
    EXPECT_EQ(weapons["list"][1], (nlohmann::json{{"element", "fire"}, {"level", 2}}));
    EXPECT_EQ(weapons["current"], 1);
}

TEST(GameFlowTest, UnreadablePlayerModelStartsWithTheDefaultAndKeepsTheRest) {
    GameRunner game;
    Save(game, "money", 42);
    Save(game, "player-model", std::string("{\"_openElementExperience\": oops"));
    GameRun r = game.Run("--frames 70");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.state["scene"], "level01");
    EXPECT_EQ(r.state["money"], 42);
    EXPECT_NE(r.out.find("[error]"), std::string::npos) << r.out;
}

TEST(GameFlowTest, CorruptStoreFileStillLetsTheGameStart) {
    GameRunner game;
    std::filesystem::create_directories(game.dataDir());
    std::ofstream(game.dataDir() + "/store.db") << "this is not a database, just some bytes";
    GameRun r = game.Run("--frames 70");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.state["scene"], "level01");
    EXPECT_NE(r.out.find("[error]"), std::string::npos);
    bool movedAside = false;
    for (auto& e : std::filesystem::directory_iterator(game.dataDir()))
        movedAside |= e.path().filename().string().rfind("store.db.broken-", 0) == 0;
    EXPECT_TRUE(movedAside);
}

}  // namespace
