// Allocations per frame of a real battle, the built-in player left out: a scripted player defends
// the door of level 2 and of level 10 for 40 s from the battle's second second. Every operator new
// of this program is counted. Reported per frame: median, 90th percentile, mean, max, and the
// share of frames that allocate at all (spawns, deaths and new labels may).
// g++ 12 sees the replaced operator new inlined into the benchmark's registration and takes its
// matching operator delete (free of what malloc gave) for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "tests/support/HeadlessBattle.h"
#include "tests/support/CountingNew.h"


namespace {

void BM_BattleAllocationsPerFrame(benchmark::State& state) {
    const char* scene = state.range(0) == 2 ? "level02" : "level10";
    const double start = 1.5, seconds = 40;
    std::vector<std::uint64_t> counts;
    for (auto _ : state) {
        // The same battle each iteration: a fixed amount of work whatever the iteration count.
        HeadlessBattle battle(scene, HeadlessBattle::DefendingPlayer(start + seconds), "bench-allocations");
        if (!battle.RunUntil(start)) {
            state.SkipWithError("the battle did not start");
            return;
        }
        for (int guard = 0; battle.world().time() < start + seconds && guard < 60 * 600; ++guard) {
            const std::uint64_t before = CountingNew::allocations.load();
            battle.Frame();
            counts.push_back(CountingNew::allocations.load() - before);
        }
    }
    if (counts.empty()) return;
    std::vector<std::uint64_t> sorted = counts;
    std::sort(sorted.begin(), sorted.end());
    double total = 0;
    for (auto n : counts) total += static_cast<double>(n);
    state.counters["median"] = static_cast<double>(sorted[sorted.size() / 2]);
    state.counters["p90"] = static_cast<double>(sorted[sorted.size() * 9 / 10]);
    state.counters["mean"] = total / static_cast<double>(counts.size());
    state.counters["max"] = static_cast<double>(sorted.back());
    state.counters["allocatingShare"] =
        static_cast<double>(std::count_if(counts.begin(), counts.end(), [](std::uint64_t n) { return n > 0; })) /
        static_cast<double>(counts.size());
}
BENCHMARK(BM_BattleAllocationsPerFrame)->Arg(2)->Arg(10)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
