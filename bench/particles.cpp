// Particle simulation cost: one effect holding 10,000 live particles, stepped at 60 frames a second.
#include <benchmark/benchmark.h>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/fx/FxTypes.h"
#include "engine/fx/FxWorld.h"
#include "engine/fx/ParticleEffect.h"

using namespace Engine;

namespace {

constexpr int kParticles = 10000;
constexpr float kFrame = 1.0f / 60;

ParticleEffect* MakeEffect(World& world, bool steadyState) {
    auto object = std::make_unique<SceneObject>("Fx");
    auto* fx = object->AddComponent<ParticleEffect>();
    fx->maxParticles(kParticles);
    fx->gravityModifier(1);
    fx->colorOverLifetime({{{0, {1, 1, 1, 1}}, {0.5f, {1, 0.5f, 0, 1}}, {1, {1, 0, 0, 0}}}});
    fx->simulationSpace(ParticleSimulationSpace::World);
    if (steadyState) {
        // As many die each step as are born: the buffer stays full and churns.
        fx->startLifetime(1);
        fx->rateOverTime(static_cast<float>(kParticles));
    } else {
        fx->startLifetime(1e6f);
        fx->rateOverTime(0);
        fx->bursts({{0, kParticles}});
    }
    world.Attach(std::move(object));
    for (int i = 0; i < 120; ++i) world.Frame(kFrame);
    return fx;
}

void Report(benchmark::State& state, int particles) {
    state.counters["particles"] = particles;
    // Seconds of one step per live particle (shown with an SI prefix, e.g. "5n" for 5 ns).
    state.counters["per_particle"] =
        benchmark::Counter(particles, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Moving, ageing and colouring live particles; nothing is born or dies.
void BM_SimulateLiveParticles(benchmark::State& state) {
    RegisterFxTypes();
    Random::Seed(1);
    World world;
    ParticleEffect* fx = MakeEffect(world, false);
    FxWorld& fxWorld = world.System<FxWorld>();
    for (auto _ : state) {
        fxWorld.Animate(world, kFrame);
        benchmark::DoNotOptimize(fx->positions().data());
    }
    Report(state, fx->particleCount());
}
BENCHMARK(BM_SimulateLiveParticles);

// Steady state: about 1/60 of the particles die and are replaced by emission every step.
void BM_SimulateSteadyEmission(benchmark::State& state) {
    RegisterFxTypes();
    Random::Seed(1);
    World world;
    ParticleEffect* fx = MakeEffect(world, true);
    FxWorld& fxWorld = world.System<FxWorld>();
    for (auto _ : state) {
        fxWorld.Animate(world, kFrame);
        benchmark::DoNotOptimize(fx->positions().data());
    }
    Report(state, fx->particleCount());
}
BENCHMARK(BM_SimulateSteadyEmission);

}  // namespace
