// Timing helpers of the window benchmarks: the best of a few runs and a line per figure.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace tc::bench {

using Clock = std::chrono::steady_clock;

inline double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

inline void report(const char* what, double ms, double budget) {
    std::printf("%-44s %8.1f ms  (budget %.0f ms)%s\n", what, ms, budget, ms <= budget ? "" : "  OVER");
}

// The best of a few runs: the machine is shared, the best run shows the code's cost.
template <typename Work>
double best(int runs, Work work) {
    double fastest = 1e30;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        work();
        fastest = std::min(fastest, millisecondsSince(start));
    }
    return fastest;
}

}  // namespace tc::bench
