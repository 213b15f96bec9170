// Every level can be won and can be lost: the built-in good player wins each level scene on its first
// try, playing on from a fresh start (so each level is met with the save that reached it), and an
// idle player, put at a level by its save, loses it.
// g++ 12 reports a false out-of-bounds access inside the JSON library when comparing JSON values here.
#pragma GCC diagnostic ignored "-Warray-bounds"
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "GameRun.h"
#include "engine/store/KeyValueStore.h"

namespace {

nlohmann::json ReadJson(const std::string& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

// The level scenes in play order, from the game's level list.
std::vector<std::string> LevelScenes() {
    nlohmann::json list = ReadJson(SPELLKEEP_SOURCE_DIR "/content/assets/levels.json");
    std::vector<std::string> out;
    for (auto& n : list["_levelsName"]) out.push_back(n.get<std::string>());
    return out;
}

// Levels whose scene places a spawn point: the others are won by standing still.
bool HasWaves(const std::string& scene) {
    std::ifstream in(std::string(SPELLKEEP_SOURCE_DIR) + "/content/scenes/" + scene + ".scene.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return text.find("\"EnemyWavePoint\"") != std::string::npos;
}

TEST(LevelPlayabilityTest, TheGoodPlayerWinsEveryLevelSceneAtTheFirstTryPlayingOnFromAFreshStart) {
    const std::vector<std::string> scenes = LevelScenes();
    ASSERT_GE(scenes.size(), 3u);
    GameRunner game;
    const std::string file = game.dataDir() + "/../report.json";
    GameRun r = game.Run("--frames 5000000 --seed 3 --autoplay --autoplay-levels " + std::to_string(scenes.size()) +
                         " --report " + file);
    ASSERT_EQ(r.status, 0) << r.out;
    nlohmann::json report = ReadJson(file);
    ASSERT_EQ(report["levels"].size(), scenes.size()) << r.out;
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        const auto& l = report["levels"][i];
        SCOPED_TRACE(scenes[i]);
        EXPECT_EQ(l["scene"], scenes[i]);
        EXPECT_EQ(l["result"], "win") << l.dump();
    }
    EXPECT_EQ(report["summary"]["losses"], 0);
}

TEST(LevelPlayabilityTest, AnIdlePlayerLosesEveryLevelSceneWithWaves) {
    const std::vector<std::string> scenes = LevelScenes();
    int withWaves = 0;
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        if (!HasWaves(scenes[i])) continue;
        ++withWaves;
        SCOPED_TRACE(scenes[i]);
        GameRunner game;
        {
            // The save of a player who has just reached this level: one experience point per victory.
            auto store = Engine::KeyValueStore::Open(game.dataDir());
            store->SetInt("level", static_cast<int>(i));
            store->SetString("player-model", "{\"_openElementExperience\":" + std::to_string(i) + "}");
            ASSERT_TRUE(store->Flush());
        }
        const std::string file = game.dataDir() + "/../report.json";
        GameRun r = game.Run("--frames 2000000 --autoplay --autoplay-skill 0 --autoplay-levels 1 --report " + file);
        ASSERT_EQ(r.status, 0) << r.out;
        nlohmann::json report = ReadJson(file);
        ASSERT_EQ(report["levels"].size(), 1u) << r.out;
        EXPECT_EQ(report["levels"][0]["level"], i + 1);
        EXPECT_EQ(report["levels"][0]["scene"], scenes[i]);
        EXPECT_EQ(report["levels"][0]["result"], "lose");
        EXPECT_EQ(report["levels"][0]["castleHealth"], 0.0);
        EXPECT_EQ(report["levels"][0]["shots"], 0);
    }
    EXPECT_GE(withWaves, 1);
}

}  // namespace
