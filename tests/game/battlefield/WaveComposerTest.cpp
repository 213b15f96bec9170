// The composed levels: a budget that never falls, a boss on every fifth level, more resistance as
// the levels rise, biomes that change, and the same waves for the same level number every time.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "game/battlefield/WaveComposer.h"

namespace {

namespace WC = Client::Game::WaveComposer;
using Client::Game::ComposedWave;
using Client::Game::LevelPlan;
// Passed as the number of maps and also used as the number of the last authored level, so level 11
// is the first composed one.
constexpr int kMaps = 10;

// The waves of an authored level scene, one lane per spawn point, read from the real content.
std::vector<std::vector<ComposedWave>> AuthoredWaves(int level) {
    // Each EnemyWavePoint found opens a lane, even one whose waves are empty; objects without
    // components are passed over through the empty default array.
    char name[64];
    // The number is padded to two digits, so level 5 reads level05.scene.json.
    std::snprintf(name, sizeof name, "/content/scenes/level%02d.scene.json", level);
    std::ifstream in(std::string(SPELLKEEP_SOURCE_DIR) + name);
    // A file that cannot be opened gives the parser no text, so it throws and the test fails,
    // where an empty list of lanes could have passed for a level without enemies.
    nlohmann::json scene = nlohmann::json::parse(in);
    std::vector<std::vector<ComposedWave>> lanes;
    for (auto& o : scene["objects"])
        for (auto& c : o.value("components", nlohmann::json::array()))
            if (c["type"] == "EnemyWavePoint") {
                auto& lane = lanes.emplace_back();
                for (auto& w : c["_waves"])
                    lane.push_back({w["delay"].get<float>(), WC::KindOfTemplate(w["template"]["template"].get<std::string>()),
                                    w["count"].get<int>(), w["addResistanceProbability"].get<float>()});
            }
    return lanes;
}

// Adds up the counts of waves and not the number of waves, across all lanes; an empty kind matches
// every wave.
int Enemies(const std::vector<std::vector<ComposedWave>>& lanes, const std::string& kind = "") {
    int n = 0;
    for (auto& lane : lanes)
        for (auto& w : lane)
            if (kind.empty() || w.kind == kind) n += w.count;
    return n;
}

}  // namespace

TEST(WaveComposerTest, TheBudgetRisesOnEveryLevelFromAboveTheLastAuthoredOne) {
    // The second argument is the map's index counted from 0, one less than the level number for
    // authored levels. Starting from level 10's budget makes the first pass demand that level 11
    // already beats it.
    const LevelPlan last = WC::DescribeWaves(kMaps, kMaps - 1, AuthoredWaves(kMaps));
    int previous = last.budget;
    for (int level = kMaps + 1; level <= 200; ++level) {
        SCOPED_TRACE(level);
        const LevelPlan plan = WC::ComposePlan(level, kMaps);
        EXPECT_GT(plan.budget, previous);
        previous = plan.budget;
    }
    // Late levels send crowds: a few hundred enemies on level 50.
    EXPECT_GE(Enemies(WC::ComposeWaves(WC::ComposePlan(50, kMaps, 3), 3)), 200);
}

TEST(WaveComposerTest, TheWavesSpendTheBudgetOverEverySpawnPointWithinAFewMinutes) {
    // A mix of boss levels (15 and 50) and ordinary ones, each composed for one, two and three
    // spawn points.
    for (int level : {11, 12, 15, 23, 37, 44, 50}) {
        for (int lanes : {1, 2, 3}) {
            SCOPED_TRACE(std::to_string(level) + " on " + std::to_string(lanes) + " spawn points");
            const LevelPlan plan = WC::ComposePlan(level, kMaps, lanes);
            const auto waves = WC::ComposeWaves(plan, lanes);
            ASSERT_EQ(waves.size(), static_cast<std::size_t>(lanes));
            // A wider map's enemies count for more; only a rest no enemy fits in is left.
            const int spend = static_cast<int>(static_cast<float>(plan.budget) * WC::LaneSpend(lanes) * WC::MapSpend(plan.map));
            const int cost = WC::WavesCost(waves);
            EXPECT_LE(cost, spend);
            // What stays unspent must be less than the price of one runner. If a runner cost 10
            // and 600 were there to spend, totals from 591 to 600 would pass.
            EXPECT_GT(cost, spend - WC::EnemyCost("runner"));
            std::set<std::string> kinds;
            for (auto& lane : waves) {
                EXPECT_FALSE(lane.empty());
                // Delays count from the wave before, so their sum over a lane is the time at which
                // its last wave comes out.
                float release = 0;
                for (auto& w : lane) {
                    EXPECT_GE(w.delay, 0);
                    EXPECT_GE(w.count, 1);
                    // A kind priced at zero would enter the waves without using up any budget, and
                    // the cost checks above would not notice it.
                    EXPECT_GT(WC::EnemyCost(w.kind), 0) << w.kind;
                    release += w.delay;
                    kinds.insert(w.kind);
                }
                EXPECT_LE(release, 160) << "the last wave comes out within two minutes and forty seconds";
            }
            // Compared as sets, so order and repeats do not matter: a kind the plan names but
            // never sends fails, and so does one sent without being named.
            EXPECT_EQ(kinds, std::set<std::string>(plan.kinds.begin(), plan.kinds.end()));
        }
    }
}

TEST(WaveComposerTest, ABossComesOnEveryFifthLevelOnlyOnceAndNeverResistant) {
    for (int level = 11; level <= 60; ++level) {
        SCOPED_TRACE(level);
        const LevelPlan plan = WC::ComposePlan(level, kMaps);
        const auto waves = WC::ComposeWaves(plan, 3);
        EXPECT_EQ(plan.boss, level % 5 == 0);
        // The sum runs over all three lanes, so this means one boss for the whole level and not
        // one per spawn point.
        EXPECT_EQ(Enemies(waves, WC::kBossKind), plan.boss ? 1 : 0);
        for (auto& lane : waves)
            for (auto& w : lane)
                if (w.kind == WC::kBossKind) {
                    EXPECT_EQ(w.addResistanceProbability, 0);
                }
    }
    // The authored levels 5 and 10 end their first ten with a boss too.
    for (int level : {5, 10}) EXPECT_TRUE(WC::DescribeWaves(level, level - 1, AuthoredWaves(level)).boss) << level;
}

TEST(WaveComposerTest, TheResistantShareRisesFromTheLastAuthoredLevelsAndTheMixGetsHeavier) {
    float previous = WC::DescribeWaves(kMaps, kMaps - 1, AuthoredWaves(kMaps)).resistantShare;
    for (int level = 11; level <= 50; ++level) {
        const float share = WC::ComposePlan(level, kMaps).resistantShare;
        EXPECT_GT(share, previous) << level;
        previous = share;
    }
    // Per enemy, runners give way to heavier kinds.
    auto runnerShare = [](int level) {
        // The share is compared, not the number of runners, because the totals grow with the level
        // too and could hide the shift to heavier kinds. The casts keep the division from being
        // cut to a whole number.
        const auto waves = WC::ComposeWaves(WC::ComposePlan(level, kMaps), 3);
        return static_cast<float>(Enemies(waves, "runner")) / static_cast<float>(Enemies(waves));
    };
    EXPECT_LT(runnerShare(50), runnerShare(12));
    EXPECT_GT(Enemies(WC::ComposeWaves(WC::ComposePlan(50, kMaps), 3), "brute"),
              Enemies(WC::ComposeWaves(WC::ComposePlan(12, kMaps), 3), "brute"));
}

TEST(WaveComposerTest, ALevelNumberAlwaysGivesTheSamePlanAndWavesAndNeighboursDiffer) {
    for (int level : {11, 20, 47}) {
        SCOPED_TRACE(level);
        // Two separate calls with the same arguments: state kept between calls, or a draw that
        // does not depend on the level alone, would make them differ.
        const LevelPlan a = WC::ComposePlan(level, kMaps), b = WC::ComposePlan(level, kMaps);
        EXPECT_EQ(a.groups, b.groups);
        EXPECT_EQ(a.kinds, b.kinds);
        EXPECT_EQ(a.biome, b.biome);
        EXPECT_EQ(WC::ComposeWaves(a, 3), WC::ComposeWaves(b, 3));
        EXPECT_NE(WC::ComposePlan(level + 1, kMaps).groups, a.groups);
    }
    // Fixed figures: a change to the composer that moves them changes every player's levels.
    const LevelPlan eleven = WC::ComposePlan(11, kMaps);
    EXPECT_EQ(eleven.budget, 572);
    EXPECT_EQ(eleven.biome, "dusk");
    EXPECT_EQ(eleven.map, 0);
}

TEST(WaveComposerTest, ComposedLevelsPlayEveryMapInEveryBiomeAndNeighboursLookDifferent) {
    std::map<int, std::set<std::string>> biomesOfMap;
    std::string previous = "day";  // the authored level 10
    for (int level = 11; level <= 60; ++level) {
        const LevelPlan plan = WC::ComposePlan(level, kMaps);
        // Composed levels go through the maps in order and start over: level 11 plays map 0, level
        // 20 map 9 and level 21 map 0 again.
        EXPECT_EQ(plan.map, (level - 1) % kMaps);
        EXPECT_NE(plan.biome, previous) << level;
        previous = plan.biome;
        biomesOfMap[plan.map].insert(plan.biome);
    }
    // Levels 11 to 60 visit each of the ten maps five times, so this can hold only while there are
    // at most five biomes; with more, the range of levels above would have to grow.
    for (auto& [map, biomes] : biomesOfMap) EXPECT_EQ(biomes.size(), WC::Biomes().size()) << "map " << map;
    for (const std::string& biome : WC::Biomes())
        EXPECT_TRUE(std::filesystem::exists(std::string(SPELLKEEP_SOURCE_DIR) + "/content/assets/biomes/" + biome + ".json")) << biome;
}

TEST(WaveComposerTest, AuthoredWavesAreDescribedWithTheSameMeasures) {
    const LevelPlan three = WC::DescribeWaves(3, 2, {{{4, "runner", 2, 0}, {4, "brute", 1, 0.25f}}, {{3, "knight", 3, 0.1f}}});
    // The budget is the price of every enemy over both lanes: two runners, one brute and three
    // knights.
    EXPECT_EQ(three.budget, 2 * WC::EnemyCost("runner") + WC::EnemyCost("brute") + 3 * WC::EnemyCost("knight"));
    EXPECT_FALSE(three.boss);
    EXPECT_FALSE(three.composed);
    EXPECT_EQ(three.biome, "day");
    // Kinds are listed in the order they first appear, lane after lane.
    EXPECT_EQ(three.kinds, (std::vector<std::string>{"runner", "brute", "knight"}));
    // The expected figure is the highest chance among the three waves. An average weighted by
    // enemy count would give 0.55 / 6, about 0.09.
    EXPECT_FLOAT_EQ(three.resistantShare, 0.25f);
    EXPECT_EQ(WC::KindOfTemplate("templates/enemies/harpy.json"), "harpy");
    // A path without a file name, or one outside the enemies folder, gives an empty kind and no
    // error.
    EXPECT_EQ(WC::KindOfTemplate("templates/enemies/.json"), "");
    EXPECT_EQ(WC::KindOfTemplate("templates/ui/screens.json"), "");
}
