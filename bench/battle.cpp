// A battle frame through the engine against the same work done with raw DetourCrowd and Bullet calls,
// in one run: 300 agents walking a 100 x 100 m ground, 100 projectiles that each line-cast the
// segment they flew this frame, and 100 coins resting on the ground. Argument 1 gives every agent a
// capsule collider (moving with it) as enemies have.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/navigation/DetourUtil.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavWalkable.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

using namespace Engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kAgents = 300, kProjectiles = 100, kCoins = 100;
constexpr int kPeriod = 240;  // frames between turning the whole crowd round
constexpr float kCapsuleRadius = 0.4f, kCapsuleHeight = 1.8f;
// Full edge lengths; the Bullet side halves them, since btBoxShape takes half extents.
const Vec3 kCoinSize{0.3f, 0.05f, 0.3f};

// Where everything starts and goes, the same on both sides.
struct Plan {
    std::vector<Vec3> from, to, back;
    std::vector<Vec3> shotFrom, shotVelocity;
    std::vector<Vec3> coins;
    Plan() {
        // The fixed seed gives the same shots in every run.
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> u(0, 1);
        for (int i = 0; i < kAgents; ++i) {
            // A grid of 30 columns and 10 rows, 2 m apart: agent 31 is in column 1, row 1, at x =
            // -28, z = -38.
            Vec3 p{-30.0f + (i % 30) * 2.0f, 0, -40.0f + (i / 30) * 2.0f};
            from.push_back(p);
            // The goal lies 60 m straight ahead, so rows starting at z = -40 to -22 end at 20 to
            // 38, still on the 100 m ground.
            to.push_back({p.x, 0, p.z + 60});
            back.push_back({p.x, 0, p.z});
        }
        for (int i = 0; i < kProjectiles; ++i) {
            // Braced initialisers are evaluated left to right, so the order of the random draws is
            // fixed.
            shotFrom.push_back({u(rng) * 80 - 40, 1 + u(rng) * 2, -45});
            shotVelocity.push_back({u(rng) * 4 - 2, 0, 20 + u(rng) * 10});
        }
        // A 10 x 10 grid 1 m apart; y = 0.025 is half a coin's thickness, so the coins start
        // touching the ground.
        for (int i = 0; i < kCoins; ++i) coins.push_back({(i % 10) * 1.0f + 20, 0.025f, (i / 10) * 1.0f + 20});
    }
    // The direction flips every kPeriod frames: frames 0 to 239 head for "to", 240 to 479 for
    // "back".
    const Vec3& Target(int agent, int frame) const {
        const auto i = static_cast<std::size_t>(agent);
        return (frame / kPeriod) % 2 == 0 ? to[i] : back[i];
    }
    // A projectile flies 2 s, then starts again (so casts keep crossing the crowd).
    Vec3 Shot(int i, int frame) const {
        const auto k = static_cast<std::size_t>(i);
        // Adding the index staggers the restarts, so the projectiles do not all jump back in one
        // frame: shot 5 restarts at frame 115, shot 6 at 114.
        return shotFrom[k] + shotVelocity[k] * (static_cast<float>((frame + i) % 120) * kDt);
    }
};

const Plan& ThePlan() {
    // Built on the first call and then shared, so both benchmarks use the same positions.
    static Plan p;
    return p;
}

// Moves along its plan and casts the segment it flew, as a projectile does.
class Shot : public Component {
public:
    int index = 0;
    // Counts this component's own updates, including those of the warm-up, so it runs ahead of the
    // benchmark loop's frame.
    int frame = 0;
    int hits = 0;

protected:
    void OnUpdate() override {
        Vec3 from = transform()->position();
        Vec3 to = ThePlan().Shot(index, ++frame);
        transform()->position(to);
        RaycastHit hit;
        // 25 is 5 m squared. A normal step is about half a metre at most, while the jump back to
        // the start is roughly 40 m or more, so this drops only the segment nobody flew.
        if ((to - from).sqrMagnitude() < 25 && Physics::Linecast(from, to, hit)) ++hits;
    }
};

void Engine_BattleFrame(benchmark::State& state) {
    const bool capsules = state.range(0) != 0;
    const Plan& plan = ThePlan();
    World world;
    SceneObject* ground = world.CreateObject("Ground");
    ground->AddComponent<NavWalkable>()->size({100, 0, 100});
    SceneObject* floor = world.CreateObject("Floor");
    // The box is 1 m thick, so its centre at -0.5 puts the top at y = 0, level with the walkable
    // ground.
    floor->transform()->position({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->size({100, 1, 100});
    auto& nav = world.System<NavigationWorld>();
    // The mesh is built from the ground before any agent is created to walk on it.
    nav.Rebuild();
    std::vector<NavAgent*> agents;
    for (int i = 0; i < kAgents; ++i) {
        SceneObject* o = world.CreateObject("Agent");
        o->transform()->position(plan.from[static_cast<std::size_t>(i)]);
        agents.push_back(o->AddComponent<NavAgent>());
        if (capsules) {
            auto* c = o->AddComponent<CapsuleCollider>();
            c->radius(kCapsuleRadius);
            c->height(kCapsuleHeight);
            // Raises the centre by half the height, so the capsule's bottom is at the agent's
            // feet.
            c->center({0, kCapsuleHeight / 2, 0});
        }
    }
    for (int i = 0; i < kProjectiles; ++i) {
        SceneObject* o = world.CreateObject("Shot");
        o->transform()->position(plan.Shot(i, 0));
        o->AddComponent<Shot>()->index = i;
    }
    for (const Vec3& p : plan.coins) {
        SceneObject* o = world.CreateObject("Coin");
        o->transform()->position(p);
        o->AddComponent<BoxCollider>()->size(kCoinSize);
        o->AddComponent<Rigidbody>()->mass(0.05f);
    }
    // 300 frames are 5 s. The agents have no destination yet, but the shots already fly and cast.
    for (int f = 0; f < 300; ++f) world.Frame(kDt);  // coins come to rest
    int frame = 0;
    for (auto _ : state) {
        // New destinations are given only when the direction changes, so that cost falls on one
        // frame in 240.
        if (frame % kPeriod == 0)
            for (int i = 0; i < kAgents; ++i) agents[static_cast<std::size_t>(i)]->destination(plan.Target(i, frame));
        world.Frame(kDt);
        ++frame;
    }
}

// The same work with the libraries called directly: the crowd updated, the agents' capsules (if
// any) moved to them, the projectiles' ray tests, and the physics step.
void Raw_BattleFrame(benchmark::State& state) {
    // Follows the engine benchmark step by step with the same plan, so the difference between the
    // two is mainly the cost of the engine around the libraries.
    const bool capsules = state.range(0) != 0;
    const Plan& plan = ThePlan();
    World world;  // only to give the walkable ground its triangles
    SceneObject* ground = world.CreateObject("Ground");
    auto* walkable = ground->AddComponent<NavWalkable>();
    walkable->size({100, 0, 100});
    NavMeshBuildSettings settings;
    NavMeshBuilder builder(settings);
    std::vector<Vec3> vertices;
    std::vector<int> triangles;
    walkable->AppendTriangles(vertices, triangles);
    builder.AddTriangles(vertices, triangles);
    std::string error;
    DetourUtil::NavMeshPtr mesh = DetourUtil::CreateNavMesh(builder.Build(error));
    DetourUtil::CrowdPtr crowd = DetourUtil::CreateCrowd(settings.crowdCapacity, settings.agentRadius, *mesh);
    const dtNavMeshQuery* query = crowd->getNavMeshQuery();
    // Half extents of the box searched for the nearest polygon: 2 m when placing an agent, 5 m
    // when looking up a goal.
    const float place[3] = {2, 2, 2}, target[3] = {5, 5, 5};
    // Supplies the default radius, height, speed and acceleration, so both sides' agents walk
    // alike.
    const NavAgent defaults;
    const dtCrowdAgentParams params =
        DetourUtil::AgentParams(defaults.radius(), defaults.height(), defaults.speed(), defaults.acceleration());
    for (int i = 0; i < kAgents; ++i) {
        float p[3], nearest[3];
        dtPolyRef ref = 0;
        DetourUtil::ToDt(plan.from[static_cast<std::size_t>(i)], p);
        query->findNearestPoly(p, place, crowd->getFilter(0), &ref, nearest);
        // Agents go into an empty crowd in order, so agent i gets crowd index i, which the later
        // calls rely on.
        crowd->addAgent(nearest, &params);
    }

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld bullet(&dispatcher, &broadphase, &solver, &config);
    bullet.setGravity({0, -9.81f, 0});
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    // Creates a body, static when the mass is 0, and adds it to the world. The shapes and objects
    // vectors own what Bullet refers to by raw pointer; the returned pointer does not own.
    auto add = [&](std::unique_ptr<btCollisionShape> shape, float mass, Vec3 p) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        // There is no motion state, so the starting place has to come from m_startWorldTransform.
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
        auto b = std::make_unique<btRigidBody>(info);
        bullet.addRigidBody(b.get());
        shapes.push_back(std::move(shape));
        objects.push_back(std::move(b));
        return static_cast<btRigidBody*>(objects.back().get());
    };
    add(std::make_unique<btBoxShape>(btVector3(50, 0.5f, 50)), 0, {0, -0.5f, 0});
    for (const Vec3& p : plan.coins)
        add(std::make_unique<btBoxShape>(btVector3(kCoinSize.x / 2, kCoinSize.y / 2, kCoinSize.z / 2)), 0.05f, p);
    std::vector<btRigidBody*> bodies;
    if (capsules)
        for (int i = 0; i < kAgents; ++i) {
            // Bullet's capsule height leaves out the two end caps: 1.8 - 2 * 0.4 gives 1.0 for a
            // capsule 1.8 m tall overall.
            btRigidBody* b = add(std::make_unique<btCapsuleShape>(kCapsuleRadius, kCapsuleHeight - 2 * kCapsuleRadius), 0,
                                 plan.from[static_cast<std::size_t>(i)] + Vec3{0, kCapsuleHeight / 2, 0});
            // Kinematic bodies are placed by code, not by the solver, and disabling deactivation
            // keeps them from falling asleep between moves.
            b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            b->setActivationState(DISABLE_DEACTIVATION);
            bodies.push_back(b);
        }
    std::vector<Vec3> shots(kProjectiles);
    for (int i = 0; i < kProjectiles; ++i) shots[static_cast<std::size_t>(i)] = plan.Shot(i, 0);
    // Lets the coins settle as on the engine side. The fixed step equals the time passed, so a
    // call normally makes a single substep.
    for (int f = 0; f < 300; ++f) bullet.stepSimulation(kDt, 8, kDt);
    int frame = 0, hits = 0;
    for (auto _ : state) {
        bullet.stepSimulation(kDt, 8, kDt);
        if (frame % kPeriod == 0)
            for (int i = 0; i < kAgents; ++i) {
                float p[3], nearest[3];
                dtPolyRef ref = 0;
                DetourUtil::ToDt(plan.Target(i, frame), p);
                query->findNearestPoly(p, target, crowd->getFilter(0), &ref, nearest);
                // The goal is snapped to a polygon first, since the crowd needs a polygon
                // reference as well as a point.
                crowd->requestMoveTarget(i, ref, nearest);
            }
        for (int i = 0; i < kProjectiles; ++i) {
            // A reference into shots, so the assignment at the end of the loop stores the start of
            // the next segment.
            Vec3& from = shots[static_cast<std::size_t>(i)];
            Vec3 to = plan.Shot(i, frame + 1);
            // The same 5 m limit as in the Shot component, so both sides skip the restart jumps.
            if ((to - from).sqrMagnitude() < 25) {
                btCollisionWorld::ClosestRayResultCallback ray(btVector3(from.x, from.y, from.z), btVector3(to.x, to.y, to.z));
                bullet.rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);
                hits += ray.hasHit();
            }
            from = to;
        }
        crowd->update(kDt, nullptr);
        // Without capsules the list is empty and this loop does nothing.
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            const float* p = crowd->getAgent(static_cast<int>(i))->npos;
            // npos is at the agent's feet, so half the height is added to reach the capsule's
            // centre.
            btTransform t(btQuaternion::getIdentity(), btVector3(p[0], p[1] + kCapsuleHeight / 2, p[2]));
            bodies[i]->setWorldTransform(t);
            // The broadphase keeps its own box for each body; this brings it up to the new
            // position.
            bullet.updateSingleAabb(bodies[i]);
        }
        ++frame;
    }
    // Uses the count, so the compiler cannot drop the ray tests as having no effect.
    benchmark::DoNotOptimize(hits);
    // The objects are destroyed before the Bullet world, being declared after it, so they must
    // leave it first or it would keep dangling pointers.
    for (auto& o : objects) bullet.removeCollisionObject(o.get());
}

}  // namespace

// Interleaved, so that each pair runs under the same machine load.
BENCHMARK(Engine_BattleFrame)->Arg(0)->Iterations(960)->Repetitions(3)->Unit(benchmark::kMicrosecond);
// 960 iterations are four periods of 240 frames, so each repetition walks the crowd out twice and
// back twice.
BENCHMARK(Raw_BattleFrame)->Arg(0)->Iterations(960)->Repetitions(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(Engine_BattleFrame)->Arg(1)->Iterations(960)->Repetitions(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(Raw_BattleFrame)->Arg(1)->Iterations(960)->Repetitions(3)->Unit(benchmark::kMicrosecond);
