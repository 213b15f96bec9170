/*
 * Builds a throwaway game around the flow code, so that tests can load scenes, step time and
 * imitate a restart. The content files are written once per suite, while the data folder, store
 * and world are made anew for each test. Loading a scene brings in its services object, which
 * takes the configs and templates from those files. OpenStore and NewProcess divide a restart into
 * two halves: the first drops unflushed data, the second drops the services and the world but
 * keeps the store. Tests advance time only through frames of a fixed length.
 */
#pragma once
// A small content folder (five elements, three level scenes, the service templates), a real store in a
// temporary data folder, and a world that loads scenes from that content.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/content/Content.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/EventReportService.h"
#include "engine/services/ServiceFolder.h"
#include "engine/services/ServicesTypes.h"
#include "engine/store/KeyValueStore.h"
#include "framework/FrameworkTypes.h"
#include "framework/SharedLink.h"
#include "game/flow/FlowTypes.h"
#include "game/flow/ServicesInit.h"
#include "game/player/IPlayerWeapon.h"
#include "game/player/PlayerTypes.h"

// The least a weapon template needs so that the player's container accepts it.
class TestWeapon : public Engine::Component, public Client::PlayerWeapon::IPlayerWeapon {
public:
    void source(Engine::Object* value) override { _source = value; }
    Engine::Object* source() const override { return _source; }
    bool isCooldown() const override { return false; }
    // Fully recovered with no duration, in agreement with isCooldown: this weapon is ready at all
    // times.
    float cooldownNormalized() const override { return 1; }
    float cooldownDuration() const override { return 0; }
    void canFire(bool) override {}
    // The qualified call reaches the component's own function; without the qualifier this override
    // would call itself forever.
    Engine::SceneObject* sceneObject() const override { return Engine::Component::sceneObject(); }

private:
    Engine::Object* _source = nullptr;
};

class FlowFixture : public ::testing::Test {
protected:
    // The process id keeps test processes running side by side out of each other's files. The path
    // is the same on each call within one process, so writing, reading and removal meet in one
    // folder.
    static std::filesystem::path ContentDir() {
        return std::filesystem::temp_directory_path() / ("sk-flow-content-" + std::to_string(::getpid()));
    }
    // Missing parent folders are created first, because opening a file stream does not create
    // them. An existing file is replaced, and the temporary stream closes at the end of its
    // statement, so the text is on disk on return.
    static void Write(const std::string& rel, const std::string& text) {
        auto path = ContentDir() / rel;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    // The services object every scene of this content holds.
    static std::string ServicesObject() {
        // The order of this list is the order of the elements in the model: ice is index 0 and
        // light is index 4. Tests that compare weapons with GetSkill(i) depend on it.
        return R"({"name": "Services", "components": [{"type": "SharedObject"}, {"type": "ServicesInit",
            "_skillConfigs": [{"asset": "assets/flowtest/skills/ice.json"}, {"asset": "assets/flowtest/skills/fire.json"},
                              {"asset": "assets/flowtest/skills/stone.json"}, {"asset": "assets/flowtest/skills/storm.json"},
                              {"asset": "assets/flowtest/skills/light.json"}],
            "_levelLoopSystemConfig": {"asset": "assets/flowtest/levels.json"},
            "_statsServiceTemplate": {"template": "templates/flowtest/stats.json"},
            "_reportServiceTemplate": {"template": "templates/flowtest/report.json"},
            "_attributionServiceTemplate": {"template": "templates/flowtest/attribution.json"}}]})";
    }
    // Registration comes before any scene is loaded, since the JSON names components by these type
    // strings. Folders left by an earlier process with the same id are cleared before writing.
    static void SetUpTestSuite() {
        Tamsel::RegisterFrameworkTypes();
        Engine::RegisterServicesTypes();
        Client::RegisterPlayerTypes();
        Client::RegisterFlowTypes();
        Engine::TypeRegistry::Instance().AddComponent<TestWeapon>("TestWeapon");
        std::filesystem::remove_all(ContentDir());
        // One gun template serves every level of every element, so tests tell weapons apart by
        // their element and not by the weapon object.
        Write("templates/flowtest/gun.json", R"({"objects": [{"name": "Gun", "components": [{"type": "TestWeapon"}]}]})");
        // Every element but the first opens with one more point of experience.
        const char* elements[] = {"ice", "fire", "stone", "storm", "light"};
        // Each element gets three templates, a save key of its own and its price. Ice costs 0 and
        // the others 1 each, so 2 points of experience open ice, fire and stone.
        for (int i = 0; i < 5; ++i)
            Write(std::string("assets/flowtest/skills/") + elements[i] + ".json",
                  std::string(R"({"type": "SkillConfig", "tag": ")") + (i == 1 ? "Fire" : i == 0 ? "Ice" : "None") +
                      R"(", "sprite": "icons/)" + elements[i] + R"(", "playerWeaponTemplates": [
                      {"template": "templates/flowtest/gun.json"}, {"template": "templates/flowtest/gun.json"},
                      {"template": "templates/flowtest/gun.json"}], "experienceForOpen": )" +
                      (i == 0 ? "0" : "1") + R"(, "saveKey": "skill-)" + elements[i] + R"("})");
        // Three names are the shortest list in which the first two levels play once and the third
        // repeats.
        Write("assets/flowtest/levels.json", R"({"type": "LevelLoopSystemConfig", "_levelsName": ["la", "lb", "lc"]})");
        Write("templates/flowtest/stats.json", R"({"objects": [{"name": "Stats", "components": [{"type": "StatisticsService"}]}]})");
        Write("templates/flowtest/report.json", R"({"objects": [{"name": "Report", "components": [{"type": "EventReportService"}]}]})");
        Write("templates/flowtest/attribution.json",
              R"({"objects": [{"name": "Attribution", "components": [{"type": "AttributionService"}]}]})");
        Write("scenes/start.scene.json", R"({"objects": [)" + ServicesObject() + R"(,
            {"name": "Startup", "components": [{"type": "SharedObject"}, {"type": "AppInitStartup"}]}]})");
        // The three level files have identical text, so only the scene name tells a test which one
        // was loaded.
        for (const char* level : {"la", "lb", "lc"}) Write(std::string("scenes/") + level + ".scene.json", LevelScene());
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(ContentDir()); }

    // A level: its registry, services, screens, the player, the castle-less states and analytics.
    static std::string LevelScene() {
        // Objects refer to each other by id, also to ones further down: the registry names the
        // player before it is declared. Screens and all states but Lobby start inactive, so a
        // level opens in the lobby. Win carries no component, and tests only look at its active
        // flag. The SharedObject on States is where the tests attach their event handlers.
        return R"({"objects": [
          {"name": "Registry", "components": [{"type": "SharedLink",
            "_list": [{"ref": "player", "component": "Player"}, {"ref": "analytics", "component": "SceneAnalytics"}],
            "_namedLinks": [{"name": "lobby-screen", "link": {"ref": "lobbyScreen"}},
                            {"name": "game-screen", "link": {"ref": "gameScreen"}},
                            {"name": "fail-screen", "link": {"ref": "failScreen"}}]}]},
          )" + ServicesObject() + R"(,
          {"id": "lobbyScreen", "name": "lobby-screen", "active": false},
          {"id": "gameScreen", "name": "game-screen", "active": false},
          {"id": "failScreen", "name": "fail-screen", "active": false},
          {"id": "player", "name": "Player", "components": [{"type": "SharedObject"},
             {"type": "Player", "_weaponConnector": {"ref": "connector", "component": "PlayerWeaponConnector"}}],
           "children": [{"id": "connector", "name": "Connector", "components": [{"type": "PlayerWeaponConnector", "_rootSharedObject": {"ref": "player", "component": "SharedObject"}}]}]},
          {"name": "States", "components": [{"type": "SharedObject"}], "children": [
            {"name": "Lobby", "components": [{"type": "Lobby", "_skillsRoulette": {"ref": "roulette"}, "_runState": {"ref": "run"}}]},
            {"id": "roulette", "name": "Roulette", "active": false},
            {"id": "run", "name": "Run", "active": false,
             "components": [{"type": "Run", "_winState": {"ref": "win"}, "_failState": {"ref": "fail"}}]},
            {"id": "win", "name": "Win", "active": false},
            {"id": "fail", "name": "Fail", "active": false, "components": [{"type": "Fail"}]}]},
          {"id": "analytics", "name": "Analytics", "components": [{"type": "SharedObject"}, {"type": "SceneAnalytics"}]}
        ]})";
    }

    // The folder is emptied before the store opens on it, so each test begins without saved data.
    // Store, service folder and content root are all in place before NewProcess makes the world
    // that uses them.
    void SetUp() override {
        // The test's name is part of the path, so tests of one process do not share saved data
        // either.
        folder = std::filesystem::temp_directory_path() /
                 ("sk-flow-data-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        OpenStore();
        Engine::ServiceFolder::Set(folder);
        Engine::Content::SetRoot(ContentDir());
        NewProcess();
        Engine::Log::StartCapture();
    }
    // Taken down in the opposite order: the world goes while the store is still current, then the
    // services, then the store. The folder is removed last, when nothing holds it open.
    void TearDown() override {
        Engine::Log::StopCapture();
        world.reset();
        Client::ServicesInit::ResetProcessState();
        Engine::ServiceFolder::Set({});
        Engine::KeyValueStore::SetCurrent(nullptr);
        store.reset();
        std::filesystem::remove_all(folder);
    }
    // A store on the same folder: what was flushed is there, the rest is lost, as after a restart.
    void OpenStore() {
        // The current pointer is cleared before its store is destroyed, so it never points at a
        // dead object. The old store is also gone before the same folder is opened again.
        Engine::KeyValueStore::SetCurrent(nullptr);
        store.reset();
        store = Engine::KeyValueStore::Open(folder);
        Engine::KeyValueStore::SetCurrent(store.get());
    }
    // Forgets the services and the world, as a new process would start.
    void NewProcess() {
        // The old world is destroyed before the process state is reset, and the new one is made
        // after it. Object pointers taken from the old world are invalid from here on. The store
        // is not touched, so saved values carry over.
        world.reset();
        Client::ServicesInit::ResetProcessState();
        world = std::make_unique<Engine::World>();
        Engine::Content::Install(*world);
    }
    // Loads a scene and runs the frame that swaps it in.
    void Load(const std::string& scene) {
        ASSERT_TRUE(world->LoadScene(scene));
        // LoadScene only marks the scene as pending, so lookups by path work only after this
        // frame.
        world->Frame(kFrame);
    }
    void Run(float seconds) {
        // Adding one half rounds to the nearest frame, so a quotient that lands just under 60 for
        // one second still gives 60 frames and not 59.
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i) world->Frame(kFrame);
    }
    // Runs until `done` holds (at most `limit` seconds); returns the game time then.
    template <class F>
    double RunUntil(F done, float limit) {
        // The condition is tested before each frame, so one that already holds costs no time.
        // Reaching the limit also returns the time, so callers check the condition again
        // themselves.
        for (int i = 0; i < static_cast<int>(limit / kFrame) && !done(); ++i) world->Frame(kFrame);
        return world->time();
    }

    static constexpr float kFrame = 1.0f / 60;
    std::filesystem::path folder;
    std::unique_ptr<Engine::KeyValueStore> store;
    // Declared after the store and therefore destroyed before it, also when the fixture goes away
    // without the resets in TearDown.
    std::unique_ptr<Engine::World> world;
};
