#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

namespace Bench {

// Number of global operator new calls since the process started (the bench binary replaces it).
std::uint64_t AllocationCount();

// Counts allocations over the lifetime of a benchmark's timing loop and reports them per iteration:
//   for (auto _ : state) { ... }  →  AllocationsPerOp counter(state); before the loop, Report() after.
class AllocationsPerOp {
public:
    explicit AllocationsPerOp(benchmark::State& state) : _state(state), _start(AllocationCount()) {}
    void Report() {
        auto total = static_cast<double>(AllocationCount() - _start);
        _state.counters["allocs_per_op"] =
            benchmark::Counter(total / static_cast<double>(_state.iterations() > 0 ? _state.iterations() : 1));
    }

private:
    benchmark::State& _state;
    std::uint64_t _start;
};

}  // namespace Bench
