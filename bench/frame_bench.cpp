// Whole frames of the real boot screen, headless: the application started as the simulator
// starts it and driven through the HAL's frame cycle into memory frame buffers. A full redraw
// and an animation frame (the arc turning 3 degrees), in single and double buffering.
//
// Counters: "pixels" is what one frame draws; "memset_us" and "memcpy_us" are the median
// times of setting and copying one 240 x 320 RGB565 frame, measured in the same run right
// after the frames; "x_memset" is the frame's time over the memset's, which stays comparable
// on a loaded machine where the absolute times do not.

#include <benchmark/benchmark.h>

#include <support/HeadlessBootScreen.hpp>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

namespace
{
using namespace hmi;
using Clock = std::chrono::steady_clock;

const size_t FRAME_BYTES = 240 * 320 * 2;

double seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

/// Median time in seconds of `op` over a number of runs.
template <class Op> double medianTime(Op op)
{
    std::vector<double> runs;
    for (int i = 0; i < 101; i++)
    {
        const Clock::time_point start = Clock::now();
        op();
        runs.push_back(seconds(Clock::now() - start));
    }
    std::nth_element(runs.begin(), runs.begin() + 50, runs.end());
    return runs[50];
}

/// Sets the floor counters, and the frame's time as a multiple of the memset.
void reportFloor(benchmark::State& state, double secondsPerFrame)
{
    static std::vector<uint16> from(FRAME_BYTES / 2, 0x1234);
    static std::vector<uint16> to(FRAME_BYTES / 2);
    const double memsetTime = medianTime(
        []
        {
            std::memset(to.data(), 0, FRAME_BYTES);
            benchmark::ClobberMemory();
        });
    const double memcpyTime = medianTime(
        []
        {
            std::memcpy(to.data(), from.data(), FRAME_BYTES);
            benchmark::ClobberMemory();
        });
    state.counters["memset_us"] = memsetTime * 1e6;
    state.counters["memcpy_us"] = memcpyTime * 1e6;
    state.counters["x_memset"] = secondsPerFrame / memsetTime;
}

void runFrames(benchmark::State& state, bool doubleBuffered, bool full)
{
    test::HeadlessBootScreen& screen = test::HeadlessBootScreen::instance();
    screen.useDoubleBuffering(doubleBuffered);
    int64_t pixels = 0;
    const Clock::time_point start = Clock::now();
    for (auto _ : state)
    {
        if (full)
        {
            screen.fullRedraw();
        }
        else
        {
            screen.frame();
        }
        pixels += screen.pixelsDrawn();
        benchmark::ClobberMemory();
    }
    const double perFrame = seconds(Clock::now() - start) / static_cast<double>(state.iterations());
    state.counters["pixels"] = static_cast<double>(pixels) / static_cast<double>(state.iterations());
    reportFloor(state, perFrame);
}

void BM_FullRedraw(benchmark::State& state)
{
    runFrames(state, state.range(0) != 0, true);
}
BENCHMARK(BM_FullRedraw)->ArgName("double")->Arg(0)->Arg(1);

void BM_AnimationFrame(benchmark::State& state)
{
    runFrames(state, state.range(0) != 0, false);
}
BENCHMARK(BM_AnimationFrame)->ArgName("double")->Arg(0)->Arg(1);
} // namespace
