// Level 1 as a player meets it: the real binary, headless, driven by input scripts; the outcome read
// from the state dump and the analytics reports.
// g++ 12 reports a false out-of-bounds access inside the JSON library when comparing JSON values.
#pragma GCC diagnostic ignored "-Warray-bounds"
#include <gtest/gtest.h>

#include <string>

#include "GameRun.h"

namespace {

// Starts the battle and then does nothing at all.
const char* kIdle = R"([{"at": 2.0, "click": "lobby-screen/StartButton"}])";

// Starts the battle, tilts the view down the road to where attackers stand at the door, and from
// then on keeps the fire held while sweeping the view from side to side across the door (wide
// enough for the spray's single ray to meet attackers standing at its corners).
std::string SweepingPlayer(double quitAt) {
    std::string s = R"([{"at": 2.0, "click": "lobby-screen/StartButton"},
        {"at": 2.2, "drag": [0, -390], "from": [540, 960], "frames": 10},
        {"at": 2.5, "drag": [330, 0], "from": [540, 960], "frames": 75})";
    double t = 2.5 + 75.0 / 60 + 0.05;
    int side = -1;
    while (t < quitAt - 1) {
        s += ",\n{\"at\": " + std::to_string(t) + ", \"drag\": [" + std::to_string(side * 660) +
             ", 0], \"from\": [540, 960], \"frames\": 150}";
        t += 150.0 / 60 + 0.05;
        side = -side;
    }
    return s + ",\n{\"at\": " + std::to_string(quitAt) + ", \"quit\": true}]";
}

const nlohmann::json& LastFinish(const GameRun& r) {
    static const nlohmann::json none;
    for (auto it = r.state["analytics"].rbegin(); it != r.state["analytics"].rend(); ++it)
        if ((*it)["name"] == "level_finish") return *it;
    return none;
}

TEST(BattleTest, AnIdlePlayerLosesLevel1AndRetryLoadsItAgain) {
    GameRunner game;
    // Half-way: the first enemies are out and walking, the door still stands.
    GameRun r = game.Run("--frames 900", kIdle);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.state["activeStates"], nlohmann::json::array({"Run"}));
    EXPECT_GE(r.state["enemiesAlive"].get<int>(), 1) << r.state.dump();
    EXPECT_EQ(r.state["castleHealth"], 100);
    EXPECT_EQ(r.state["spawnPointsCompleted"], 0);
    const auto& first = r.state["enemies"][0];
    EXPECT_EQ(first["template"], "Runner");
    EXPECT_EQ(first["state"], "Default");
    EXPECT_EQ(first["health"], first["maxHealth"]);
    EXPECT_TRUE(first["resistantTo"].is_null());  // level 1 never makes an enemy resistant
    // The wave counter: level 1's first waves bring one runner each, and nobody has died yet.
    EXPECT_EQ(r.state["hud"]["wave"], r.state["enemies"].size()) << r.state["hud"].dump();
    EXPECT_EQ(r.state["hud"]["waves"], 10);
    EXPECT_EQ(r.state["hud"]["enemiesLeft"], 12);

    // The enemies reach the door and strike it until it falls; then the defeat screen shows.
    r = game.Run("--frames 4200", kIdle);
    EXPECT_EQ(r.state["castleHealth"], 0) << r.out;
    EXPECT_EQ(r.state["activeStates"], nlohmann::json::array({"Fail"}));
    EXPECT_GE(r.state["enemiesAlive"].get<int>(), 1);
    const auto& finish = LastFinish(r);
    EXPECT_EQ(finish["params"]["result"], "lose") << r.state["analytics"].dump();
    EXPECT_EQ(finish["params"]["level_number"], 1);
    // Once the door is down every attacker stands idle: no enemy is dying, none has lost health.
    for (const auto& e : r.state["enemies"]) {
        EXPECT_EQ(e["state"], "Default");
        EXPECT_EQ(e["health"], e["maxHealth"]);
    }

    // "fail.retry" loads the same level again, with a full castle and the lobby showing.
    r = game.Run("--frames 4500", R"([{"at": 2.0, "click": "lobby-screen/StartButton"},
        {"at": 69.0, "click": "fail-screen/RetryButton"}])");
    EXPECT_EQ(r.state["scene"], "level01") << r.out;
    EXPECT_EQ(r.state["level"], 0);
    EXPECT_EQ(r.state["activeStates"], nlohmann::json::array({"Lobby"}));
    EXPECT_EQ(r.state["castleHealth"], 100);
    EXPECT_EQ(r.state["enemies"].size(), 0u);
}

TEST(BattleTest, APlayerWhoHoldsFireAtTheDoorWinsLevel1) {
    GameRunner game;
    GameRun r = game.Run("", SweepingPlayer(120));
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.state["activeStates"], nlohmann::json::array({"Win"})) << r.state.dump();
    EXPECT_EQ(r.state["enemiesAlive"], 0);
    EXPECT_EQ(r.state["spawnPointsCompleted"], 1);
    EXPECT_GT(r.state["castleHealth"].get<int>(), 0);
    const auto& finish = LastFinish(r);
    EXPECT_EQ(finish["params"]["result"], "win");
    // More than a minute of fighting: the last wave leaves 61 s after the start, and the level is not
    // won while any wave is still to come.
    double seconds = finish["params"]["time"].get<double>();
    EXPECT_GT(seconds, 61.0);
    EXPECT_LT(seconds, 180.0);
}

TEST(BattleTest, LaterLevelsSendMoreEnemiesFromMoreSpawnPointsSomeOfThemResistant) {
    GameRunner game;
    // Only ice is open on a fresh start, so a resistant enemy can be hurt by ice alone.
    GameRun five = game.Run("--scene level05 --frames 1500", R"([{"at": 0.5, "click": "lobby-screen/StartButton"}])");
    ASSERT_EQ(five.status, 0) << five.out;
    int resistant = 0;
    for (const auto& e : five.state["enemies"]) {
        if (e["resistantTo"].is_null()) continue;
        EXPECT_EQ(e["resistantTo"], "ice");
        ++resistant;
    }
    EXPECT_GE(resistant, 1) << five.state["enemies"].dump();
    GameRun one = game.Run("--scene level01 --frames 1500", R"([{"at": 0.5, "click": "lobby-screen/StartButton"}])");
    GameRun ten = game.Run("--scene level10 --frames 1500", R"([{"at": 0.5, "click": "lobby-screen/StartButton"}])");
    EXPECT_GT(ten.state["enemiesAlive"].get<int>(), 3 * one.state["enemiesAlive"].get<int>());
}

TEST(BattleTest, TheVictorySummaryCountsKillsByElementShotsDoorDamageAndCoins) {
    GameRun r = GameRunner().Run("", SweepingPlayer(120));
    ASSERT_EQ(r.status, 0) << r.out;
    ASSERT_EQ(r.state["activeStates"], nlohmann::json::array({"Win"}));
    const auto& stats = r.state["levelStatistics"];
    // Every enemy of level 1 fell to the one element carried.
    int killed = 0;
    for (const auto& e : r.state["enemies"]) killed += e["state"] != "Default";
    EXPECT_EQ(stats["kills"].size(), 1u) << stats.dump();
    EXPECT_GE(stats["kills"]["ice"].get<int>(), 1);
    EXPECT_GE(stats["kills"]["ice"].get<int>(), killed);
    EXPECT_GT(stats["shots"].get<int>(), 0);
    EXPECT_GT(stats["hits"].get<int>(), 0);
    EXPECT_LE(stats["hits"].get<int>(), stats["shots"].get<int>());
    EXPECT_EQ(stats["doorDamage"].get<int>(), 100 - r.state["castleHealth"].get<int>());
    EXPECT_EQ(stats["coinsEarned"], 100);  // the reward has landed by now
    EXPECT_NEAR(stats["battleSeconds"].get<double>(), LastFinish(r)["params"]["time"].get<double>(), 0.05);
    EXPECT_EQ(stats["immuneHits"], 0) << "no enemy of level 1 is resistant";
}

TEST(BattleTest, IceSprayedOnEnemiesThatOnlyFireHurtsCountsAsImmuneHits) {
    GameRunner game;
    Save(game, "player-model", R"({"_openElementExperience":3})");  // ice and fire: resistances to either
    Save(game, "weakness-card-shown", 1);  // the sweep taps no card away
    GameRun r = game.Run("--scene level05", SweepingPlayer(50));
    ASSERT_EQ(r.status, 0) << r.out;
    bool fireOnly = false;
    for (const auto& e : r.state["enemies"]) fireOnly |= e["resistantTo"] == "fire";
    ASSERT_TRUE(fireOnly) << r.state["enemies"].dump();
    const auto& stats = r.state["levelStatistics"];
    EXPECT_GT(stats["immuneHits"].get<int>(), 0) << stats.dump();
    EXPECT_GT(stats["hits"].get<int>(), stats["immuneHits"].get<int>());
}

}  // namespace
