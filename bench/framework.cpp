// Cost of the framework's hot paths.
#include <benchmark/benchmark.h>

#include <vector>

#include "framework/OrderableEvent.h"

namespace {

using Tamsel::CustomEvent::EventOptions;
using Tamsel::CustomEvent::OrderableEvent;

struct Hit {
    int damage = 0;
};

struct Handler {
    int received = 0;
    void On(Hit& hit, EventOptions&) { received += hit.damage; }
};

// One dispatch reaching 100 handlers spread over a few orders, as a busy external event would.
void BM_OrderableEventDispatch100(benchmark::State& state) {
    OrderableEvent<Hit> event;
    std::vector<Handler> handlers(100);
    for (std::size_t i = 0; i < handlers.size(); ++i)
        event.Add(OrderableEvent<Hit>::Action::Make(&handlers[i], &Handler::On), 100 + static_cast<int>(i % 4));
    Hit hit{1};
    for (auto _ : state) {
        event.InvokeRef(hit);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(handlers.data());
}
BENCHMARK(BM_OrderableEventDispatch100);

}  // namespace
