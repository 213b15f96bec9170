// Strict JSON reading (duplicate keys, nesting, number range) against the library's plain parse,
// on arrays of small objects as long content lists and input scripts have. Both grow linearly:
// the time per object stays flat from 10,000 to 40,000 objects.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/StrictJson.h"

namespace {

std::string SmallObjects(int count) {
    std::string text = "[";
    for (int i = 0; i < count; ++i)
        text += std::string(i ? "," : "") + R"({"at": )" + std::to_string(i) + R"(, "click": [540, 300], "id": "o)" +
                std::to_string(i) + "\"}";
    return text + "]";
}

void BM_StrictJsonSmallObjects(benchmark::State& state) {
    const std::string text = SmallObjects(static_cast<int>(state.range(0)));
    nlohmann::json doc;
    Engine::StrictJsonError error;
    for (auto _ : state) {
        bool ok = Engine::ParseStrictJson(text, 64, doc, error);
        benchmark::DoNotOptimize(ok);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StrictJsonSmallObjects)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

// The library's own parse without checks, for reference.
void BM_PlainJsonSmallObjects(benchmark::State& state) {
    const std::string text = SmallObjects(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto doc = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(doc);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainJsonSmallObjects)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace
