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
    GameRun r = game.Run("--frames 5000000 --seed 22 --autoplay --autoplay-levels " + std::to_string(scenes.size()) +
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
    EXPECT_EQ(withWaves, static_cast<int>(scenes.size())) << "every level scene places its spawn points";
}

}  // namespace

namespace {

// Level 1 made harder: every enemy resistant to all carried elements but one, and more of them.
std::string ResistantContent(const std::string& dataDir) {
    namespace fs = std::filesystem;
    const fs::path content = fs::path(dataDir).parent_path() / "content";  // beside the data folder
    fs::remove_all(content);
    fs::copy(SPELLKEEP_SOURCE_DIR "/content", content, fs::copy_options::recursive);
    const fs::path scene = content / "scenes" / "level01.scene.json";
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(std::ifstream(scene));
    int points = 0;
    for (auto& o : j["objects"])
        for (auto& c : o.value("components", nlohmann::ordered_json::array()))
            if (c.value("type", "") == "EnemyWavePoint") {
                ++points;
                for (auto& w : c["_waves"]) {
                    w["addResistanceProbability"] = 1.0;
                    w["count"] = w["count"].get<int>() + 1;
                }
            }
    EXPECT_GE(points, 1);
    std::ofstream(scene) << j.dump(1);
    return content.string();
}

TEST(LevelPlayabilityTest, EveryRouletteDrawAgainstResistantEnemiesCanBeWonByTheGoodPlayer) {
    GameRunner game;
    const std::string content = ResistantContent(game.dataDir());
    std::set<std::set<std::string>> draws;
    std::set<std::string> killedBy;
    for (int seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        GameRunner run;
        {
            // Every element open, so the roulette draws three of them.
            auto store = Engine::KeyValueStore::Open(run.dataDir());
            store->SetString("player-model", R"({"_openElementExperience":100})");
            ASSERT_TRUE(store->Flush());
        }
        const std::string file = run.dataDir() + "/../report.json";
        GameRun r = run.Run("--frames 2000000 --autoplay --autoplay-levels 1 --seed " + std::to_string(seed) +
                            " --content " + content + " --report " + file);
        ASSERT_EQ(r.status, 0) << r.out;
        nlohmann::json report = ReadJson(file);
        ASSERT_EQ(report["levels"].size(), 1u) << r.out;
        const auto& l = report["levels"][0];
        EXPECT_EQ(l["result"], "win") << l.dump();
        ASSERT_EQ(l["carried"].size(), 3u) << l.dump();
        draws.insert(std::set<std::string>(l["carried"].begin(), l["carried"].end()));
        for (auto& [element, n] : l["kills"].items()) killedBy.insert(element);
    }
    EXPECT_EQ(draws.size(), 4u) << "the seeds should cover every draw of three of the four elements";
    EXPECT_GE(killedBy.size(), 3u) << "resistant enemies are killed with the one element that hurts them";
}

}  // namespace
