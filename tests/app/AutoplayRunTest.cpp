// The built-in player through the binary: its level report and its flags.
// g++ 12 reports a false out-of-bounds access inside the JSON library when comparing JSON values here.
#pragma GCC diagnostic ignored "-Warray-bounds"
#include <gtest/gtest.h>

#include <fstream>

#include "GameRun.h"

namespace {

nlohmann::json ReadJson(const std::string& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

TEST(AutoplayRunTest, TheReportListsEachFinishedLevelAndSumsThemUp) {
    GameRunner game;
    const std::string file = game.dataDir() + "/../report.json";
    GameRun r = game.Run("--frames 200000 --autoplay --autoplay-levels 3 --report " + file);
    ASSERT_EQ(r.status, 0) << r.out;
    nlohmann::json report = ReadJson(file);
    ASSERT_TRUE(report.is_object()) << r.out;
    ASSERT_EQ(report["levels"].size(), 3u) << report.dump(2);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto& l = report["levels"][i];
        EXPECT_EQ(l["level"], i + 1);
        EXPECT_EQ(l["scene"], "level0" + std::to_string(i + 1));
        EXPECT_EQ(l["result"], "win");
        EXPECT_GT(l["time"].get<double>(), 1.7);
        EXPECT_GT(l["castleHealth"].get<double>(), 0.0);
        EXPECT_LE(l["castleHealth"].get<double>(), 1.0);
        for (const char* key : {"enemies", "kills"}) EXPECT_TRUE(l[key].is_object()) << key;
        for (const char* key : {"shots", "hits", "coinsEarned", "coinsSpent", "upgrades", "coinsBanked"})
            EXPECT_TRUE(l[key].is_number_integer()) << key;
        EXPECT_EQ(l["difficulty"], "normal") << "the setting was never made";
    }
    // Coins held at a level's end are those of the level before, less what was spent, plus what came in.
    int held = 0, spent = 0;
    for (auto& l : report["levels"]) {
        held += l["coinsEarned"].get<int>() - l["coinsSpent"].get<int>();
        spent += l["coinsSpent"].get<int>();
        EXPECT_EQ(l["coinsBanked"], held) << l.dump();
    }
    // The first level's waves: every enemy met is killed, by the one element carried.
    const auto& first = report["levels"][0];
    int met = 0, killed = 0;
    for (auto& [kind, n] : first["enemies"].items()) met += n.get<int>();
    for (auto& [element, n] : first["kills"].items()) killed += n.get<int>();
    EXPECT_GT(met, 0) << first.dump();
    EXPECT_EQ(killed, met) << first.dump();
    EXPECT_EQ(first["kills"].size(), 1u);
    EXPECT_GT(first["hits"].get<int>(), 0);
    EXPECT_GE(first["shots"].get<int>(), first["hits"].get<int>());
    // The victory reward lands on the level won; the run ends as the third victory shows. Coins are
    // first spent in the second lobby, before its battle.
    EXPECT_GE(first["coinsEarned"].get<int>(), 100);
    EXPECT_EQ(first["coinsSpent"], 0);
    EXPECT_GT(report["levels"][1]["coinsSpent"].get<int>(), 0);
    EXPECT_GT(report["levels"][1]["upgrades"].get<int>(), 0);
    const auto& s = report["summary"];
    EXPECT_EQ(s["levels"], 3);
    EXPECT_EQ(s["wins"], 3);
    EXPECT_EQ(s["losses"], 0);
    EXPECT_EQ(s["coinsSpent"], spent);
    EXPECT_NE(r.out.find("3 levels: 3 won, 0 lost"), std::string::npos) << r.out;
    EXPECT_EQ(r.state["level"], 2);
}

// The novice holds fire and sweeps over the road and the door with the ice spray: the aim assist
// turns that into a won level 1; without it the sweep misses some and the door falls.
TEST(AutoplayRunTest, TheNoviceSweepKillsOnLevel1OnlyWithAimAssist) {
    auto kills = [](int assist) {
        GameRunner game;
        Save(game, "settings.aim-assist", assist);
        const std::string file = game.dataDir() + "/../report.json";
        GameRun r = game.Run("--frames 200000 --autoplay --autoplay-skill 0.1 --autoplay-levels 1 --report " + file);
        EXPECT_EQ(r.status, 0) << r.out;
        const nlohmann::json report = ReadJson(file);
        const auto& level = report["levels"][0];
        EXPECT_GT(level["shots"].get<int>(), 100) << "the fire is held all along";
        EXPECT_EQ(level["result"], assist ? "win" : "lose");
        int n = 0;
        for (const auto& [element, count] : level["kills"].items()) n += count.get<int>();
        return n;
    };
    EXPECT_EQ(kills(1), 12);
    EXPECT_LT(kills(0), 12);
}

// Level 1's coins buy the ice its second level, which fires on release: the novice, who reads the
// hint at the first press, lets go now and then as it sweeps, and so keeps firing.
TEST(AutoplayRunTest, TheNoviceFiresTheReleaseWeaponItBought) {
    GameRunner game;
    const std::string file = game.dataDir() + "/../report.json";
    GameRun r = game.Run("--frames 400000 --autoplay --autoplay-skill 0.1 --autoplay-levels 2 --report " + file);
    ASSERT_EQ(r.status, 0) << r.out;
    const nlohmann::json report = ReadJson(file);
    ASSERT_EQ(report["levels"].size(), 2u);
    EXPECT_EQ(report["levels"][0]["result"], "win");
    const auto& second = report["levels"][1];
    EXPECT_GT(second["upgrades"].get<int>(), 0);
    EXPECT_NE(r.out.find("upgrade 0 for"), std::string::npos) << "the ice, in the first slot, was upgraded";
    EXPECT_GT(second["shots"].get<int>(), 20);
    EXPECT_GT(second["hits"].get<int>(), 10);
}

TEST(AutoplayRunTest, BadAutoplayFlagsAreRefused) {
    GameRunner game;
    for (const char* flags : {"--frames 10 --autoplay --autoplay-skill 1.5", "--frames 10 --autoplay --autoplay-skill -0.1",
                              "--frames 10 --report x.json", "--frames 10 --autoplay-levels 3"}) {
        SCOPED_TRACE(flags);
        GameRun r = game.Run(flags);
        EXPECT_EQ(r.status, 2) << r.out;
    }
}

}  // namespace
