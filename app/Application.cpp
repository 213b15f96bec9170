#include "app/Application.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "app/Autoplayer.h"
#include "app/FrameTimes.h"
#include "app/NavMeshBaking.h"
#include "app/GamePerception.h"
#include "app/PlayReport.h"
#include "app/StateDump.h"
#include "app/TypeRegistration.h"
#include "app/WindowMode.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/debugui/DebugUi.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/services/ServiceFolder.h"
#include "engine/store/DataFolder.h"
#include "engine/store/KeyValueStore.h"

#ifndef SPELLKEEP_CONTENT_DIR
#define SPELLKEEP_CONTENT_DIR "content"
#endif

namespace Spellkeep {

namespace {

// Returns the size of the subtree, o included, and adds to components without resetting it, so one
// counter can run over many roots: a root with two leaf children returns 3.
std::size_t CountObjects(const Engine::SceneObject& o, std::size_t& components) {
    components += o.components().size();
    std::size_t n = 1;
    for (auto& c : o.children()) n += CountObjects(*c, components);
    return n;
}

// Without --frames a headless run stops here even when its script has not ended: a script's own
// limits keep it well inside this at 60 frames a second, and a run must always end.
constexpr int kDefaultHeadlessFrames = 10000000;

// Fixed frame time; ends after --frames, at a quit, or (without --frames) when the script has run out.
int RunHeadless(const AppOptions& options, Engine::World& world, const Engine::InputScript* script) {
    const int limit = options.frames >= 0 ? options.frames : kDefaultHeadlessFrames;
    int frames = 0;
    int status = 0;
    FrameTimes times;
    const SceneSwapCounter& swaps = world.System<SceneSwapCounter>();
    while (frames < limit && !world.quitRequested()) {
        // A level is built in the frame that asks for it and swapped in at the start of the next,
        // or in the same frame when it was asked for by a click.
        const int swapsBefore = swaps.swaps();
        const auto start = std::chrono::steady_clock::now();
        world.Frame(options.dt);
        const auto micros =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
        times.Add(micros, swaps.swaps() != swapsBefore || world.sceneLoadPending());
        ++frames;
        if (world.sceneLoadFailures() > 0) {
            // Headless runs are tests and soaks: a level that cannot load is their failure.
            std::fprintf(stderr, "spellkeep: a scene cannot be loaded: %s\n", world.lastSceneError().c_str());
            status = 3;
            break;
        }
        if (options.seconds >= 0 && world.time() >= options.seconds - 1e-9) break;
        if (options.frames < 0 && options.seconds < 0 && script && script->finished()) break;
    }
    if (options.frames < 0 && frames == limit && !world.quitRequested() && !(script && script->finished()))
        Engine::Log::Warning("headless run stopped after " + std::to_string(limit) +
                             " frames without --frames: the input script had not ended");
    std::size_t objects = 0, components = 0;
    for (auto& r : world.roots()) objects += CountObjects(*r, components);
    for (auto& r : world.persistentRoots()) objects += CountObjects(*r, components);
    std::printf("spellkeep: ran %d frames (%.3f s of game time) in scene \"%s\": %zu objects, %zu components, "
                "%d errors, %d warnings logged\n",
                frames, world.time(), world.sceneName().c_str(), objects, components, Engine::Log::ErrorCount(),
                Engine::Log::WarningCount());
    std::printf("spellkeep: %s\n", times.SummaryLine().c_str());
    return status;
}

}  // namespace

int RunApplication(const AppOptions& options) {
    RegisterAllTypes();
    Engine::Random::Seed(options.seed.value_or(1));

    try {
        Engine::Content::SetRoot(options.contentDir.empty() ? std::filesystem::path(SPELLKEEP_CONTENT_DIR)
                                                            : std::filesystem::path(options.contentDir));
    } catch (const Engine::ContentError& e) {
        std::fprintf(stderr, "spellkeep: cannot read the content: %s\n", e.what());
        return 3;
    }
    if (options.bakeNavMesh) return BakeNavMeshes(options);

    const std::filesystem::path dataDir =
        options.dataDir.empty() ? Engine::DefaultDataFolder() : std::filesystem::path(options.dataDir);
    // Without a usable folder or file the store lives in memory, says why, and the lobby shows it.
    std::unique_ptr<Engine::KeyValueStore> store = Engine::KeyValueStore::Open(dataDir);
    Engine::KeyValueStore::SetCurrent(store.get());
    if (store->persistent()) Engine::ServiceFolder::Set(dataDir);

    int exitCode = 0;
    {
        Engine::World world;
        world.screenSize({static_cast<float>(options.screenWidth), static_cast<float>(options.screenHeight)});
        Engine::Content::Install(world);
        world.System<Engine::DebugUi>();  // the debug pass runs every frame, headless too
        // Headless runs play to no device; a capture keeps what was mixed.
        if (!options.audioWavFile.empty()) world.System<Engine::AudioSystem>().StartCapture();

        Engine::InputScript* script = nullptr;
        PlayReport report;
        if (!options.inputFile.empty()) {
            auto s = std::make_unique<Engine::InputScript>();
            if (!s->Load(options.inputFile)) {
                std::fprintf(stderr, "spellkeep: bad input script %s: %s\n", options.inputFile.c_str(),
                             s->error().c_str());
                return 2;
            }
            script = Engine::Input::Get().AddDriver(std::move(s));
        } else if (options.autoplay) {
            Engine::Input::Get().AddDriver(std::make_unique<Autoplayer>(
                std::make_unique<GamePerception>(), options.autoplaySkill, options.seed.value_or(1), &report,
                options.autoplayLevels));
        }

        const std::string scene = options.scene.empty() ? kFirstScene : options.scene;
        if (!world.LoadScene(scene)) {
            std::fprintf(stderr, "spellkeep: cannot load the scene \"%s\" (see the error above)\n", scene.c_str());
            return 3;
        }

        exitCode = options.headless ? RunHeadless(options, world, script) : RunWindowMode(options, world, script);
        if (script && script->failed()) {
            std::fprintf(stderr, "spellkeep: input script failed: %s\n", script->error().c_str());
            if (exitCode == 0) exitCode = 4;
        }
        if (options.autoplay && options.headless && report.finished() > 0) report.PrintTable(stdout);
        if (std::string error; !options.reportFile.empty() && !report.Write(options.reportFile, error)) {
            std::fprintf(stderr, "spellkeep: cannot write the report: %s\n", error.c_str());
            if (exitCode == 0) exitCode = 5;
        }
        if (!options.dumpStateFile.empty() && !WriteStateDump(world, options.dumpStateFile) && exitCode == 0)
            exitCode = 5;
        if (!options.audioWavFile.empty()) {
            std::string error;
            if (!world.System<Engine::AudioSystem>().WriteCapture(options.audioWavFile, error)) {
                std::fprintf(stderr, "spellkeep: %s\n", error.c_str());
                if (exitCode == 0) exitCode = 5;
            }
        }
    }
    Engine::KeyValueStore::SetCurrent(nullptr);
    return exitCode;
}

}  // namespace Spellkeep
