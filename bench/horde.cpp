// Hordes in the real level 1: a column of knights 32 abreast marching on the castle, its front 15 m
// out: a hundred (the first three rows, near the walls) against a thousand (32 rows, back to 50 m),
// with the detail levels of far enemies (cheaper steering, fewer poses, none out of view) and with
// today's quality everywhere (DetailFocus's near distance set to infinity). Every run steps the same
// 360 frames of the march (fixed iterations: the front reaches the door at the end), after the
// same 130 nearly frozen frames in which the paths come in.
//
// Then the navigation alone: the navigation world moving a thousand agents along the same march,
// against the bare DetourCrowd on the same ground and obstacles with the same near and far settings.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <vector>

#include "app/TypeRegistration.h"
#include "engine/content/Content.h"
#include "engine/core/DetailFocus.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/navigation/DetourUtil.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavObstacle.h"
#include "engine/navigation/NavWalkable.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/services/ServiceFolder.h"
#include "game/flow/ServicesInit.h"

namespace {

constexpr double kDt = 1.0 / 60;
constexpr int kWarmFrames = 130;  // a thousand paths come in at 8 a frame
constexpr double kWarmDt = 1e-4;  // while the column barely moves
constexpr int kMarchFrames = 360;
constexpr float kFar = std::numeric_limits<float>::infinity();

void Setup() {
    static bool once = [] {
        Spellkeep::RegisterAllTypes();
        Engine::Log::Echo(false);
        auto folder = std::filesystem::temp_directory_path() / ("sk-bench-horde-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        Engine::ServiceFolder::Set(folder);
        Engine::Content::SetRoot(SPELLKEEP_CONTENT_DIR);
        return true;
    }();
    (void)once;
}

// Row by row from the front, 1.1 m apart across and 1.2 m deep.
Engine::Vec3 InColumn(int i) { return {-17.05f + static_cast<float>(i % 32) * 1.1f, 0, 15.0f + static_cast<float>(i / 32) * 1.2f}; }

std::unique_ptr<Engine::World> Level(int agents) {
    Setup();
    Client::ServicesInit::ResetProcessState();
    auto world = std::make_unique<Engine::World>();
    Engine::Content::Install(*world);
    auto& nav = world->System<Engine::NavigationWorld>();
    Engine::NavMeshBuildSettings settings = nav.settings();
    settings.crowdCapacity = agents + 16;
    nav.settings(settings);
    world->LoadScene("level01");
    world->Frame(kDt);
    return world;
}

// args: knights, detail levels on (1) or today's quality everywhere (0).
void BM_HordeMarch(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto world = Level(n);
    if (state.range(1) == 0) world->System<Engine::DetailFocus>().nearDistance(kFar);
    const Engine::TemplateRef knight(Engine::Content::LoadTemplate("templates/enemies/knight.json"));
    for (int i = 0; i < n; ++i) Engine::Instantiate(knight, InColumn(i), Engine::Quat::Euler(0, 180, 0));
    for (int i = 0; i < kWarmFrames; ++i) world->Frame(kWarmDt);
    int far = 0;
    for (auto& root : world->roots())
        if (auto* agent = root->GetComponent<Engine::NavAgent>()) far += agent->far() ? 1 : 0;
    state.counters["farAtStart"] = far;
    for (auto _ : state) world->Frame(kDt);
    far = 0;
    for (auto& root : world->roots())
        if (auto* agent = root->GetComponent<Engine::NavAgent>()) far += agent->far() ? 1 : 0;
    state.counters["farAtEnd"] = far;
    state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(BM_HordeMarch)
    ->ArgsProduct({{100, 1000}, {0, 1}})
    ->ArgNames({"knights", "detail"})
    ->Iterations(kMarchFrames)
    ->Unit(benchmark::kMillisecond);

// ---- navigation alone

// The march's agents, where the camera of level 1 watches from, and the level's ground and carving
// boxes, read once from the loaded level.
struct March {
    std::vector<Engine::Vec3> start;
    Engine::Vec3 door{0, 0, 4};
    Engine::Vec3 eye;
    Engine::Mat4 view;
    Engine::NavMeshBuildSettings settings;
    std::vector<std::vector<Engine::Vec3>> vertices;
    std::vector<std::vector<int>> triangles;
    std::vector<Engine::Mat4> boxes;
};

const March& TheMarch() {
    static const March march = [] {
        March m;
        auto world = Level(1000);
        world->Frame(kDt);  // the camera has reported its view
        const auto& focus = world->System<Engine::DetailFocus>();
        m.eye = focus.eye();
        m.settings = world->System<Engine::NavigationWorld>().settings();
        for (auto* roots : {&world->roots(), &world->persistentRoots()})
            for (const auto& root : *roots) {
                std::vector<Engine::SceneObject*> stack{root.get()};
                while (!stack.empty()) {
                    Engine::SceneObject* o = stack.back();
                    stack.pop_back();
                    if (!o->activeInHierarchy()) continue;
                    if (auto* w = o->GetComponent<Engine::NavWalkable>(); w && w->isActive()) {
                        m.vertices.emplace_back();
                        m.triangles.emplace_back();
                        w->AppendTriangles(m.vertices.back(), m.triangles.back());
                    }
                    if (auto* b = o->GetComponent<Engine::NavObstacle>(); b && b->isActive()) m.boxes.push_back(b->boxToWorld());
                    for (auto& child : o->children()) stack.push_back(child.get());
                }
            }
        for (int i = 0; i < 1000; ++i) m.start.push_back(InColumn(i));
        return m;
    }();
    return march;
}

void BM_NavigationWorldMarch1000(benchmark::State& state) {
    const March& march = TheMarch();
    Engine::World world;
    for (std::size_t i = 0; i < march.vertices.size(); ++i) {
        auto* w = world.CreateObject("Ground")->AddComponent<Engine::NavWalkable>();
        w->shape(Engine::NavWalkableShape::Mesh);
        w->SetMesh(march.vertices[i], march.triangles[i]);
    }
    for (const Engine::Mat4& box : march.boxes) {
        // The box's own placement: its centre, turn and size from the matrix's columns.
        Engine::SceneObject* o = world.CreateObject("Obstacle");
        const Engine::Vec3 x = box.MultiplyVector({1, 0, 0}), y = box.MultiplyVector({0, 1, 0}), z = box.MultiplyVector({0, 0, 1});
        o->transform()->SetPositionAndRotation(box.MultiplyPoint3x4({}), Engine::Quat::Euler(0, std::atan2(x.z, x.x) * -Engine::kRad2Deg, 0));
        o->AddComponent<Engine::NavObstacle>()->size({x.magnitude(), y.magnitude(), z.magnitude()});
    }
    auto& nav = world.System<Engine::NavigationWorld>();
    Engine::NavMeshBuildSettings settings = march.settings;
    settings.crowdCapacity = 1000;
    nav.settings(settings);
    nav.Rebuild();
    world.System<Engine::DetailFocus>().View(march.eye, Engine::Mat4{});
    std::vector<Engine::NavAgent*> agents;
    for (const Engine::Vec3& p : march.start) {
        Engine::SceneObject* o = world.CreateObject("Agent");
        o->transform()->SetPositionAndRotation(p, Engine::Quat::Euler(0, 180, 0));
        agents.push_back(o->AddComponent<Engine::NavAgent>());
        agents.back()->speed(2.6f);
        agents.back()->destination(march.door);
    }
    for (int i = 0; i < kWarmFrames; ++i) nav.Animate(world, static_cast<float>(kWarmDt));
    for (auto _ : state) nav.Animate(world, static_cast<float>(kDt));
    state.SetItemsProcessed(state.iterations() * 1000);
}

void BM_RawCrowdMarch1000(benchmark::State& state) {
    const March& march = TheMarch();
    Engine::NavMeshBuilder builder(march.settings);
    for (std::size_t i = 0; i < march.vertices.size(); ++i) builder.AddTriangles(march.vertices[i], march.triangles[i]);
    for (const Engine::Mat4& box : march.boxes) builder.AddObstacle(box);
    std::string error;
    Engine::DetourUtil::NavMeshPtr mesh = Engine::DetourUtil::CreateNavMesh(builder.Build(error));
    Engine::DetourUtil::CrowdPtr crowd = Engine::DetourUtil::CreateCrowd(1000, march.settings.agentRadius, *mesh);
    const dtNavMeshQuery* query = crowd->getNavMeshQuery();
    const float place[3] = {2, 2, 2}, extents[3] = {5, 5, 5};
    const Engine::NavAgent defaults;
    Engine::DetailFocus focus;
    focus.View(march.eye, Engine::Mat4{});
    float door[3], doorOnMesh[3];
    dtPolyRef doorRef = 0;
    Engine::DetourUtil::ToDt(march.door, door);
    query->findNearestPoly(door, extents, crowd->getFilter(0), &doorRef, doorOnMesh);
    std::vector<int> ids;
    std::vector<char> far;
    for (const Engine::Vec3& p : march.start) {
        float pos[3], nearest[3];
        dtPolyRef ref = 0;
        Engine::DetourUtil::ToDt(p, pos);
        query->findNearestPoly(pos, place, crowd->getFilter(0), &ref, nearest);
        const dtCrowdAgentParams params = Engine::DetourUtil::AgentParams(defaults.radius(), defaults.height(), 2.6f, defaults.acceleration());
        ids.push_back(crowd->addAgent(nearest, &params));
        far.push_back(0);
        crowd->requestMoveTarget(ids.back(), doorRef, doorOnMesh);
    }
    auto step = [&](double dt) {
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const dtCrowdAgent* ag = crowd->getAgent(ids[i]);
            const bool isFar = focus.IsFar(Engine::DetourUtil::FromDt(ag->npos), far[i] != 0);
            if (isFar == (far[i] != 0)) continue;
            far[i] = isFar;
            const dtCrowdAgentParams params =
                Engine::DetourUtil::AgentParams(defaults.radius(), defaults.height(), 2.6f, defaults.acceleration(), isFar);
            crowd->updateAgentParameters(ids[i], &params);
        }
        crowd->update(static_cast<float>(dt), nullptr);
    };
    for (int i = 0; i < kWarmFrames; ++i) step(kWarmDt);
    for (auto _ : state) step(kDt);
    state.SetItemsProcessed(state.iterations() * 1000);
}

BENCHMARK(BM_NavigationWorldMarch1000)->Iterations(kMarchFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawCrowdMarch1000)->Iterations(kMarchFrames)->Unit(benchmark::kMillisecond);

}  // namespace
