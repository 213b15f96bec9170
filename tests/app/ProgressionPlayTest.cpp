// Upgrades, the roulette and the debug tools as a player meets them: headless runs of the real
// binary driven by input scripts, checked through the state dump.
// g++ 12 reports a false out-of-bounds access inside the JSON library when comparing and building
// JSON values here.
#pragma GCC diagnostic ignored "-Warray-bounds"
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "GameRun.h"

namespace {

using nlohmann::json;

// The cast gives the const JSON array an unsigned index. An index past the end of a const array is
// undefined in the library rather than an error, so i must name an element the dump really lists.
json Element(const GameRun& r, int i) { return r.state["elements"][static_cast<std::size_t>(i)]; }

TEST(ProgressionPlayTest, TheLobbyPopupSellsUpgradesAtTheirPrice) {
    // Ice costs 10 from level 1 and 10 more per level.
    struct Case {
        int coins;
        int buys;
        int coinsAfter;
        int levelIndexAfter;
    } cases[] = {{15, 2, 5, 1}, {10, 1, 0, 1}, {9, 1, 9, 0}, {30, 3, 0, 2}};
    // Buys counts clicks, not sales. With 15 coins the first click leaves 5 and the second is
    // refused, so index 1 is expected. With 30 the clicks pay 10 and then 20, and the third finds
    // nothing left. The pair 10 and 9 pins the price from both sides: exact coins buy, one short
    // does not.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.coins);
        // Every case expects to start from level index 0, so runners are not shared: a runner's
        // purchases carry over into its next run.
        GameRunner game;
        Save(game, "money", c.coins);
        std::string script = R"([{"at": 2.0, "click": "lobby-screen/UpgradeButton"})";
        // Clicks fall at 2.2, 2.4, 2.6 and so on. The quit at 3.5 leaves room for seven, so a case
        // with more buys needs a later quit.
        for (int i = 0; i < c.buys; ++i)
            script += R"(, {"at": )" + std::to_string(2.2 + 0.2 * i) + R"(, "click": "upgrade-popup/Slots/0/Buy"})";
        script += R"(, {"at": 3.5, "quit": true}])";
        GameRun r = game.Run("", script);
        ASSERT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(r.state["money"], c.coinsAfter);
        // The whole object is compared, so a field added to the dump's elements fails here too.
        EXPECT_EQ(Element(r, 0), (json{{"name", "ice"}, {"open", true}, {"levelIndex", c.levelIndexAfter}}));
        EXPECT_EQ(Element(r, 1)["open"], false);
    }
}

TEST(ProgressionPlayTest, AMaxedElementHasNoBuyButtonToPress) {
    GameRunner game;
    // More than the prices of the first two levels together, so an unchanged balance shows that
    // nothing was for sale rather than that money was short.
    Save(game, "money", 100);
    Save(game, "skill-ice", std::string(R"({"_levelIndex":2})"));
    // and every rank past it
    std::ifstream ice(std::filesystem::path(SPELLKEEP_SOURCE_DIR) / "content/assets/skills/ice.json");
    // The limit is read from the shipped content, so the test still starts from the last rank when
    // maxRank is retuned.
    Save(game, "rank.skill-ice", nlohmann::json::parse(ice).at("maxRank").get<int>());
    GameRun r = game.Run("", R"([
        {"at": 2.0, "click": "lobby-screen/UpgradeButton"},
        {"at": 2.2, "click": "upgrade-popup/Slots/0/Buy"},
        {"at": 2.5, "quit": true}])");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.state["money"], 100);
    EXPECT_EQ(Element(r, 0)["levelIndex"], 2);
}

// Of 15 coins 10 are spent and 5 remain. The saved level index counts from 0 and the weapon level
// from 1, so index 1 must appear as a level 2 weapon.
TEST(ProgressionPlayTest, AnUpgradeArmsTheNextWeaponLevelInTheNextBattleAndSurvivesARestart) {
    GameRunner game;
    Save(game, "money", 15);
    GameRun r = game.Run("", R"([
        {"at": 2.0, "click": "lobby-screen/UpgradeButton"},
        {"at": 2.2, "click": "upgrade-popup/Slots/0/Buy"},
        {"at": 2.4, "click": "upgrade-popup/CloseButton"},
        {"at": 2.6, "click": "lobby-screen/StartButton"},
        {"at": 2.8, "focus": false},
        {"frame": 175, "quit": true}])");  // by frame: the focus loss pauses the battle and game time stands
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.state["activeStates"], json::array({"Run"}));
    EXPECT_EQ(r.state["weapons"]["list"], json::array({{{"element", "ice"}, {"level", 2}}}));
    EXPECT_EQ(r.state["store"]["skill-ice"], R"({"_levelIndex":1})");
    EXPECT_EQ(r.state["store"]["money"], 5);

    // The same runner is used again without any Save, so the coins and level seen here can only
    // come from what the first run stored.
    GameRun next = game.Run("", R"([{"at": 2.0, "click": "lobby-screen/StartButton"}, {"at": 2.2, "quit": true}])");
    ASSERT_EQ(next.status, 0) << next.out;
    EXPECT_EQ(next.state["money"], 5);
    EXPECT_EQ(Element(next, 0)["levelIndex"], 1);
    EXPECT_EQ(next.state["weapons"]["list"], json::array({{{"element", "ice"}, {"level", 2}}}));
}

// The game's content with a fifth element, so that five can be open.
class FiveElementsTest : public ::testing::Test {
protected:
    // The process id keeps test processes running side by side out of each other's copy, while
    // every call within one process gives the same path.
    static std::filesystem::path Dir() {
        return std::filesystem::temp_directory_path() / ("sk-five-elements-" + std::to_string(::getpid()));
    }
    static void SetUpTestSuite() {
        // The copy does not overwrite, so files left under this path would make it fail.
        std::filesystem::remove_all(Dir());
        std::filesystem::copy(std::filesystem::path(SPELLKEEP_SOURCE_DIR) / "content", Dir(),
                              std::filesystem::copy_options::recursive);
        std::ifstream in(Dir() / "assets/skills/lightning.json");
        json storm = json::parse(in);
        // A save key of its own keeps the copied skill's progress apart from lightning's.
        storm["saveKey"] = "skill-storm";
        std::ofstream(Dir() / "assets/skills/storm.json") << storm.dump();
        auto servicesFile = Dir() / "templates/flow/services.json";
        std::ifstream sin(servicesFile);
        json services = json::parse(sin);
        // Appended last, so the shipped elements keep their indices.
        services["objects"][0]["components"][0]["_skillConfigs"].push_back({{"asset", "assets/skills/storm.json"}});
        // The services file is already parsed in full when this truncates and rewrites it.
        std::ofstream(servicesFile) << services.dump();
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(Dir()); }
    static std::string Flags(int seed) { return "--content " + Dir().string() + " --seed " + std::to_string(seed); }
    static void OpenAll(const GameRunner& game) {
        Save(game, "player-model", std::string(R"({"_openElementExperience":12})"));
    }
};

// Three runs share seed 1 and the same click at 2.0, and differ in how far they go: half a second
// into the spin, after it has settled, and on through the start button. While spinning, both the
// draw and the weapon list must still be empty.
TEST_F(FiveElementsTest, TheRouletteSpinsSettlesArmsThreeInSlotOrderAndItsStartButtonStartsTheBattle) {
    GameRunner game;
    OpenAll(game);
    GameRun spinning = game.Run(Flags(1), R"([{"at": 2.0, "click": "lobby-screen/StartButton"}, {"at": 2.5, "quit": true}])");
    ASSERT_EQ(spinning.status, 0) << spinning.out;
    EXPECT_EQ(spinning.state["activeStates"], json::array({"Roulette"}));
    EXPECT_EQ(spinning.state["weapons"]["list"], json::array());
    EXPECT_EQ(spinning.state["rouletteDraw"], json::array());
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Element(spinning, i)["open"], true) << i;

    // The authored curve makes the 25 steps last about 3 s.
    GameRun settled = game.Run(Flags(1), R"([{"at": 2.0, "click": "lobby-screen/StartButton"}, {"at": 6.5, "quit": true}])");
    EXPECT_EQ(settled.state["activeStates"], json::array({"Roulette"}));
    // Kept for the third run, which must draw the same names in the same order.
    json draw = settled.state["rouletteDraw"];
    ASSERT_EQ(draw.size(), 3u) << settled.state.dump();
    // A set drops duplicates, so size 3 means three different elements.
    EXPECT_EQ(std::set<std::string>(draw.begin(), draw.end()).size(), 3u);
    // An assertion that stops the test, because the loop below indexes three weapons.
    ASSERT_EQ(settled.state["weapons"]["list"].size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(settled.state["weapons"]["list"][i]["element"], draw[i]) << i;

    GameRun started = game.Run(Flags(1), R"([
        {"at": 2.0, "click": "lobby-screen/StartButton"},
        {"at": 6.5, "click": "roulette-screen/StartButton"},
        {"at": 6.7, "quit": true}])");
    ASSERT_EQ(started.status, 0) << started.out;
    EXPECT_EQ(started.state["activeStates"], json::array({"Run"}));
    EXPECT_EQ(started.state["rouletteDraw"], draw) << "the same seed draws the same";
    EXPECT_EQ(started.state["analytics"].back()["name"], "level_start");
}

// Eight runs of three give 24 picks. If all five were equally likely, one given element would be
// missed with a chance of 0.4 to the 8th, about 0.07 percent. The seeds are fixed, so the outcome
// repeats from run to run.
TEST_F(FiveElementsTest, OverSeededRunsEveryOpenElementIsDrawn) {
    std::set<std::string> drawn;
    int runs = 0;
    for (int seed = 1; seed <= 8; ++seed, ++runs) {
        GameRunner game;
        OpenAll(game);
        GameRun r = game.Run(Flags(seed), R"([{"at": 2.0, "click": "lobby-screen/StartButton"}, {"at": 6.5, "quit": true}])");
        ASSERT_EQ(r.state["rouletteDraw"].size(), 3u) << r.out;
        for (auto& name : r.state["rouletteDraw"]) drawn.insert(name.get<std::string>());
    }
    EXPECT_EQ(drawn, (std::set<std::string>{"ice", "fire", "earth", "lightning", "storm"})) << runs << " runs";
}

TEST(ProgressionPlayTest, TheDebugKeyAddsCoinsThatAreSavedLikeAnyOthers) {
    GameRunner game;
    GameRun r = game.Run("", R"([
        {"at": 1.5, "key": "F1", "hold": 0.5},
        {"at": 2.5, "focus": false},
        {"at": 2.6, "quit": true}])");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.state["money"], 300);  // 10 a frame for 30 frames
    EXPECT_EQ(r.state["store"]["money"], 300);
    // No script and no Save: the 300 coins must come from the store.
    GameRun next = game.Run("--frames 70");
    EXPECT_EQ(next.state["money"], 300);
}

// Script clicks count y from the bottom, so 324 below the top is 1920 - 324 = 1596, and 540 is
// half the width. Moving the button or changing the screen size means working out this point
// again.
TEST(ProgressionPlayTest, TheDebugWindowOpensOnItsKeyAndSwapsTheLastWeapon) {
    // On the 1080x1920 screen the window's fifth weapon button ("fire fire_gun_2") is centred 324
    // pixels below the top.
    const char* tap = R"({"at": 2.4, "click": [540, 1596]})";
    GameRunner game;
    // The same tap without the key, to show that the window causes the swap and not something else
    // under that point.
    GameRun closed = game.Run("", std::string(R"([{"at": 2.0, "click": "lobby-screen/StartButton"}, )") + tap +
                                      R"(, {"at": 2.6, "quit": true}])");
    ASSERT_EQ(closed.status, 0) << closed.out;
    EXPECT_EQ(closed.state["weapons"]["list"], json::array({{{"element", "ice"}, {"level", 1}}})) << "hidden in normal play";

    GameRun swapped = game.Run("", std::string(R"([{"at": 2.0, "click": "lobby-screen/StartButton"},
        {"at": 2.2, "key": "F4"}, )") + tap + R"(, {"at": 2.6, "quit": true}])");
    ASSERT_EQ(swapped.status, 0) << swapped.out;
    // Still one entry: the new weapon replaces the old one instead of joining it.
    EXPECT_EQ(swapped.state["weapons"]["list"], json::array({{{"element", "fire"}, {"level", 1}}}));
}

}  // namespace
