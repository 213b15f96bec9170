// Frame-loop dispatch and copying costs of the engine core.
#include <benchmark/benchmark.h>

#include "engine/content/Content.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/World.h"

#include <chrono>
#include <filesystem>
#include <vector>
#include <fstream>

namespace {

// The baseline's call: the same work through one virtual call. Two types implement it, so that the
// compiler cannot turn the call into a direct one.
struct Tickable {
    virtual ~Tickable() = default;
    virtual void Tick() = 0;
};

class Counter : public Engine::Component, public Tickable {
public:
    int value = 0;
    void Reflect(Engine::Reflector& r) override { Engine::Field(r, "value", value); }
    void Tick() override { ++value; }

protected:
    void OnUpdate() override { ++value; }
};

// Defines no per-frame step at all (a marker, a data holder).
class Quiet : public Engine::Component, public Tickable {
public:
    void Tick() override {}
};

// One frame with 10,000 active components that define a per-frame step (and no after-update step).
void BM_FrameDispatch10000Components(benchmark::State& state) {
    Engine::World world;
    for (int i = 0; i < 100; ++i) {
        Engine::SceneObject* parent = world.CreateObject("p");
        for (int j = 0; j < 100; ++j) world.CreateObject("c", parent->transform())->AddComponent<Counter>();
    }
    world.Frame(1.0 / 60);
    for (auto _ : state) world.Frame(1.0 / 60);
    state.counters["components"] = static_cast<double>(world.liveComponentCount());
    state.counters["ns_per_component"] =
        benchmark::Counter(10000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameDispatch10000Components)->Unit(benchmark::kMicrosecond);

// Baseline for the dispatch above: a packed loop of one virtual call over the same 10,000 objects.
void BM_PackedVirtualLoop10000Components(benchmark::State& state) {
    Engine::World world;
    std::vector<Tickable*> packed;
    for (int i = 0; i < 100; ++i) {
        Engine::SceneObject* parent = world.CreateObject("p");
        for (int j = 0; j < 100; ++j) packed.push_back(world.CreateObject("c", parent->transform())->AddComponent<Counter>());
    }
    packed.push_back(world.CreateObject("q")->AddComponent<Quiet>());
    for (auto _ : state) {
        for (Tickable* c : packed) c->Tick();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PackedVirtualLoop10000Components)->Unit(benchmark::kMicrosecond);

// One frame with 10,000 active components that define neither per-frame step: nothing to walk.
void BM_FrameDispatch10000QuietComponents(benchmark::State& state) {
    Engine::World world;
    for (int i = 0; i < 100; ++i) {
        Engine::SceneObject* parent = world.CreateObject("p");
        for (int j = 0; j < 100; ++j) world.CreateObject("c", parent->transform())->AddComponent<Quiet>();
    }
    world.Frame(1.0 / 60);
    world.Frame(1.0 / 60);
    for (auto _ : state) world.Frame(1.0 / 60);
    state.counters["components"] = static_cast<double>(world.liveComponentCount());
}
BENCHMARK(BM_FrameDispatch10000QuietComponents)->Unit(benchmark::kMicrosecond);

// An enemy as the waves bring them: a root that walks, with a body and a head part.
Engine::SceneObject* SpawnEnemy(Engine::World& world) {
    Engine::SceneObject* e = world.CreateObject("enemy");
    e->AddComponent<Counter>();
    e->AddComponent<Quiet>();
    world.CreateObject("body", e->transform())->AddComponent<Quiet>();
    world.CreateObject("head", e->transform())->AddComponent<Counter>();
    return e;
}

// A level's worth of other objects (ground, props, interface) that outlive the wave.
void AddScenery(Engine::World& world) {
    for (int i = 0; i < 1000; ++i) {
        Engine::SceneObject* o = world.CreateObject("prop");
        o->AddComponent<Counter>();
        world.CreateObject("part", o->transform())->AddComponent<Quiet>();
    }
}

// 300 enemies die in one frame: the destroy requests and that frame.
void BM_Wave300DeathsInOneFrame(benchmark::State& state) {
    Engine::World world;
    AddScenery(world);
    std::vector<Engine::SceneObject*> wave;
    for (auto _ : state) {
        state.PauseTiming();
        wave.clear();
        for (int i = 0; i < 300; ++i) wave.push_back(SpawnEnemy(world));
        world.Frame(1.0 / 60);
        state.ResumeTiming();
        for (Engine::SceneObject* e : wave) world.Destroy(e);
        world.Frame(1.0 / 60);
    }
}
BENCHMARK(BM_Wave300DeathsInOneFrame)->Unit(benchmark::kMicrosecond);

// Baseline for the wave: the same 300 deaths one per frame, over 300 frames, less 300 frames where
// nobody dies (the frames' own work is not the deaths' cost).
void BM_300SingleDeathsOverFrames(benchmark::State& state) {
    Engine::World world;
    AddScenery(world);
    std::vector<Engine::SceneObject*> wave;
    double idleSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        wave.clear();
        for (int i = 0; i < 300; ++i) wave.push_back(SpawnEnemy(world));
        world.Frame(1.0 / 60);
        // The same frames without deaths, as the population shrinks, to take out.
        auto idleStart = std::chrono::steady_clock::now();
        for (int i = 0; i < 300; ++i) world.Frame(1.0 / 60);
        idleSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - idleStart).count();
        state.ResumeTiming();
        for (Engine::SceneObject* e : wave) {
            world.Destroy(e);
            world.Frame(1.0 / 60);
        }
    }
    state.counters["idle_frames_us"] = benchmark::Counter(idleSeconds * 1e6 / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_300SingleDeathsOverFrames)->Unit(benchmark::kMicrosecond);

std::string TwentyObjectTemplate() {
    std::string kids;
    for (int i = 0; i < 19; ++i)
        kids += std::string(i ? "," : "") + R"({"name": "part)" + std::to_string(i) +
                R"(", "position": [1, 2, 3], "components": [{"type": "BenchCounter", "value": 7}]})";
    return R"({"objects": [{"name": "root", "components": [{"type": "BenchCounter"}], "children": [)" + kids + "]}]}";
}

// Instantiate of a 20-object template (built, placed and created), destroyed again each round.
void BM_Instantiate20ObjectTemplate(benchmark::State& state) {
    Engine::TypeRegistry::Instance().AddComponent<Counter>("BenchCounter");
    auto dir = std::filesystem::temp_directory_path() / "sk-bench-core";
    std::filesystem::create_directories(dir / "templates");
    { std::ofstream(dir / "templates/twenty.json") << TwentyObjectTemplate(); }
    Engine::Content::SetRoot(dir);
    Engine::World world;
    Engine::TemplateRef t(Engine::Content::LoadTemplate("templates/twenty.json"));
    for (auto _ : state) {
        Engine::SceneObject* o = Engine::Instantiate(t, {0, 0, 0}, Engine::Quat::identity());
        benchmark::DoNotOptimize(o);
        state.PauseTiming();
        world.Destroy(o);
        world.Frame(1.0 / 60);
        state.ResumeTiming();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Instantiate20ObjectTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace
