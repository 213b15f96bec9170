// The sweeping wave and the breaking trees at scale. A wave sweeping 300 receivers; 100 trees of the
// real content broken in one frame (pieces and coins spawned and simulated) against raw Bullet
// stepping the same bodies; and how long the thrown coins take to come to rest (simulated seconds,
// as counters: median, p99, worst).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/TypeRegistration.h"
#include "engine/content/Content.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "framework/SharedObject.h"
#include "game/damage/IProjectileCollisionHandler.h"
#include "game/damage/WaveDamageArea.h"
#include "game/progression/PhysicCoin.h"
#include "game/battlefield/Tree.h"

using namespace Engine;
using Client::Environment::PhysicCoin;
using Client::Environment::Tree;

namespace {

constexpr float kDt = 1.0f / 60;

void Setup() {
    static bool done = false;
    if (done) return;
    done = true;
    Spellkeep::RegisterAllTypes();
    Content::SetRoot(std::filesystem::path(SPELLKEEP_CONTENT_DIR));
}

class Receiver : public Component, public Client::Weapon::IProjectileCollisionHandler {
public:
    void TakeDamage(int, Object*) override { ++hits; }
    int hits = 0;
};

void AddGround(World& world) {
    SceneObject* g = world.CreateObject("ground");
    g->transform()->position({0, -0.5f, 0});
    g->AddComponent<BoxCollider>()->size({200, 1, 200});
}

// ---- a wave along a lane of 300 receivers: 15 in every 1.5 m step, over 30 m

void BM_WaveSweeps300Receivers(benchmark::State& state) {
    Setup();
    World world;
    AddGround(world);
    std::vector<Receiver*> receivers;
    for (int i = 0; i < 300; ++i) {
        SceneObject* o = world.CreateObject("r");
        o->transform()->position({-0.9f + (i % 5) * 0.45f, 0.6f + (i / 5 % 3) * 0.5f, 0.5f + (i / 15) * 1.5f});
        o->AddComponent<BoxCollider>()->size({0.2f, 0.2f, 0.2f});
        receivers.push_back(o->AddComponent<Receiver>());
    }
    auto roots = Content::BuildFromText(R"({"objects": [{"name": "Wave", "components": [{"type": "SharedObject"},
        {"type": "WaveDamageArea", "_blowMask": ["Default"], "_blowLength": 30, "_collisionStepDuration": 0}]}]})",
                                        "templates/bench_wave.json");
    auto wave = std::shared_ptr<SceneObject>(std::move(roots.at(0)));
    int damaged = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SceneObject* copy = Instantiate(*wave);
        state.ResumeTiming();
        // A step time of 0 runs one step per frame: 20 frames sweep the lane.
        copy->GetComponent<Client::Weapon::WaveDamageArea>()->Play({0, 0, 0}, {0, 0, 10}, nullptr);
        for (int f = 0; f < 21; ++f) world.Frame(kDt);
        state.PauseTiming();
        damaged = 0;
        for (auto* r : receivers) damaged += r->hits > 0, r->hits = 0;
        Destroy(copy);
        world.Frame(kDt);
        state.ResumeTiming();
    }
    state.counters["damaged"] = damaged;
}
BENCHMARK(BM_WaveSweeps300Receivers)->Unit(benchmark::kMillisecond);

// Baseline: the same 21 frames over the same lane without a wave.
void BM_WaveLaneWithoutWave(benchmark::State& state) {
    Setup();
    World world;
    AddGround(world);
    for (int i = 0; i < 300; ++i) {
        SceneObject* o = world.CreateObject("r");
        o->transform()->position({-0.9f + (i % 5) * 0.45f, 0.6f + (i / 5 % 3) * 0.5f, 0.5f + (i / 15) * 1.5f});
        o->AddComponent<BoxCollider>()->size({0.2f, 0.2f, 0.2f});
        o->AddComponent<Receiver>();
    }
    for (auto _ : state)
        for (int f = 0; f < 21; ++f) world.Frame(kDt);
}
BENCHMARK(BM_WaveLaneWithoutWave)->Unit(benchmark::kMillisecond);

// ---- 100 trees of the authored template on a 10 x 10 grid, 6 m apart (denser than any level, where
// neighbours stand 5.5 m apart along the road on alternate sides)

std::vector<Tree*> PlantTrees() {
    TemplateRef tree(Content::LoadTemplate("templates/battlefield/tree.json"));
    std::vector<Tree*> trees;
    for (int i = 0; i < 100; ++i)
        trees.push_back(Instantiate(tree, {(i % 10) * 6.0f - 27.0f, 0, (i / 10) * 6.0f - 27.0f}, Quat::identity())
                            ->GetComponent<Tree>());
    return trees;
}

void BM_HundredTreesBreakInOneFrame_Game(benchmark::State& state) {
    Setup();
    int bodies = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Random::Seed(9);
        World world;
        AddGround(world);
        std::vector<Tree*> trees = PlantTrees();
        world.Frame(kDt);
        state.ResumeTiming();
        for (Tree* t : trees) t->TakeDamage(1000, nullptr);
        // Argument 1: also the end of the breaking frame, where the trees go, and the next frame, where
        // the pieces and coins take their first step; 0: only the blows, which copy the models and coins.
        if (state.range(0) == 1) {
            world.Frame(0);
            world.Frame(kDt);
        }
        state.PauseTiming();
        std::vector<Rigidbody*> found;
        for (auto& r : world.roots()) r->GetComponentsInChildren<Rigidbody>(found);
        bodies = static_cast<int>(found.size());
        state.ResumeTiming();
    }
    state.counters["bodies"] = bodies;
}
BENCHMARK(BM_HundredTreesBreakInOneFrame_Game)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same 700 bodies (4 pieces and 3 coins a tree, shapes, masses, damping, friction and launch
// velocities as the content gives them) added to a plain Bullet world and stepped once.
struct RawBody {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btRigidBody> body;
};

void BM_HundredTreesBreakInOneFrame_RawBullet(benchmark::State& state) {
    struct Piece {
        Vec3 offset;
        Vec3 half;  // box half extents
        float mass, drag, angularDrag;
    };
    const Piece pieces[] = {{{0, 0.6f, 0}, {0.3f, 0.6f, 0.3f}, 0.5f, 0.1f, 0.3f},
                            {{0, 2.35f, 0}, {0.28f, 0.6f, 0.28f}, 0.5f, 0.1f, 0.3f},
                            {{0.6f, 3.6f, 0.3f}, {0.325f, 0.325f, 0.325f}, 0.3f, 0.1f, 0.3f},
                            {{-0.6f, 3.8f, -0.3f}, {0.325f, 0.325f, 0.325f}, 0.3f, 0.1f, 0.3f}};
    int bodies = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Random::Seed(9);
        btDefaultCollisionConfiguration config;
        btCollisionDispatcher dispatcher(&config);
        btDbvtBroadphase broadphase;
        btSequentialImpulseConstraintSolver solver;
        btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
        world.setGravity({0, -9.81f, 0});
        btBoxShape groundShape({100, 0.5f, 100});
        btRigidBody ground(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &groundShape));
        ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), {0, -0.5f, 0}));
        world.addRigidBody(&ground);
        std::vector<RawBody> all;
        all.reserve(900);
        state.ResumeTiming();
        // Coins keep out of other moving bodies (they meet only the ground), as the content says.
        auto add = [&](std::unique_ptr<btCollisionShape> shape, float mass, Vec3 p, Vec3 v, float drag, float angularDrag,
                       bool coin) {
            btVector3 inertia;
            shape->calculateLocalInertia(mass, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
            info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), {p.x, p.y, p.z});
            auto body = std::make_unique<btRigidBody>(info);
            body->setLinearVelocity({v.x, v.y, v.z});
            body->setDamping(drag, angularDrag);
            body->setFriction(0.5f);
            btVector3 c;
            btScalar radius;
            shape->getBoundingSphere(c, radius);
            body->setRollingFriction(0.5f * radius);
            body->setSpinningFriction(0.5f * radius);
            if (coin)
                world.addRigidBody(body.get(), btBroadphaseProxy::DebrisFilter, btBroadphaseProxy::StaticFilter);
            else
                world.addRigidBody(body.get());
            all.push_back({std::move(shape), std::move(body)});
        };
        for (int i = 0; i < 100; ++i) {
            const Vec3 foot{(i % 10) * 6.0f - 27.0f, 0, (i / 10) * 6.0f - 27.0f};
            const Vec3 centre = foot + Vec3{0, 1.3f, 0};
            for (const Piece& p : pieces) {
                const Vec3 at = foot + p.offset;
                add(std::make_unique<btBoxShape>(btVector3(p.half.x, p.half.y, p.half.z)), p.mass, at, (at - centre).normalized() * Random::Range(2.0f, 6.0f), p.drag, p.angularDrag, false);
            }
            for (int c = 0; c < 3; ++c) {
                const Vec3 dir = Quat::AngleAxis(Random::value() * 360.0f, Vec3::up()) * Vec3{0, 0.9f, 0.5f};
                add(std::make_unique<btBoxShape>(btVector3(0.18f, 0.04f, 0.18f)), 0.1f, foot + Vec3{0, 1.6f, 0},
                    dir * Random::Range(6.0f, 8.0f), 0.45f, 0.8f, true);
            }
        }
        world.stepSimulation(kDt, 8, kDt);
        state.PauseTiming();
        bodies = static_cast<int>(all.size());
        for (auto& b : all) world.removeRigidBody(b.body.get());
        world.removeRigidBody(&ground);
        all.clear();
        state.ResumeTiming();
    }
    state.counters["bodies"] = bodies;
}
BENCHMARK(BM_HundredTreesBreakInOneFrame_RawBullet)->Unit(benchmark::kMillisecond);

// Coins of 100 broken trees, each timed from its throw to the frame it is found at rest.
void BM_CoinsOfHundredTreesComeToRest(benchmark::State& state) {
    Setup();
    std::vector<float> times;
    for (auto _ : state) {
        Random::Seed(static_cast<std::uint64_t>(state.range(0)));
        World world;
        AddGround(world);
        std::vector<Tree*> trees = PlantTrees();
        world.Frame(kDt);
        for (Tree* t : trees) t->TakeDamage(1000, nullptr);
        // Blows land during a frame's updates and the trees go at its end, before any step: a frame of
        // no time does the same here, so that no piece or coin is pushed out of a tree still standing.
        world.Frame(0);
        std::vector<Ref<PhysicCoin>> coins;
        for (auto& r : world.roots())
            if (auto* c = r->GetComponent<PhysicCoin>()) coins.emplace_back(c);
        std::vector<float> rest(coins.size(), -1);
        float t = 0;
        for (int f = 0; f < 60 * 30; ++f) {
            world.Frame(kDt);
            t += kDt;
            bool all = true;
            for (std::size_t i = 0; i < coins.size(); ++i) {
                if (rest[i] >= 0) continue;
                if (!coins[i] || !coins[i]->isActive()) rest[i] = t;
                else all = false;
            }
            if (all) break;
        }
        times = rest;
    }
    std::sort(times.begin(), times.end());
    const std::size_t n = times.size();
    state.counters["coins"] = static_cast<double>(n);
    state.counters["never_rested"] = static_cast<double>(std::count(times.begin(), times.end(), -1.0f));
    state.counters["median_rest_s"] = times[n / 2];
    state.counters["p99_rest_s"] = times[std::min(n - 1, n * 99 / 100)];
    state.counters["worst_rest_s"] = times.back();
    state.counters["over_3s"] = static_cast<double>(std::count_if(times.begin(), times.end(), [](float t) { return t > 3; }));
    state.counters["over_4s"] = static_cast<double>(std::count_if(times.begin(), times.end(), [](float t) { return t > 4; }));
}
// The argument is the random seed of the throws: twelve seeds, as one seed hides the tail.
BENCHMARK(BM_CoinsOfHundredTreesComeToRest)->DenseRange(1, 12)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
