// Physics through the engine's wrapper against the same work done with raw Bullet calls, in one run:
// line casts and capsule overlaps over 500 colliders, a step with 100 resting coins, and how long a
// dropped coin-sized body takes to come to rest (simulated seconds, as counters).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace Engine;

namespace {

btVector3 Bt(Vec3 v) { return {v.x, v.y, v.z}; }
btQuaternion Bt(Quat q) { return {q.x, q.y, q.z, q.w}; }

// A Bullet world set up the way a plain Bullet user would, for the raw side of each comparison.
struct RawWorld {
    // Members are destroyed in reverse order, so this order matters: the world points at the
    // solver, broadphase, dispatcher and configuration and must go before them, and each collision
    // object points at a shape and must go before it.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    // Bullet starts with a gravity of -10 and hands the world's value to each moving body as it is
    // added, so this has to be set before AddBody runs.
    RawWorld() { world.setGravity({0, -9.81f, 0}); }
    // The owned objects die before the world does, and the world's own destructor still walks its
    // object list, so they are taken out here while the pointers are good.
    ~RawWorld() {
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }
    // A bare btCollisionObject counts as static by default. Shape and transform are set before the
    // object is added because Bullet works out its broadphase box at that point. The returned
    // pointer stays good as the vectors grow, since they hold pointers and not the objects.
    btCollisionObject* AddStatic(std::unique_ptr<btCollisionShape> shape, Vec3 p, Quat r) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape.get());
        o->setWorldTransform(btTransform(Bt(r), Bt(p)));
        world.addCollisionObject(o.get());
        shapes.push_back(std::move(shape));
        objects.push_back(std::move(o));
        return objects.back().get();
    }
    // Mass 0 gives a static body, which is how the raw grounds below are made; a positive mass
    // gives a moving one with inertia taken from its shape.
    btRigidBody* AddBody(std::unique_ptr<btCollisionShape> shape, float mass, Vec3 p, Quat r) {
        btVector3 inertia;
        shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
        info.m_startWorldTransform = btTransform(Bt(r), Bt(p));
        auto b = std::make_unique<btRigidBody>(info);
        btRigidBody* raw = b.get();
        world.addRigidBody(raw);
        shapes.push_back(std::move(shape));
        objects.push_back(std::move(b));
        return raw;
    }
};

// 500 boxes, spheres and capsules on a 25 x 20 grid, 2 m apart, of assorted sizes and turns.
struct Field {
    enum Kind { BoxKind, SphereKind, CapsuleKind };
    struct Item {
        Kind kind;
        Vec3 position;
        Quat rotation;
        float a, b;  // box: half width and half height; sphere: radius; capsule: radius and height
    };
    std::vector<Item> items;
    std::vector<std::pair<Vec3, Vec3>> segments;  // line casts and capsule axes across the field

    // The seed is fixed, so a build lays out the same field on each run. One generator feeds the
    // items and then the segments, so adding or removing a draw shifts everything after it.
    Field() {
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> u(0, 1);
        for (int x = 0; x < 25; ++x)
            for (int z = 0; z < 20; ++z) {
                Item it;
                it.kind = static_cast<Kind>((x + z) % 3);
                it.position = {x * 2.0f, u(rng) * 2, z * 2.0f};
                it.rotation = Quat::Euler(u(rng) * 360, u(rng) * 360, u(rng) * 360);
                it.a = 0.2f + u(rng) * 0.4f;
                it.b = 0.6f + u(rng) * 1.0f;
                items.push_back(it);
            }
        // Each segment starts inside the 48 x 38 m grid and runs 8 m in a random direction. The
        // vertical part is cut to a fifth before normalizing, which tends to keep the segments
        // level.
        for (int i = 0; i < 256; ++i) {
            Vec3 from{u(rng) * 48, u(rng) * 2, u(rng) * 38};
            Vec3 to = from + Vec3{u(rng) * 2 - 1, (u(rng) * 2 - 1) * 0.2f, u(rng) * 2 - 1}.normalized() * 8;
            segments.emplace_back(from, to);
        }
    }

    static std::unique_ptr<btCollisionShape> RawShape(const Item& it) {
        switch (it.kind) {
            // Bullet boxes take half extents. Here a is already half the width while b is the full
            // height: a=0.3, b=1 gives (0.3, 0.5, 0.3), matching the size {0.6, 1, 0.6} set in
            // BuildEngine.
            case BoxKind: return std::make_unique<btBoxShape>(btVector3(it.a, it.b * 0.5f, it.a));
            case SphereKind: return std::make_unique<btSphereShape>(it.a);
            // Bullet's capsule height leaves out the round ends, so both radii come off b: a=0.3,
            // b=1 leaves 0.4. A short, fat one such as a=0.5, b=0.8 would go negative and is held
            // at 0, which makes it a sphere.
            default: return std::make_unique<btCapsuleShape>(it.a, std::max(0.0f, it.b - 2 * it.a));
        }
    }
    // Both worlds run a second of frames first, as a game does before anything is measured.
    void BuildEngine(World& world) const {
        for (const Item& it : items) {
            SceneObject* o = world.CreateObject("c");
            o->transform()->SetPositionAndRotation(it.position, it.rotation);
            if (it.kind == BoxKind) {
                o->AddComponent<BoxCollider>()->size({it.a * 2, it.b, it.a * 2});
            } else if (it.kind == SphereKind) {
                o->AddComponent<SphereCollider>()->radius(it.a);
            } else {
                auto* c = o->AddComponent<CapsuleCollider>();
                c->radius(it.a);
                c->height(it.b);
            }
        }
        for (int i = 0; i < 60; ++i) world.Frame(1.0f / 60);
    }
    void BuildRaw(RawWorld& raw) const {
        for (const Item& it : items) raw.AddStatic(RawShape(it), it.position, it.rotation);
        for (int i = 0; i < 60; ++i) raw.world.stepSimulation(1.0f / 60, 8, 1.0f / 60);
    }
};

// Built on the first call and shared from then on, so the wrapper and raw benchmarks get the same
// colliders and segments. They first call it before their timed loops.
const Field& TheField() {
    static Field f;
    return f;
}

void BM_Linecast_Wrapper(benchmark::State& state) {
    World world;
    TheField().BuildEngine(world);
    auto& segs = TheField().segments;
    std::size_t i = 0, hits = 0;
    RaycastHit hit;
    for (auto _ : state) {
        auto& s = segs[i++ % segs.size()];
        hits += Physics::Linecast(s.first, s.second, hit);
        benchmark::DoNotOptimize(hit);
    }
    // An average per iteration can be compared with the raw test, whose iteration count may
    // differ. A clear gap would mean that the two find different things.
    state.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Linecast_Wrapper);

void BM_Linecast_RawRayTest(benchmark::State& state) {
    RawWorld raw;
    TheField().BuildRaw(raw);
    auto& segs = TheField().segments;
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        auto& s = segs[i++ % segs.size()];
        // A new callback for each ray: it stores the closest hit fraction so far, and one left
        // over from an earlier ray would cut the next one short.
        btCollisionWorld::ClosestRayResultCallback cb(Bt(s.first), Bt(s.second));
        raw.world.rayTest(Bt(s.first), Bt(s.second), cb);
        hits += cb.hasHit();
        benchmark::DoNotOptimize(cb.m_hitPointWorld);
    }
    state.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Linecast_RawRayTest);

constexpr float kCapsuleRadius = 0.5f;

void BM_OverlapCapsule_Wrapper(benchmark::State& state) {
    World world;
    TheField().BuildEngine(world);
    auto& segs = TheField().segments;
    std::array<Collider*, 64> buf{};
    std::size_t i = 0, found = 0;
    for (auto _ : state) {
        auto& s = segs[i++ % segs.size()];
        found += static_cast<std::size_t>(Physics::OverlapCapsule(s.first, s.second, kCapsuleRadius, buf));
        benchmark::DoNotOptimize(buf);
    }
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OverlapCapsule_Wrapper);

// The plain way to ask Bullet for overlaps: a contact test with a capsule object, keeping each
// touching object once.
struct Collect : btCollisionWorld::ContactResultCallback {
    std::vector<const btCollisionObject*> found;
    // Bullet calls this for each contact point, and one pair can yield several, so the search
    // makes the result a count of objects and not of points.
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper* other, int, int) override {
        const btCollisionObject* o = other->getCollisionObject();
        if (cp.getDistance() > 0) return 0;  // Bullet also reports pairs just apart
        if (std::find(found.begin(), found.end(), o) == found.end()) found.push_back(o);
        return 0;
    }
};

void BM_OverlapCapsule_RawContactTest(benchmark::State& state) {
    RawWorld raw;
    TheField().BuildRaw(raw);
    auto& segs = TheField().segments;
    Collect collect;
    collect.found.reserve(64);
    std::size_t i = 0, found = 0;
    for (auto _ : state) {
        auto& s = segs[i++ % segs.size()];
        btVector3 a = Bt(s.first), b = Bt(s.second), axis = b - a, up(0, 1, 0);
        // Bullet's capsule stands along y, centred on its origin, so it gets the segment's length
        // as its cylinder part, the midpoint as its position and the turn from up to axis. Build
        // it before the transform: shortestArcQuatNormalize2 normalizes both its arguments in
        // place, after which axis.length() would be 1 and not 8.
        btCapsuleShape capsule(kCapsuleRadius, axis.length());
        btCollisionObject query;
        query.setCollisionShape(&capsule);
        query.setWorldTransform(btTransform(shortestArcQuatNormalize2(up, axis), (a + b) * 0.5f));
        collect.found.clear();
        raw.world.contactTest(&query, collect);
        found += collect.found.size();
        benchmark::DoNotOptimize(collect.found.data());
    }
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OverlapCapsule_RawContactTest);

// ---- rigid bodies

constexpr float kCoinMass = 0.05f;
const Vec3 kCoinSize{0.3f, 0.05f, 0.3f};

constexpr float kBallRadius = 0.15f;

// A coin is a thin box; a ball of the same radius shows how rolling bodies settle.
Rigidbody* AddCoin(World& world, Vec3 p, Quat r, bool ball = false) {
    SceneObject* o = world.CreateObject("coin");
    o->transform()->SetPositionAndRotation(p, r);
    if (ball)
        o->AddComponent<SphereCollider>()->radius(kBallRadius);
    else
        o->AddComponent<BoxCollider>()->size(kCoinSize);
    auto* body = o->AddComponent<Rigidbody>();
    body->mass(kCoinMass);
    return body;
}

void AddGround(World& world) {
    SceneObject* g = world.CreateObject("ground");
    g->transform()->position({0, -0.5f, 0});
    g->AddComponent<BoxCollider>()->size({40, 1, 40});
}

void BM_StepRestingCoins_Wrapper(benchmark::State& state) {
    World world;
    AddGround(world);
    std::vector<Rigidbody*> coins;
    // A 10 x 10 grid with 1 m spacing: i=37 lands at x=2, z=-2. At 0.3 m wide the coins do not
    // touch one another, and y=0.025 is half a coin's thickness, so they start lying on the
    // ground.
    for (int i = 0; i < 100; ++i) coins.push_back(AddCoin(world, {(i % 10) * 1.0f - 5, 0.025f, (i / 10) * 1.0f - 5}, {}));
    auto& physics = world.System<PhysicsWorld>();
    // Lets the coins fall asleep before the timing starts, stopping early once all have and giving
    // up after 600 frames, or 10 simulated seconds.
    for (int f = 0; f < 600 && !std::all_of(coins.begin(), coins.end(), [](Rigidbody* c) { return c->IsSleeping(); }); ++f)
        world.Frame(1.0f / 60);
    // Counted after settling and reported, since a value below 100 means that the timed loop began
    // with some coins still awake.
    int asleep = 0;
    for (Rigidbody* c : coins) asleep += c->IsSleeping();
    // Calls the physics system directly and not a whole World::Frame, as the other side is a bare
    // stepSimulation.
    for (auto _ : state) physics.Physics(world, 1.0f / 60);
    state.counters["asleep"] = asleep;
}
BENCHMARK(BM_StepRestingCoins_Wrapper);

void BM_StepRestingCoins_RawStep(benchmark::State& state) {
    RawWorld raw;
    btRigidBody* ground = raw.AddBody(std::make_unique<btBoxShape>(btVector3(20, 0.5f, 20)), 0, {0, -0.5f, 0}, {});
    (void)ground;
    std::vector<btRigidBody*> coins;
    for (int i = 0; i < 100; ++i)
        coins.push_back(raw.AddBody(std::make_unique<btBoxShape>(Bt(kCoinSize * 0.5f)), kCoinMass,
                                    {(i % 10) * 1.0f - 5, 0.025f, (i / 10) * 1.0f - 5}, {}));
    auto sleeping = [](btRigidBody* b) { return b->getActivationState() == ISLAND_SLEEPING; };
    for (int f = 0; f < 1200 && !std::all_of(coins.begin(), coins.end(), sleeping); ++f)
        raw.world.stepSimulation(1.0f / 60, 8, 1.0f / 60);
    int asleep = static_cast<int>(std::count_if(coins.begin(), coins.end(), sleeping));
    for (auto _ : state) raw.world.stepSimulation(1.0f / 60, 8, 1.0f / 60);
    state.counters["asleep"] = asleep;
}
BENCHMARK(BM_StepRestingCoins_RawStep);

// ---- time to rest: 100 drops from 2 m, fixed seed, random turn and a small sideways push.

struct Drop {
    Quat rotation;
    Vec3 velocity;
};

// Seeded anew on each call, so both rest-time benchmarks, with box or ball, replay the same 100
// drops. The push is at most 1 m/s along x and along z, with no vertical part.
std::vector<Drop> Drops() {
    std::mt19937 rng(12345);
    std::uniform_real_distribution<float> u(-1, 1);
    std::vector<Drop> drops;
    for (int i = 0; i < 100; ++i) drops.push_back({Quat::Euler(u(rng) * 180, u(rng) * 180, u(rng) * 180), {u(rng), 0, u(rng)}});
    return drops;
}

// Works on a copy, so sorting leaves the caller's list alone. The list must not be empty, as
// back() needs an element; with 100 times the median is entry 50, the upper of the two middle
// ones.
void Report(benchmark::State& state, std::vector<float> times) {
    std::sort(times.begin(), times.end());
    state.counters["worst_rest_s"] = times.back();
    state.counters["median_rest_s"] = times[times.size() / 2];
}

// A body that has not fallen asleep by then is recorded with about 60 s, so a worst_rest_s near
// that means it did not settle.
constexpr float kGiveUp = 60;  // simulated seconds

void BM_CoinRestTime_Wrapper(benchmark::State& state) {
    std::vector<float> times;
    for (auto _ : state) {
        times.clear();
        for (const Drop& d : Drops()) {
            World world;
            AddGround(world);
            Rigidbody* coin = AddCoin(world, {0, 2, 0}, d.rotation, state.range(0) == 1);
            coin->velocity(d.velocity);
            float t = 0;
            while (!coin->IsSleeping() && t < kGiveUp) {
                world.Frame(1.0f / 60);
                t += 1.0f / 60;
            }
            times.push_back(t);
        }
    }
    Report(state, times);
}
// Argument 0: coin-sized box; 1: ball of the coin's radius.
BENCHMARK(BM_CoinRestTime_Wrapper)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_CoinRestTime_RawDefaults(benchmark::State& state) {
    std::vector<float> times;
    for (auto _ : state) {
        times.clear();
        // This global is how long a body must stay slow before Bullet lets it sleep. It is put
        // back after the drops, so that benchmarks running later find the value they would have
        // had; leaving the loop body early would skip that.
        btScalar saved = gDeactivationTime;
        gDeactivationTime = 2.0f;  // Bullet's own default; the wrapper changes it for the process
        for (const Drop& d : Drops()) {
            RawWorld raw;
            raw.AddBody(std::make_unique<btBoxShape>(btVector3(20, 0.5f, 20)), 0, {0, -0.5f, 0}, {});
            std::unique_ptr<btCollisionShape> shape;
            if (state.range(0) == 1)
                shape = std::make_unique<btSphereShape>(kBallRadius);
            else
                shape = std::make_unique<btBoxShape>(Bt(kCoinSize * 0.5f));
            btRigidBody* coin = raw.AddBody(std::move(shape), kCoinMass, {0, 2, 0}, d.rotation);
            coin->setLinearVelocity(Bt(d.velocity));
            float t = 0;
            while (coin->getActivationState() != ISLAND_SLEEPING && t < kGiveUp) {
                raw.world.stepSimulation(1.0f / 60, 8, 1.0f / 60);
                t += 1.0f / 60;
            }
            times.push_back(t);
        }
        gDeactivationTime = saved;
    }
    Report(state, times);
}
BENCHMARK(BM_CoinRestTime_RawDefaults)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
