#pragma once
// Two pieces of work timed in turns, each by itself, the ratio taken pair by pair: on a
// machine whose speed wanders, the two of one pair run at one speed. The median of the pairs
// is the figure.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace kvbench {

// Seconds that `work` takes.
template <typename Work> double secondsOf(Work&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One pair in each iteration of `state`, the order turned each time; `measured` and
// `baseline` return the seconds of their timed part.
template <typename Measured, typename Baseline>
void takePairs(benchmark::State& state, Measured&& measured, Baseline&& baseline,
               std::vector<double>& ratios) {
    bool measuredFirst = true;
    for (auto _ : state) {
        double m = 0, b = 0;
        if (measuredFirst) {
            m = measured();
            b = baseline();
        } else {
            b = baseline();
            m = measured();
        }
        measuredFirst = !measuredFirst;
        ratios.push_back(m / b);
    }
}

inline double medianOf(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace kvbench
