// Enemies in the real level 1: a whole frame with 300 walking enemies against the bare crowd and
// physics work of 300 agents set and sent as the knights are, on a mesh built from the level's own
// walkable input (checked by its hash), the cost of releasing a wave of 50, and the heap
// bytes one living enemy holds (procedural meshes are shared and built once, so they are left out
// by warming them up first).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <malloc.h>

#include <filesystem>
#include <vector>

#include "app/TypeRegistration.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/navigation/NavWalkable.h"
#include "engine/navigation/NavObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/services/ServiceFolder.h"
#include "game/flow/ServicesInit.h"

// Live heap bytes, for the memory figure.
static long long LiveHeapBytes() { return static_cast<long long>(mallinfo2().uordblks); }

namespace {

constexpr double kDt = 1.0 / 60;
constexpr int kAgents = 300;
constexpr int kRound = 600;  // frames before the crowd is put back at the far end of the road

struct Setup {
    Setup() {
        static bool once = [] {
            Spellkeep::RegisterAllTypes();
            Engine::Log::Echo(false);
            auto folder = std::filesystem::temp_directory_path() / ("sk-bench-enemies-" + std::to_string(::getpid()));
            std::filesystem::create_directories(folder);
            Engine::ServiceFolder::Set(folder);
            Engine::Content::SetRoot(SPELLKEEP_CONTENT_DIR);
            return true;
        }();
        (void)once;
    }
};

Engine::Vec3 Start(int i) { return {-6.0f + (i % 12) * 1.1f, 0, 40.0f + (i / 12) * 1.1f}; }

// Level 1 with the crowd sized for the whole block, so the frame measures walking, not growing.
std::unique_ptr<Engine::World> Level() {
    Setup setup;
    Client::ServicesInit::ResetProcessState();
    auto world = std::make_unique<Engine::World>();
    Engine::Content::Install(*world);
    auto& nav = world->System<Engine::NavigationWorld>();
    Engine::NavMeshBuildSettings settings = nav.settings();
    settings.crowdCapacity = kAgents + 16;
    nav.settings(settings);
    world->LoadScene("level01");
    world->Frame(kDt);
    return world;
}

Engine::TemplateRef Knight() { return Engine::TemplateRef(Engine::Content::LoadTemplate("templates/enemies/knight.json")); }

// Walking knights, moved back up the road every round so that none ever arrives.
void BM_LevelFrameWith300WalkingEnemies(benchmark::State& state) {
    auto world = Level();
    std::vector<Engine::SceneObject*> enemies;
    for (int i = 0; i < kAgents; ++i) enemies.push_back(Engine::Instantiate(Knight(), Start(i), Engine::Quat::identity()));
    for (int i = 0; i < 30; ++i) world->Frame(kDt);  // paths come in at 8 a frame
    int frame = 0;
    for (auto _ : state) {
        if (++frame % kRound == 0)
            for (int i = 0; i < kAgents; ++i) enemies[static_cast<std::size_t>(i)]->transform()->position(Start(i));
        world->Frame(kDt);
    }
    state.SetItemsProcessed(state.iterations() * kAgents);
}

// What the raw walk copies from the real one: the level's walkable and carving input, and each
// knight's agent and capsule settings and the door point its attacker behaviour sent it to.
struct RealWalk {
    struct Walkable {
        std::vector<Engine::Vec3> vertices;
        std::vector<int> triangles;
    };
    struct Placement {
        Engine::Vec3 position, scale;
        Engine::Quat rotation;
    };
    struct Obstacle {
        std::vector<Placement> chain;  // root first: the same local steps give the same world box
        Engine::Vec3 size, center;
    };
    std::vector<Walkable> walkables;
    std::vector<Obstacle> obstacles;
    Engine::NavMeshBuildSettings settings;
    std::uint64_t inputHash = 0;
    std::vector<Engine::Vec3> destinations;
    float speed = 0, acceleration = 0, angularSpeed = 0, radius = 0, height = 0, stoppingDistance = 0;
    float capsuleRadius = 0, capsuleHeight = 0;
    Engine::Vec3 capsuleCenter;
};

const RealWalk& TheRealWalk() {
    static const RealWalk walk = [] {
        RealWalk w;
        auto world = Level();
        // In the order the mesh build takes them (it walks a stack: later children first).
        for (auto* roots : {&world->roots(), &world->persistentRoots()})
            for (const auto& root : *roots) {
                std::vector<Engine::SceneObject*> stack{root.get()};
                while (!stack.empty()) {
                    Engine::SceneObject* o = stack.back();
                    stack.pop_back();
                    if (!o->activeInHierarchy()) continue;
                    for (auto& c : o->components()) {
                        if (!c->isActive()) continue;
                        if (auto* n = dynamic_cast<Engine::NavWalkable*>(c.get())) {
                            RealWalk::Walkable copy;
                            n->AppendTriangles(copy.vertices, copy.triangles);
                            w.walkables.push_back(std::move(copy));
                        } else if (auto* ob = dynamic_cast<Engine::NavObstacle*>(c.get())) {
                            RealWalk::Obstacle copy{{}, ob->size(), ob->center()};
                            for (Engine::Transform* t = ob->transform(); t; t = t->parent())
                                copy.chain.insert(copy.chain.begin(), {t->localPosition(), t->localScale(), t->localRotation()});
                            w.obstacles.push_back(std::move(copy));
                        }
                    }
                    for (auto& child : o->children()) stack.push_back(child.get());
                }
            }
        w.settings = world->System<Engine::NavigationWorld>().settings();
        w.inputHash = world->System<Engine::NavigationWorld>().inputHash();
        std::vector<Engine::SceneObject*> knights;
        for (int i = 0; i < kAgents; ++i) knights.push_back(Engine::Instantiate(Knight(), Start(i), Engine::Quat::identity()));
        for (int i = 0; i < 30; ++i) world->Frame(kDt);
        for (auto* k : knights) w.destinations.push_back(k->GetComponent<Engine::NavAgent>()->destination());
        auto* agent = knights.front()->GetComponent<Engine::NavAgent>();
        auto* capsule = knights.front()->GetComponent<Engine::CapsuleCollider>();
        w.speed = agent->speed();
        w.acceleration = agent->acceleration();
        w.angularSpeed = agent->angularSpeed();
        w.radius = agent->radius();
        w.height = agent->height();
        w.stoppingDistance = agent->stoppingDistance();
        w.capsuleRadius = capsule->radius();
        w.capsuleHeight = capsule->height();
        w.capsuleCenter = capsule->center();
        return w;
    }();
    return walk;
}

// The same walk with nothing but the crowd and the physics shapes: agents with a capsule each, set
// as the knights are and sent where they are, on a mesh built from the level's own walkable and
// carving input (the same Detour work per step), with the level's ground under them.
void BM_RawCrowdAndPhysicsWith300Agents(benchmark::State& state) {
    const RealWalk& real = TheRealWalk();
    Engine::World world;
    for (const auto& w : real.walkables) {
        auto* walkable = world.CreateObject("Walkable")->AddComponent<Engine::NavWalkable>();
        walkable->shape(Engine::NavWalkableShape::Mesh);
        walkable->SetMesh(w.vertices, w.triangles);
    }
    for (const auto& o : real.obstacles) {
        Engine::SceneObject* object = nullptr;
        for (const auto& step : o.chain) {
            auto* next = world.CreateObject("Obstacle");
            if (object) next->transform()->SetParent(object->transform(), false);
            next->transform()->localPosition(step.position);
            next->transform()->localRotation(step.rotation);
            next->transform()->localScale(step.scale);
            object = next;
        }
        auto* obstacle = object->AddComponent<Engine::NavObstacle>();
        obstacle->size(o.size);
        obstacle->center(o.center);
    }
    auto* ground = world.CreateObject("Ground");
    ground->transform()->position({0, 0, 35});
    ground->AddComponent<Engine::BoxCollider>()->size({140, 1, 140});
    auto& nav = world.System<Engine::NavigationWorld>();
    nav.settings(real.settings);
    nav.Rebuild();
    if (nav.inputHash() != real.inputHash) state.SkipWithError("the copied walkable input differs from the level's");
    std::vector<Engine::NavAgent*> agents;
    for (int i = 0; i < kAgents; ++i) {
        auto* o = world.CreateObject("Agent");
        o->transform()->position(Start(i));
        auto* capsule = o->AddComponent<Engine::CapsuleCollider>();
        capsule->radius(real.capsuleRadius);
        capsule->height(real.capsuleHeight);
        capsule->center(real.capsuleCenter);
        auto* agent = o->AddComponent<Engine::NavAgent>();
        agent->speed(real.speed);
        agent->acceleration(real.acceleration);
        agent->angularSpeed(real.angularSpeed);
        agent->radius(real.radius);
        agent->height(real.height);
        agent->stoppingDistance(real.stoppingDistance);
        agent->destination(real.destinations[static_cast<std::size_t>(i)]);
        agents.push_back(agent);
    }
    for (int i = 0; i < 30; ++i) world.Frame(kDt);
    int frame = 0;
    for (auto _ : state) {
        if (++frame % kRound == 0)
            for (int i = 0; i < kAgents; ++i) agents[static_cast<std::size_t>(i)]->transform()->position(Start(i));
        world.Frame(kDt);
    }
    state.SetItemsProcessed(state.iterations() * kAgents);
}

// What a spawn point does for one wave of 50: the copies, each created and active on return.
void BM_SpawnAWaveOf50(benchmark::State& state) {
    auto world = Level();
    Engine::TemplateRef knight = Knight();
    Engine::Instantiate(knight, Start(0), Engine::Quat::identity());  // warm: meshes, controller
    world->Frame(kDt);
    for (auto _ : state) {
        std::vector<Engine::SceneObject*> wave;
        for (int i = 0; i < 50; ++i) wave.push_back(Engine::Instantiate(knight, Start(i), Engine::Quat::identity()));
        state.PauseTiming();
        for (auto* o : wave) Engine::Destroy(o);
        world->Frame(kDt);
        state.ResumeTiming();
    }
}

void BM_MemoryPerLivingEnemy(benchmark::State& state) {
    auto world = Level();
    Engine::TemplateRef knight = Knight();
    Engine::Instantiate(knight, Start(0), Engine::Quat::identity());
    for (int i = 0; i < 30; ++i) world->Frame(kDt);
    constexpr int kCount = 100;
    double perEnemy = 0;
    for (auto _ : state) {
        long long before = LiveHeapBytes();
        std::vector<Engine::SceneObject*> copies;
        for (int i = 1; i <= kCount; ++i) copies.push_back(Engine::Instantiate(knight, Start(i), Engine::Quat::identity()));
        for (int i = 0; i < 30; ++i) world->Frame(kDt);  // walking, with their paths
        perEnemy = static_cast<double>(LiveHeapBytes() - before) / kCount;
        state.PauseTiming();
        for (auto* o : copies) Engine::Destroy(o);
        // Two frames: lists a frame keeps for the next one (moved placements) let go of the freed copies.
        world->Frame(kDt);
        world->Frame(kDt);
        state.ResumeTiming();
    }
    state.counters["bytesPerEnemy"] = perEnemy;
}

BENCHMARK(BM_LevelFrameWith300WalkingEnemies)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawCrowdAndPhysicsWith300Agents)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpawnAWaveOf50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryPerLivingEnemy)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
