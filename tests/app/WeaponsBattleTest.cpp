// Level 1 with each element's first weapon, through the real binary and input scripts: a gun, a
// spray and a wave each clear it, and a tree shot on the roadside pays its coins into the wallet.
// g++ 12 reports a false out-of-bounds access inside the JSON library when comparing JSON values.
#pragma GCC diagnostic ignored "-Warray-bounds"
#include <gtest/gtest.h>

#include <string>

#include "GameRun.h"

namespace {

// Starts the battle, taps the element's slot, tilts the view down to the door and from then on
// keeps the pointer held while sweeping the view from side to side across it. Every sweep ends
// with a release, so weapons that fire when the finger lifts fire too.
// With four open elements the roulette draws the three carried ones first; its start button shows
// once it has settled.
std::string SweepingPlayer(int slot, double quitAt, bool roulette) {
    std::string s = R"([{"at": 2.0, "click": "lobby-screen/StartButton"},)";
    double t = 2.1;
    if (roulette) {
        s += R"({"at": 5.5, "click": "roulette-screen/StartButton"},)";
        t = 5.6;
    }
    auto at = [](double v) { return "{\"at\": " + std::to_string(v); };
    s += at(t) + R"(, "click": "game-screen/ChooseWidget/)" + std::to_string(slot) + R"("},)" + at(t + 0.1) +
         R"(, "drag": [0, -390], "from": [540, 960], "frames": 10},)" + at(t + 0.4) +
         R"(, "drag": [330, 0], "from": [540, 960], "frames": 75})";
    t += 0.4 + 75.0 / 60 + 0.05;
    int side = -1;
    while (t < quitAt - 1) {
        s += ",\n" + at(t) + ", \"drag\": [" + std::to_string(side * 660) + ", 0], \"from\": [540, 960], \"frames\": 150}";
        t += 150.0 / 60 + 0.05;
        side = -side;
    }
    return s + ",\n" + at(quitAt) + ", \"quit\": true}]";
}

struct ElementCase {
    const char* element;
    int experience;  // opens the element (ice, fire, earth, lightning open in that order)
    int slot;        // where it sits among the carried elements (with the default seed's roulette draw)
};

class WeaponsBattleTest : public ::testing::TestWithParam<ElementCase> {};

TEST_P(WeaponsBattleTest, TheFirstWeaponOfTheElementClearsLevel1) {
    const ElementCase& c = GetParam();
    GameRunner game;
    Save(game, "player-model", R"({"_openElementExperience":)" + std::to_string(c.experience) + "}");
    GameRun r = game.Run("", SweepingPlayer(c.slot, 120, c.experience >= 9));
    ASSERT_EQ(r.status, 0) << r.out;
    const auto& weapons = r.state["weapons"];
    ASSERT_EQ(weapons["current"], c.slot) << weapons.dump();
    EXPECT_EQ(weapons["list"][c.slot], (nlohmann::json{{"element", c.element}, {"level", 1}}));
    EXPECT_EQ(r.state["activeStates"], nlohmann::json::array({"Win"})) << r.state.dump();
    EXPECT_EQ(r.state["enemiesAlive"], 0);
    EXPECT_GT(r.state["castleHealth"].get<int>(), 0);
}

INSTANTIATE_TEST_SUITE_P(EachElement, WeaponsBattleTest,
                         ::testing::Values(ElementCase{"ice", 0, 0}, ElementCase{"fire", 3, 1},
                                           ElementCase{"earth", 6, 2}, ElementCase{"lightning", 9, 2}),
                         [](const auto& info) { return std::string(info.param.element); });

TEST(TreeBattleTest, ATreeShotOnTheRoadsidePaysItsCoinsIntoTheWallet) {
    GameRunner game;
    Save(game, "player-model", R"({"_openElementExperience":3})");  // ice and fire: the fire gun
    // The nearest tree stands 30 degrees to the right, 16 degrees down: two shots break it.
    const std::string aim = R"([{"at": 2.0, "click": "lobby-screen/StartButton"},
        {"at": 2.1, "click": "game-screen/ChooseWidget/1"},
        {"at": 2.3, "drag": [271, -54], "from": [540, 960], "frames": 10},
        {"at": 2.8, "press": [540, 960]}, {"at": 4.0, "release": true},)";
    GameRun early = game.Run("", aim + R"({"at": 4.1, "quit": true}])");
    ASSERT_EQ(early.status, 0) << early.out;
    EXPECT_EQ(early.state["money"], 0) << "the coins are still in the air";
    GameRun r = game.Run("", aim + R"({"at": 12, "quit": true}])");
    EXPECT_EQ(r.state["money"], 30) << "three coins of 10, each paid once";
    EXPECT_EQ(r.state["activeStates"], nlohmann::json::array({"Run"})) << "not the victory reward";
}

}  // namespace
