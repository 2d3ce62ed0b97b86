// The memory-bandwidth floor of a frame: one fill of the whole 480x800 frame, the least a drawn
// frame can cost. Drawn-frame benchmarks report their time as a multiple of it ("x_floor"),
// measured in the same run since the machine is shared and noisy.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

namespace bench {

constexpr int kFrameWidth = 480, kFrameHeight = 800;

inline void fillFrame(std::vector<uint32_t>& frame, uint32_t colour) {
    std::fill(frame.begin(), frame.end(), colour);
    benchmark::DoNotOptimize(frame.data());
    benchmark::ClobberMemory();
}

// Median seconds of one fill over a burst of fills.
inline double floorSeconds() {
    std::vector<uint32_t> frame(static_cast<size_t>(kFrameWidth) * kFrameHeight);
    std::vector<double> times;
    for (int i = 0; i < 201; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        fillFrame(frame, 0xff000000u | static_cast<uint32_t>(i));
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    std::nth_element(times.begin(), times.begin() + 100, times.end());
    return times[100];
}

// Runs `frame` as the benchmark's body and reports its mean time over the floor's.
template <class F>
void runFrames(benchmark::State& state, F frame) {
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) frame();
    const double perFrame = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() /
                            static_cast<double>(state.iterations());
    state.counters["x_floor"] = perFrame / floorSeconds();
    state.counters["budget_ms"] = 1000.0 / 55;
}

}  // namespace bench
