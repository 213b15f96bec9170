// A tree's carving obstacle going and coming back in the real level 1 with 300 knights walking:
// the navigation steps until the tiles under it are rebuilt (all of them per change, and the
// longest), against the same step with nothing carved and against a whole-mesh build that puts
// every agent back on it (what every carving change cost before the tile cache; build this file on
// an older tree for that figure).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "app/TypeRegistration.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/navigation/NavObstacle.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/services/ServiceFolder.h"
#include "game/flow/ServicesInit.h"

namespace {

constexpr double kDt = 1.0 / 60;
constexpr int kKnights = 300;

struct Level {
    Level() {
        static bool once = [] {
            Spellkeep::RegisterAllTypes();
            Engine::Log::Echo(false);
            auto folder = std::filesystem::temp_directory_path() / ("sk-bench-carving-" + std::to_string(::getpid()));
            std::filesystem::create_directories(folder);
            Engine::ServiceFolder::Set(folder);
            Engine::Content::SetRoot(SPELLKEEP_CONTENT_DIR);
            return true;
        }();
        (void)once;
        Client::ServicesInit::ResetProcessState();
        Engine::Content::Install(world);
        auto& nav = world.System<Engine::NavigationWorld>();
        Engine::NavMeshBuildSettings settings = nav.settings();
        settings.crowdCapacity = kKnights + 16;
        nav.settings(settings);
        world.LoadScene("level01");
        world.Frame(kDt);
        const Engine::TemplateRef knight(Engine::Content::LoadTemplate("templates/enemies/knight.json"));
        for (int i = 0; i < kKnights; ++i)
            Engine::Instantiate(knight, {-6.0f + (i % 12) * 1.1f, 0, 40.0f + (i / 12) * 1.1f}, Engine::Quat::identity());
        for (int i = 0; i < 40; ++i) world.Frame(kDt);
        tree = world.Find("Tree1");
        for (auto& root : world.roots())
            if (!tree && root->name() == "Tree1") tree = root.get();
    }
    Engine::NavigationWorld& nav() { return world.System<Engine::NavigationWorld>(); }
    Engine::World world;
    Engine::SceneObject* tree = nullptr;
};

void BM_TreeCarvingThroughTheTileCache(benchmark::State& state) {
    Level level;
    if (!level.tree || !level.tree->GetComponentInChildren<Engine::NavObstacle>()) {
        state.SkipWithError("level 1 has no Tree1 with a carving obstacle");
        return;
    }
    Engine::NavigationWorld& nav = level.nav();
    double longest = 0;
    int frames = 0;
    bool active = true;
    for (auto _ : state) {
        active = !active;
        level.tree->SetActive(active);
        do {
            const auto start = std::chrono::steady_clock::now();
            nav.Animate(level.world, static_cast<float>(kDt));
            longest = std::max(longest, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
            ++frames;
        } while (nav.carvingPending());
    }
    state.counters["framesPerChange"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["longestStepUs"] = longest;
}

// The same navigation step with nothing carved: the baseline of the frames above.
void BM_NavigationStepWithoutCarving(benchmark::State& state) {
    Level level;
    Engine::NavigationWorld& nav = level.nav();
    for (auto _ : state) nav.Animate(level.world, static_cast<float>(kDt));
}

void BM_WholeMeshBuildWithEveryAgentPutBack(benchmark::State& state) {
    Level level;
    Engine::NavigationWorld& nav = level.nav();
    for (auto _ : state) {
        nav.Rebuild();
        nav.Animate(level.world, static_cast<float>(kDt));
    }
}

BENCHMARK(BM_TreeCarvingThroughTheTileCache)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_NavigationStepWithoutCarving)->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(BM_WholeMeshBuildWithEveryAgentPutBack)->Unit(benchmark::kMicrosecond)->Iterations(50);

}  // namespace
