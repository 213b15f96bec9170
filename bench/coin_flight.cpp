// Frames of the coin flight with a full list of images in flight: the moving step must allocate
// nothing (records are advanced in place and removed by swapping with the last).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/content/Content.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/ui/UiTypes.h"
#include "framework/FrameworkTypes.h"
#include "game/progression/CoinPartilces.h"
#include "game/ui/UiTypes.h"

namespace {
std::atomic<long> gAllocations{0};
}

// Counting replacements of the global allocation functions; g++ takes the free() in a replaced
// operator delete for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    ++gAllocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

using Client::Ui::CoinPartilces;

constexpr const char* kScene = R"({"objects": [
  {"name": "CoinFlight", "components": [
     {"type": "CoinPartilces", "_templates": [{"ref": "coinImage"}], "_targetPositions": [{"ref": "target"}],
      "_moveCurve": {"keys": [{"time": 0, "value": 0, "outTangent": 0.4}, {"time": 1, "value": 1, "inTangent": 2.2}]}}],
   "children": [{"id": "coinImage", "name": "CoinImage", "active": false, "components": [
     {"type": "RectTransform", "sizeDelta": [72, 72]}, {"type": "Image"}]}]},
  {"id": "target", "name": "Target", "position": [1000, 1800, 0]}]})";

// Moving 64 images per frame; a new batch starts (untimed) whenever the last one has landed.
void BM_CoinFlightFrame(benchmark::State& state) {
    Tamsel::RegisterFrameworkTypes();
    Engine::RegisterUiTypes();
    Client::RegisterUiTypes();
    Engine::Random::Seed(1);
    Engine::World world;
    for (auto& r : Engine::Content::BuildFromText(kScene, "bench/coins.scene.json")) world.Attach(std::move(r));
    auto* coins = world.Find("CoinFlight")->GetComponent<CoinPartilces>();
    const int images = static_cast<int>(state.range(0));
    long moving = 0, movingFrames = 0;
    for (auto _ : state) {
        if (coins->coinsInFlight() == 0) {
            state.PauseTiming();
            // Stagger over the whole second so that every timed frame moves a full list.
            coins->Play(CoinPartilces::Space::CameraCanvas, {540, 900, 0}, 640, images, 0);
            world.Frame(1.0f / 60);
            state.ResumeTiming();
        }
        long before = gAllocations.load();
        int flying = coins->coinsInFlight();
        world.Frame(1.0f / 60);
        // Landing frames destroy images (the engine's work); the moving frames are what is judged.
        if (coins->coinsInFlight() == flying) {
            moving += gAllocations.load() - before;
            ++movingFrames;
        }
    }
    state.counters["allocs/moving frame"] = movingFrames ? static_cast<double>(moving) / movingFrames : 0;
}
BENCHMARK(BM_CoinFlightFrame)->Arg(8)->Arg(64);

}  // namespace
