// Enemies in the real level 1: a whole frame with 300 walking enemies against the bare crowd and
// physics work of 300 agents set and sent as the knights are, with DetourCrowd and Bullet called
// directly, on a mesh built from the level's own walkable input (checked by its hash); each
// iteration is the same block of frames from the same start on both sides, whatever the number of
// iterations the benchmark library picks. Also the cost of releasing a wave of 50, and the heap
// bytes one living enemy holds (procedural meshes are shared and built once, so they are left out
// by warming them up first).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <unistd.h>

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <malloc.h>

#include <filesystem>
#include <vector>

#include "app/TypeRegistration.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/navigation/DetourUtil.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/navigation/NavWalkable.h"
#include "engine/navigation/NavObstacle.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/services/ServiceFolder.h"
#include "game/flow/ServicesInit.h"

// Live heap bytes, for the memory figure.
static long long LiveHeapBytes() { return static_cast<long long>(mallinfo2().uordblks); }

namespace {

constexpr double kDt = 1.0 / 60;
constexpr int kAgents = 300;
// Frames of one iteration, from the crowd put at the far end of the road: fewer than the walk to
// the door takes, so none ever arrives.
constexpr int kFramesPerIteration = 240;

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

// Walking knights, put back up the road (and sent on again) at the start of every iteration.
void BM_LevelFrameWith300WalkingEnemies(benchmark::State& state) {
    auto world = Level();
    std::vector<Engine::SceneObject*> enemies;
    for (int i = 0; i < kAgents; ++i) enemies.push_back(Engine::Instantiate(Knight(), Start(i), Engine::Quat::identity()));
    for (int i = 0; i < 30; ++i) world->Frame(kDt);  // paths come in at 8 a frame
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < kAgents; ++i) enemies[static_cast<std::size_t>(i)]->transform()->position(Start(i));
        state.ResumeTiming();
        for (int f = 0; f < kFramesPerIteration; ++f) world->Frame(kDt);
    }
    state.SetItemsProcessed(state.iterations() * kFramesPerIteration);  // items: frames
}

// What the raw walk copies from the real one: the level's walkable and carving input, and each
// knight's agent and capsule settings and the door point its attacker behaviour sent it to.
struct RealWalk {
    struct Walkable {
        std::vector<Engine::Vec3> vertices;
        std::vector<int> triangles;
    };
    std::vector<Walkable> walkables;
    std::vector<Engine::Mat4> obstacles;  // each carving box's placement in the world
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
                            w.obstacles.push_back(ob->boxToWorld());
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

// The same walk with DetourCrowd and Bullet called directly: a mesh built from the level's own
// walkable and carving input (the same Detour work per step), agents set as the knights are and
// sent where they are, a kinematic capsule each moved to its agent, the level's ground under them,
// and the physics step.
void BM_RawCrowdAndPhysicsWith300Agents(benchmark::State& state) {
    const RealWalk& real = TheRealWalk();
    Engine::NavMeshBuilder builder(real.settings);
    for (const auto& w : real.walkables) builder.AddTriangles(w.vertices, w.triangles);
    for (const auto& box : real.obstacles) builder.AddObstacle(box);
    if (builder.InputHash() != real.inputHash) state.SkipWithError("the copied walkable input differs from the level's");
    std::string error;
    Engine::DetourUtil::NavMeshPtr mesh = Engine::DetourUtil::CreateNavMesh(builder.Build(error));
    if (!mesh) {
        state.SkipWithError(("no mesh: " + error).c_str());
        return;
    }
    Engine::DetourUtil::CrowdPtr crowd =
        Engine::DetourUtil::CreateCrowd(real.settings.crowdCapacity, real.settings.agentRadius, *mesh);
    const dtNavMeshQuery* query = crowd->getNavMeshQuery();
    const dtCrowdAgentParams params =
        Engine::DetourUtil::AgentParams(real.radius, real.height, real.speed, real.acceleration);
    const float extents[3] = {2, 4, 2};
    auto nearest = [&](Engine::Vec3 v, float* out) {
        float p[3];
        dtPolyRef ref = 0;
        Engine::DetourUtil::ToDt(v, p);
        query->findNearestPoly(p, extents, crowd->getFilter(0), &ref, out);
        return ref;
    };
    std::vector<int> agents(kAgents, -1);
    // As a teleport does: the agent leaves the crowd, comes back at its start and asks for its path.
    auto place = [&] {
        for (int i = 0; i < kAgents; ++i) {
            const auto k = static_cast<std::size_t>(i);
            if (agents[k] >= 0) crowd->removeAgent(agents[k]);
            float at[3], to[3];
            nearest(Start(i), at);
            agents[k] = crowd->addAgent(at, &params);
            const dtPolyRef target = nearest(real.destinations[k], to);
            if (agents[k] >= 0 && target) crowd->requestMoveTarget(agents[k], target, to);
        }
    };

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld bullet(&dispatcher, &broadphase, &solver, &config);
    bullet.setGravity({0, -9.81f, 0});
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    auto add = [&](std::unique_ptr<btCollisionShape> shape, Engine::Vec3 p) {
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape.get());
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
        bodies.push_back(std::make_unique<btRigidBody>(info));
        shapes.push_back(std::move(shape));
        bullet.addRigidBody(bodies.back().get());
        return bodies.back().get();
    };
    add(std::make_unique<btBoxShape>(btVector3(70, 0.5f, 70)), {0, 0, 35});
    std::vector<btRigidBody*> capsules;
    const float cylinder = std::max(real.capsuleHeight - 2 * real.capsuleRadius, 0.0f);
    for (int i = 0; i < kAgents; ++i) {
        btRigidBody* b = add(std::make_unique<btCapsuleShape>(real.capsuleRadius, cylinder), Start(i) + real.capsuleCenter);
        b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        b->setActivationState(DISABLE_DEACTIVATION);
        capsules.push_back(b);
    }
    auto frame = [&] {
        bullet.stepSimulation(static_cast<btScalar>(kDt), 8, static_cast<btScalar>(kDt));
        crowd->update(static_cast<float>(kDt), nullptr);
        for (int i = 0; i < kAgents; ++i) {
            const auto k = static_cast<std::size_t>(i);
            if (agents[k] < 0) continue;
            const float* p = crowd->getAgent(agents[k])->npos;
            const Engine::Vec3 c = Engine::Vec3{p[0], p[1], p[2]} + real.capsuleCenter;
            capsules[k]->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(c.x, c.y, c.z)));
            bullet.updateSingleAabb(capsules[k]);
        }
    };
    place();
    for (int i = 0; i < 30; ++i) frame();
    for (auto _ : state) {
        state.PauseTiming();
        place();
        state.ResumeTiming();
        for (int f = 0; f < kFramesPerIteration; ++f) frame();
    }
    state.SetItemsProcessed(state.iterations() * kFramesPerIteration);  // items: frames
    for (auto& b : bodies) bullet.removeRigidBody(b.get());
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
