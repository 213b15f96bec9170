// Key-value store: cached reads, durable flushes, and opening (with its integrity check).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "app/StateDump.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/JsonSerializer.h"
#include "engine/store/KeyValueStore.h"

namespace {

// The process id in the name gives two benchmark runs going at once a folder each, so neither
// wipes or opens the other's store.
std::filesystem::path BenchFolder() {
    return std::filesystem::temp_directory_path() / ("spellkeep-bench-store-" + std::to_string(getpid()));
}

// Clears the folder at both ends: on entry for leftovers of a run that ended before its
// destructor, on exit to leave nothing behind. The benchmarks declare it before the store, so the
// store is destroyed first and its files are removed only afterwards.
struct Folder {
    std::filesystem::path path = BenchFolder();
    Folder() { std::filesystem::remove_all(path); }
    ~Folder() { std::filesystem::remove_all(path); }
};

void BM_GetInt(benchmark::State& state) {
    Folder folder;
    auto store = Engine::KeyValueStore::Open(folder.path);
    for (int i = 0; i < 100; ++i) store->SetInt("key" + std::to_string(i), i);
    for (auto _ : state) benchmark::DoNotOptimize(store->GetInt("key42"));
}
BENCHMARK(BM_GetInt);

// What the game pays when it loses focus: a durable commit of `range(0)` changed keys.
void BM_SetAndFlush(benchmark::State& state) {
    Folder folder;
    auto store = Engine::KeyValueStore::Open(folder.path);
    int n = 0;
    for (auto _ : state) {
        // Counting n on across passes gives a key a new value each time. With 100 keys the first
        // pass writes 1 to 100 and the second 101 to 200, so a flush never finds just the values
        // of the pass before.
        for (int i = 0; i < state.range(0); ++i) store->SetInt("key" + std::to_string(i), ++n);
        if (!store->Flush()) state.SkipWithError("flush failed");
    }
}
BENCHMARK(BM_SetAndFlush)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_Open(benchmark::State& state) {
    Folder folder;
    {
        // The inner block destroys this store before timing starts, so the timed opens read what
        // was flushed and don't compete with a store still open here.
        auto store = Engine::KeyValueStore::Open(folder.path);
        for (int i = 0; i < state.range(0); ++i) store->SetString("key" + std::to_string(i), std::string(64, 'v'));
        store->Flush();
    }
    // The opened store is a temporary that dies at the end of the statement, so each measured pass
    // includes closing it too.
    for (auto _ : state) benchmark::DoNotOptimize(Engine::KeyValueStore::Open(folder.path));
}
BENCHMARK(BM_Open)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);

// --dump-state with a store of `range(0)` keys: the dump should grow with the keys, not their square.
void BM_StateDumpOfStore(benchmark::State& state) {
    Folder folder;
    auto store = Engine::KeyValueStore::Open(folder.path);
    for (int i = 0; i < state.range(0); ++i) store->SetInt("key" + std::to_string(i), i);
    // StateDumpJson is given only the world, so the store is handed over through this process-wide
    // pointer. It doesn't own the store and must be reset before `store` goes out of scope.
    Engine::KeyValueStore::SetCurrent(store.get());
    Engine::World world;
    for (auto _ : state) benchmark::DoNotOptimize(Spellkeep::StateDumpJson(world));
    Engine::KeyValueStore::SetCurrent(nullptr);
    // Gives Complexity() the N of each run for its fit. From 10,000 to 100,000 keys, linear growth
    // means about ten times the time, quadratic about a hundred.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_StateDumpOfStore)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

struct LevelSave {
    int _levelIndex = 3;
    void Reflect(Engine::Reflector& r) { Engine::Field(r, "_levelIndex", _levelIndex); }
};

void BM_SerializerRoundTrip(benchmark::State& state) {
    LevelSave save;
    for (auto _ : state) {
        std::string text = Engine::JsonSerializer::ToJson(save);
        benchmark::DoNotOptimize(Engine::JsonSerializer::FromJson(text, save));
    }
}
BENCHMARK(BM_SerializerRoundTrip);

}  // namespace
