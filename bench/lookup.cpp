// Component lookups by the type test's table against dynamic_cast over the same components, and
// activeInHierarchy on a 100,000-deep chain (kept on each object) against the walk to the root it
// replaced, in one run.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/World.h"

namespace {

class IWanted {
public:
    virtual ~IWanted() = default;
};
template <int N>
class Filler : public Engine::Component {};
class Wanted : public Engine::Component, public IWanted {};

// An object as an enemy is: a score of components, the one asked for last.
Engine::SceneObject* Enemy(Engine::World& world) {
    Engine::SceneObject* o = world.CreateObject("Enemy");
    o->AddComponent<Filler<0>>();
    o->AddComponent<Filler<1>>();
    o->AddComponent<Filler<2>>();
    o->AddComponent<Filler<3>>();
    o->AddComponent<Filler<4>>();
    for (int i = 0; i < 3; ++i) {
        o->AddComponent<Filler<5>>();
        o->AddComponent<Filler<6>>();
        o->AddComponent<Filler<7>>();
        o->AddComponent<Filler<8>>();
        o->AddComponent<Filler<9>>();
    }
    o->AddComponent<Wanted>();
    return o;
}

void BM_GetComponentByInterfaceOf21(benchmark::State& state) {
    Engine::World world;
    Engine::SceneObject* o = Enemy(world);
    for (auto _ : state) benchmark::DoNotOptimize(o->GetComponent<IWanted>());
}
BENCHMARK(BM_GetComponentByInterfaceOf21);

void BM_DynamicCastByInterfaceOf21(benchmark::State& state) {
    Engine::World world;
    Engine::SceneObject* o = Enemy(world);
    for (auto _ : state) {
        IWanted* found = nullptr;
        for (auto& c : o->components())
            if ((found = dynamic_cast<IWanted*>(c.get()))) break;
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_DynamicCastByInterfaceOf21);

constexpr int kDepth = 100000;

// A chain built, every object in it asked whether it is active, and its root switched off and on.
template <class Ask>
void Chain(benchmark::State& state, Ask ask) {
    for (auto _ : state) {
        Engine::World world;
        std::vector<Engine::SceneObject*> chain{world.CreateObject("0")};
        for (int i = 1; i < kDepth; ++i) chain.push_back(world.CreateObject("link", chain.back()->transform()));
        int active = 0;
        for (auto* o : chain) active += ask(o);
        chain.front()->SetActive(false);
        active += ask(chain.back());
        chain.front()->SetActive(true);
        benchmark::DoNotOptimize(active);
        state.PauseTiming();  // the teardown of the world is not the probe's
        world.Destroy(chain.front());
        world.Frame(1.0 / 60);
        state.ResumeTiming();
    }
}

void BM_ActiveInHierarchyOn100000DeepChain(benchmark::State& state) {
    Chain(state, [](const Engine::SceneObject* o) { return o->activeInHierarchy(); });
}
BENCHMARK(BM_ActiveInHierarchyOn100000DeepChain)->Unit(benchmark::kMillisecond);

// What activeInHierarchy did before: a walk to the root at every call (SetActive still walks the
// subtree once, as both do).
void BM_WalkToTheRootOn100000DeepChain(benchmark::State& state) {
    Chain(state, [](const Engine::SceneObject* o) {
        for (; o; o = o->parent())
            if (!o->activeSelf()) return false;
        return true;
    });
}
BENCHMARK(BM_WalkToTheRootOn100000DeepChain)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
