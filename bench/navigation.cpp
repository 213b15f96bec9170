// Crowd update through the navigation world (agents' transforms following, arrival checks, turning)
// against the bare DetourCrowd update of the same mesh, agents and schedule.
#include <benchmark/benchmark.h>

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/TypeRegistration.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "engine/navigation/DetourUtil.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavObstacle.h"
#include "engine/navigation/NavWalkable.h"
#include "engine/navigation/NavigationWorld.h"

using namespace Engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kPeriod = 240;  // frames between turning the whole crowd round
constexpr int kFrames = kPeriod * 4;

// A 160 m field with a row of pillars across the middle. Agents stand in a block on one side and
// head in turn for the mirrored block and for a place well behind them, never getting there, so that
// every frame is one of walking (the wrapper stops arrived agents, the raw crowd does not).
struct Field {
    explicit Field(int agents) {
        SceneObject* ground = world.CreateObject("Ground");
        ground->AddComponent<NavWalkable>()->size({160, 0, 160});
        for (int i = -2; i <= 2; ++i) {
            SceneObject* pillar = world.CreateObject("Pillar");
            pillar->transform()->position({i * 8.0f, 0, 0});
            pillar->AddComponent<NavObstacle>()->size({2, 2, 2});
        }
        for (int i = 0; i < agents; ++i) {
            Vec3 p{-18.0f + (i % 25) * 1.5f, 0, -12.0f - (i / 25) * 1.5f};
            from.push_back(p);
            to.push_back({p.x, 0, -p.z});
            back.push_back({p.x, 0, p.z - 30});
        }
    }
    const Vec3& Target(int agent, int frame) const {
        const auto i = static_cast<std::size_t>(agent);
        return (frame / kPeriod) % 2 == 0 ? to[i] : back[i];
    }
    World world;
    std::vector<Vec3> from, to, back;
};

void WrapperUpdate(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Field field(n);
    NavigationWorld& nav = field.world.System<NavigationWorld>();
    NavMeshBuildSettings settings;
    settings.crowdCapacity = n;  // as big as the raw crowd
    nav.settings(settings);
    nav.Rebuild();
    std::vector<NavAgent*> agents;
    for (int i = 0; i < n; ++i) {
        SceneObject* o = field.world.CreateObject("Agent");
        o->transform()->position(field.from[static_cast<std::size_t>(i)]);
        agents.push_back(o->AddComponent<NavAgent>());
    }
    int frame = 0;
    for (auto _ : state) {
        if (frame % kPeriod == 0)
            for (int i = 0; i < n; ++i) agents[static_cast<std::size_t>(i)]->destination(field.Target(i, frame));
        nav.Animate(field.world, kDt);
        ++frame;
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void RawCrowdUpdate(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Field field(n);
    const NavAgent defaults;  // the same agent settings the wrapper uses
    NavMeshBuildSettings settings;
    NavMeshBuilder builder(settings);
    std::vector<Vec3> vertices;
    std::vector<int> triangles;
    for (auto& root : field.world.roots()) {
        if (auto* w = root->GetComponent<NavWalkable>()) {
            vertices.clear();
            triangles.clear();
            w->AppendTriangles(vertices, triangles);
            builder.AddTriangles(vertices, triangles);
        }
        if (auto* o = root->GetComponent<NavObstacle>()) builder.AddObstacle(o->boxToWorld());
    }
    std::string error;
    DetourUtil::NavMeshPtr mesh = DetourUtil::CreateNavMesh(builder.Build(error));
    DetourUtil::CrowdPtr crowd = DetourUtil::CreateCrowd(n, settings.agentRadius, *mesh);
    const dtNavMeshQuery* query = crowd->getNavMeshQuery();
    const float place[3] = {2, 2, 2}, target[3] = {5, 5, 5};
    const dtCrowdAgentParams params =
        DetourUtil::AgentParams(defaults.radius(), defaults.height(), defaults.speed(), defaults.acceleration());
    for (int i = 0; i < n; ++i) {
        float p[3], nearest[3];
        dtPolyRef ref = 0;
        DetourUtil::ToDt(field.from[static_cast<std::size_t>(i)], p);
        query->findNearestPoly(p, place, crowd->getFilter(0), &ref, nearest);
        crowd->addAgent(nearest, &params);
    }
    int frame = 0;
    for (auto _ : state) {
        if (frame % kPeriod == 0)
            for (int i = 0; i < n; ++i) {
                float p[3], nearest[3];
                dtPolyRef ref = 0;
                DetourUtil::ToDt(field.Target(i, frame), p);
                query->findNearestPoly(p, target, crowd->getFilter(0), &ref, nearest);
                crowd->requestMoveTarget(i, ref, nearest);
            }
        crowd->update(kDt, nullptr);
        ++frame;
    }
    state.SetItemsProcessed(state.iterations() * n);
}

}  // namespace

// Interleaved, so that each pair runs under the same machine load.
#define NAV_BENCH(fn, n) BENCHMARK(fn)->Arg(n)->Iterations(kFrames)->Repetitions(5)->Unit(benchmark::kMicrosecond)
NAV_BENCH(WrapperUpdate, 100);
NAV_BENCH(RawCrowdUpdate, 100);
NAV_BENCH(WrapperUpdate, 300);
NAV_BENCH(RawCrowdUpdate, 300);
NAV_BENCH(WrapperUpdate, 500);
NAV_BENCH(RawCrowdUpdate, 500);

// ---- scene load: a level (its 44 x 70 m ground, castle, props) loaded with its baked navigation
// mesh, against the same level loaded under a name that has no bake, so that its mesh is built.
namespace {

struct LevelLoad {
    LevelLoad() {
        Spellkeep::RegisterAllTypes();
        Content::SetRoot(SPELLKEEP_BENCH_CONTENT_DIR);
        Log::Echo(false);
        store = KeyValueStore::Open(scratch);
        KeyValueStore::SetCurrent(store.get());
        world = std::make_unique<World>();
        world->SetSceneFactory([](const std::string& name, std::vector<std::unique_ptr<SceneObject>>& roots, std::string&) {
            roots = Content::BuildScene(name.substr(0, name.find('~')));  // "level05~unbaked" is level05
            return true;
        });
    }
    ~LevelLoad() {
        world.reset();
        KeyValueStore::SetCurrent(nullptr);
        store.reset();
        std::filesystem::remove_all(scratch);
        Log::Echo(true);
    }
    void Load(const std::string& name) {
        world->LoadScene(name);
        world->Frame(kDt);
    }
    std::filesystem::path scratch = std::filesystem::temp_directory_path() / "sk-bench-level-load";
    std::unique_ptr<KeyValueStore> store;
    std::unique_ptr<World> world;
};

void LevelLoadBench(benchmark::State& state, const std::string& name) {
    LevelLoad level;
    level.Load(name);
    bool baked = level.world->System<NavigationWorld>().meshFromBake();
    for (auto _ : state) level.Load(name);
    state.counters["mesh_from_bake"] = baked ? 1 : 0;
}

void BM_LevelLoadWithBakedNavMesh(benchmark::State& state) { LevelLoadBench(state, "level05"); }
BENCHMARK(BM_LevelLoadWithBakedNavMesh)->Unit(benchmark::kMillisecond);

// Baseline: the same load, building the mesh.
void BM_LevelLoadBuildingNavMesh(benchmark::State& state) { LevelLoadBench(state, "level05~unbaked"); }
BENCHMARK(BM_LevelLoadBuildingNavMesh)->Unit(benchmark::kMillisecond);

}  // namespace
