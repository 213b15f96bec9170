// Frame-loop dispatch and copying costs of the engine core.
#include <benchmark/benchmark.h>

#include "engine/content/Content.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/World.h"

#include <filesystem>
#include <fstream>

namespace {

class Counter : public Engine::Component {
public:
    int value = 0;
    void Reflect(Engine::Reflector& r) override { Engine::Field(r, "value", value); }

protected:
    void OnUpdate() override { ++value; }
};

// One frame with 10,000 active components, each with a per-frame and an after-update step.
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
