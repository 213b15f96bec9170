#pragma once
// The real game in this process, headless, from a level's lobby on, driven by an input script: for
// the programs that watch a battle frame by frame (allocations per frame). Needs the app library.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/TypeRegistration.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/debugui/DebugUi.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/services/ServiceFolder.h"
#include "engine/store/KeyValueStore.h"
#include "game/services/SaveKeys.h"
#include "game/flow/ServicesInit.h"

class HeadlessBattle {
public:
    // Starts the battle of `scene` half a second in, then keeps the fire held while the view sweeps
    // from side to side across the road to the door, as a player defending it does.
    static std::string DefendingPlayer(double seconds) {
        std::string s = R"([{"at": 0.5, "click": "lobby-screen/StartButton"},
            {"at": 0.8, "drag": [0, -390], "from": [540, 960], "frames": 10},
            {"at": 1.1, "drag": [330, 0], "from": [540, 960], "frames": 75})";
        int side = -1;
        for (double t = 1.1 + 75.0 / 60 + 0.05; t < seconds; t += 150.0 / 60 + 0.05, side = -side)
            s += ",\n{\"at\": " + std::to_string(t) + ", \"drag\": [" + std::to_string(side * 660) +
                 ", 0], \"from\": [540, 960], \"frames\": 150}";
        return s + "]";
    }

    HeadlessBattle(const std::string& scene, const std::string& script, const std::string& name) {
        Spellkeep::RegisterAllTypes();
        Engine::Random::Seed(1);
        Engine::Log::Echo(false);
        _folder = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(_folder);
        _store = Engine::KeyValueStore::Open(_folder);
        Engine::KeyValueStore::SetCurrent(_store.get());
        // The card that explains a resistant enemy holds the battle until a tap: seen already.
        _store->SetInt(Client::SaveKeys::kWeaknessCardShown, 1);
        Engine::ServiceFolder::Set(_folder);
        Engine::Content::SetRoot(SPELLKEEP_CONTENT_DIR);
        Client::ServicesInit::ResetProcessState();
        _world = std::make_unique<Engine::World>();
        Engine::Content::Install(*_world);
        _world->System<Engine::DebugUi>();  // as a real run: the debug pass runs headless too
        auto input = std::make_unique<Engine::InputScript>();
        if (!input->Parse(script)) throw std::runtime_error("bad script: " + input->error());
        Engine::Input::Get().AddDriver(std::move(input));
        if (!_world->LoadScene(scene)) throw std::runtime_error("cannot load " + scene);
    }
    ~HeadlessBattle() {
        _world.reset();
        Client::ServicesInit::ResetProcessState();
        Engine::ServiceFolder::Set({});
        Engine::KeyValueStore::SetCurrent(nullptr);
        _store.reset();
        std::filesystem::remove_all(_folder);
        Engine::Log::Echo(true);
    }

    void Frame() { _world->Frame(1.0 / 60); }
    // Runs frames until game time reaches `seconds`; false when it stands (a pause) for long.
    bool RunUntil(double seconds) {
        for (int guard = 0; _world->time() < seconds; ++guard) {
            if (guard > 60 * 600) return false;
            Frame();
        }
        return true;
    }
    Engine::World& world() { return *_world; }

private:
    std::filesystem::path _folder;
    std::unique_ptr<Engine::KeyValueStore> _store;
    std::unique_ptr<Engine::World> _world;
};
