/*
 * Measures what raising one event through the messenger costs with 1, 10 and 100 subscribed
 * handlers.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "alloc_counter.h"
#include "toolkit/event_system/messenger.h"

namespace {

struct IBenchEvent {
    virtual ~IBenchEvent() = default;
};
struct TickEvent : IBenchEvent {
    int value = 1;
};

class BenchMessenger : public Tarnel::EventSystem::Messenger<IBenchEvent> {};

struct Listener {
    int sum = 0;
    void OnTick(const TickEvent& event) { sum += event.value; }
};

// One RaiseEvent to `state.range(0)` member-function handlers.
void BM_RaiseEvent(benchmark::State& state) {
    const auto handlerCount = static_cast<std::size_t>(state.range(0));
    BenchMessenger messenger;
    // Sized once up front, so the addresses handed to Subscribe stay valid.
    std::vector<Listener> listeners(handlerCount);
    // Kept for the whole timed loop. Declared after the messenger and the listeners, the
    // subscriptions are destroyed before both.
    std::vector<Tarnel::EventSystem::EventSubscription> subscriptions;
    for (Listener& listener : listeners) {
        subscriptions.push_back(messenger.Subscribe(&listener, &Listener::OnTick));
    }
    const TickEvent event;

    Bench::AllocationsPerOp allocations(state);
    for (auto _ : state) {
        messenger.RaiseEvent(event);
        benchmark::ClobberMemory();
    }
    allocations.Report();
    benchmark::DoNotOptimize(listeners.front().sum);
    // Counts handler calls, not raises: ten iterations with 100 handlers report 1000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RaiseEvent)->Arg(1)->Arg(10)->Arg(100);

}  // namespace
