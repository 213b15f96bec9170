// A composed level in the running game: its spawn points send the composer's waves, its look is the
// biome's, and the state dump names its plan; an authored level describes its own waves the same way.
// g++ 12 reports a false out-of-bounds access inside the JSON library when comparing JSON values here.
#pragma GCC diagnostic ignored "-Warray-bounds"
#include <gtest/gtest.h>

#include "GameRun.h"
#include "game/battlefield/WaveComposer.h"

namespace WC = Client::Game::WaveComposer;

TEST(ComposedLevelRunTest, TheDumpNamesTheComposedPlanAndTheSpawnPointsSendItsWaves) {
    struct Case {
        int saved;  // the stored level number, counted from 0
        const char* scene;
        int lanes;  // spawn points of that map
    } cases[] = {{14, "level05", 2}, {15, "level06", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        const Client::Game::LevelPlan plan = WC::ComposePlan(c.saved + 1, 10, c.lanes);
        for (int seed : {1, 2}) {  // another seed, the same level
            GameRunner game;
            Save(game, "level", c.saved);
            GameRun r = game.Run("--frames 70 --seed " + std::to_string(seed));
            ASSERT_EQ(r.status, 0) << r.out;
            EXPECT_EQ(r.state["scene"], c.scene);
            EXPECT_EQ(r.state["level"], c.saved);
            const auto& p = r.state["levelPlan"];
            EXPECT_EQ(p["budget"], plan.budget);
            EXPECT_EQ(p["boss"], plan.boss);
            EXPECT_EQ(p["biome"], plan.biome);
            EXPECT_EQ(p["kinds"], nlohmann::json(plan.kinds));
            int waves = 0, enemies = 0;
            for (const auto& lane : WC::ComposeWaves(plan, c.lanes))
                for (const auto& w : lane) {
                    ++waves;
                    enemies += w.count;
                }
            EXPECT_EQ(r.state["hud"]["enemiesLeft"], enemies);
            EXPECT_GE(r.state["hud"]["waves"], 3);
            EXPECT_EQ(r.out.find("[error]"), std::string::npos) << r.out;
        }
    }
}

TEST(ComposedLevelRunTest, AnAuthoredLevelDescribesItsOwnWaves) {
    GameRunner game;
    Save(game, "level", 4);
    GameRun r = game.Run("--frames 70");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.state["scene"], "level05");
    const auto& p = r.state["levelPlan"];
    EXPECT_EQ(p["biome"], "day");
    EXPECT_EQ(p["boss"], true);
    EXPECT_EQ(p["kinds"], nlohmann::json({"runner", "impcrown", "knight", "brute", "bomber", "warlord"}));
    int budget = 0;  // level 5's enemies by kind
    for (auto [kind, n] : std::initializer_list<std::pair<const char*, int>>{
             {"runner", 20}, {"impcrown", 4}, {"knight", 12}, {"brute", 9}, {"bomber", 6}, {"warlord", 1}})
        budget += WC::EnemyCost(kind) * n;
    EXPECT_EQ(p["budget"], budget);
}
