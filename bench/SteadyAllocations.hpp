#pragma once
// Steady running must allocate nothing. A benchmark that does is marked failed, and since a
// failed benchmark prints no counters, the failure carries them: how much was allocated and every
// figure measured.

#include <benchmark/benchmark.h>

#include <sstream>

namespace bench {

inline void failOnSteadyAllocations(benchmark::State& state, double heap, double pool) {
    if (heap <= 0.0 && pool <= 0.0) return;
    std::ostringstream why;
    why << "heap allocations in steady running (" << heap << " from the heap, " << pool << " pool growths):";
    for (const auto& [name, counter] : state.counters)
        why << ' ' << name << '=' << counter.value;
    state.SkipWithError(why.str().c_str());
}

} // namespace bench
