// The memory floor of a drawn frame: the frame's draw list (Renderer::setDrawLog: the clear and
// each draw, as the pixels it covers) replayed as plain memory traffic, a memset for each fill and
// a memcpy for each image, row by row. Drawn-frame benchmarks report their time as a multiple of it ("x_floor"), measured in
// the same run since the machine is shared and noisy.
#pragma once

#include "Renderer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

namespace bench {

using Draws = std::vector<engine::Renderer::Drawn>;

// The draws of one call of `frame` on `renderer`.
template <class F>
Draws record(engine::Renderer& renderer, F frame) {
    Draws draws;
    renderer.setDrawLog(&draws);
    frame();
    renderer.setDrawLog(nullptr);
    return draws;
}

// A frame-sized destination and source for the replay.
class Traffic {
public:
    explicit Traffic(const engine::Renderer& renderer)
        : m_width(renderer.width()),
          m_size(static_cast<size_t>(renderer.width()) * static_cast<size_t>(renderer.height())),
          m_frame(m_size, 0u),
          m_source(m_size, 0xff808080u) {}

    void replay(const Draws& draws) {
        for (const engine::Renderer::Drawn& w : draws) {
            const size_t bytes = static_cast<size_t>(w.x1 - w.x0) * sizeof(uint32_t);
            for (int y = w.y0; y < w.y1; ++y) {
                const size_t at = static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(w.x0);
                if (w.fill)
                    std::memset(m_frame.data() + at, w.opacity, bytes);
                else
                    std::memcpy(m_frame.data() + at, m_source.data() + at, bytes);
            }
        }
        benchmark::DoNotOptimize(m_frame.data());
        benchmark::ClobberMemory();
    }

    // Median seconds of one replay over a burst of replays.
    double seconds(const Draws& draws) {
        std::vector<double> times;
        for (int i = 0; i < 201; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            replay(draws);
            times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        }
        std::nth_element(times.begin(), times.begin() + 100, times.end());
        return times[100];
    }

private:
    int m_width;
    size_t m_size;
    std::vector<uint32_t> m_frame;
    std::vector<uint32_t> m_source;
};

// What one frame draws: rects, megapixels, and the rects drawn faded.
inline void countDraws(benchmark::State& state, const Draws& draws) {
    double pixels = 0, faded = 0;
    for (const engine::Renderer::Drawn& w : draws) {
        pixels += static_cast<double>(w.x1 - w.x0) * static_cast<double>(w.y1 - w.y0);
        faded += !w.fill && w.opacity < 255 ? 1 : 0;
    }
    state.counters["draws"] = static_cast<double>(draws.size());
    state.counters["Mpx"] = pixels / 1e6;
    state.counters["faded"] = faded;
}

// Runs `frame` as the benchmark's body and reports its mean time over the replay of the draws
// of one such frame.
template <class F>
void runFrames(benchmark::State& state, engine::Renderer& renderer, F frame) {
    const Draws draws = record(renderer, frame);
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) frame();
    const double perFrame = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() /
                            static_cast<double>(state.iterations());
    Traffic traffic(renderer);
    state.counters["x_floor"] = perFrame / traffic.seconds(draws);
    state.counters["budget_ms"] = 1000.0 / 55;
}

// The floor itself as a benchmark's body: the replay of the draws of one call of `frame`.
template <class F>
void runFloor(benchmark::State& state, engine::Renderer& renderer, F frame) {
    frame();
    const Draws draws = record(renderer, frame);
    Traffic traffic(renderer);
    for (auto _ : state) traffic.replay(draws);
    countDraws(state, draws);
}

}  // namespace bench
