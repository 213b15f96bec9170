// The reticle fields of the state dump, through the real binary: the form of the weapon in hand,
// and the landing point of a held meteor, gone once it is released.
// g++ 12 reports a false out-of-bounds access inside the JSON library when comparing JSON values.
#pragma GCC diagnostic ignored "-Warray-bounds"
#include <gtest/gtest.h>

#include <string>

#include "GameRun.h"

namespace {

using nlohmann::json;

// Starts level 1, takes the slot, looks down at the road and presses; `then` adds the rest.
std::string HoldOnTheRoad(int slot, const std::string& then) {
    return R"([{"at": 2.0, "click": "lobby-screen/StartButton"},
        {"at": 2.1, "click": "game-screen/ChooseWidget/)" +
           std::to_string(slot) + R"("},
        {"at": 2.3, "drag": [0, -150], "from": [540, 960], "frames": 10},
        {"at": 3.0, "press": [540, 960]},)" +
           then + "]";
}

TEST(ReticleRunTest, AHeldMeteorShowsItsLandingOnTheRoadUntilReleased) {
    GameRunner game;
    Save(game, "player-model", R"({"_openElementExperience":3})");  // ice and fire
    Save(game, "skill-fire", R"({"_levelIndex":1})");               // the fire meteor
    GameRun held = game.Run("", HoldOnTheRoad(1, R"({"at": 3.5, "quit": true})"));
    ASSERT_EQ(held.status, 0) << held.out;
    const json& reticle = held.state["reticle"];
    EXPECT_EQ(reticle["kind"], "ground") << reticle.dump();
    ASSERT_TRUE(reticle["landing"].is_array()) << reticle.dump();
    EXPECT_NEAR(reticle["landing"][1].get<double>(), 0, 0.2) << "on the road";
    EXPECT_GT(reticle["landing"][2].get<double>(), 3) << "ahead of the castle";

    GameRun released = game.Run("", HoldOnTheRoad(1, R"({"at": 3.4, "release": true}, {"at": 3.5, "quit": true})"));
    ASSERT_EQ(released.status, 0) << released.out;
    EXPECT_EQ(released.state["reticle"], (json{{"kind", "ground"}, {"landing", nullptr}}));
}

TEST(ReticleRunTest, TheSprayShowsAStreamAndTheLobbyNoReticle) {
    GameRunner game;
    GameRun battle = game.Run("", HoldOnTheRoad(0, R"({"at": 3.5, "quit": true})"));
    ASSERT_EQ(battle.status, 0) << battle.out;
    EXPECT_EQ(battle.state["reticle"], (json{{"kind", "stream"}, {"landing", nullptr}}));
    GameRun lobby = game.Run("", R"([{"at": 1.0, "quit": true}])");
    EXPECT_EQ(lobby.state["reticle"], (json{{"kind", nullptr}, {"landing", nullptr}}));
}

}  // namespace
