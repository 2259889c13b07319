/*
 * Measures what changing a reactive value costs, first with direct subscribers, then through a
 * combining and filtering chain. Subscribers add what reaches them to a sum that the loop hands to
 * DoNotOptimize.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "alloc_counter.h"
#include "platform/reactive/operators.h"
#include "platform/reactive/reactive_property.h"

namespace {

// Setting an observable value that changes every time, with state.range(0) subscribers listening.
void BM_ReactivePropertySetAndNotify(benchmark::State& state) {
    Platform::ReactiveProperty<int> property(0);
    long long sum = 0;
    // Declared after the property and the sum, so the subscriptions are gone before what their
    // lambdas refer to.
    std::vector<Platform::Subscription> subscriptions;
    for (long long i = 0; i < state.range(0); ++i) {
        subscriptions.push_back(property.Subscribe([&sum](const int& value) { sum += value; }));
    }
    int next = 0;
    Bench::AllocationsPerOp allocations(state);
    for (auto _ : state) {
        // Counts up from 1, so no value equals the one before it, the initial 0 included.
        property.SetValue(++next);
        benchmark::DoNotOptimize(sum);
    }
    allocations.Report();
}
BENCHMARK(BM_ReactivePropertySetAndNotify)->Arg(1)->Arg(10);

// A change travelling through a filter and a combination, as the views' derived streams do.
void BM_DerivedStreamNotify(benchmark::State& state) {
    Platform::ReactiveProperty<int> left(0);
    Platform::ReactiveProperty<int> right(1);
    // With right fixed at 1, only odd left values pass: 1 gives 2 and is delivered, 2 gives 3 and
    // is dropped. Half of the iterations therefore end at the filter.
    auto derived = Platform::Where(Platform::CombineLatest(left, right, [](int a, int b) { return a + b; }),
                                   [](int value) { return value % 2 == 0; });
    long long sum = 0;
    auto subscription = derived.Subscribe([&sum](const int& value) { sum += value; });
    int next = 0;
    Bench::AllocationsPerOp allocations(state);
    for (auto _ : state) {
        left.SetValue(++next);
        benchmark::DoNotOptimize(sum);
    }
    allocations.Report();
}
BENCHMARK(BM_DerivedStreamNotify);

}  // namespace
