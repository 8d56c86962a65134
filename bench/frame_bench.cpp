// Whole frames of the real boot screen, headless: the application started as the simulator
// starts it and driven through the HAL's frame cycle into memory frame buffers. A full redraw
// and an animation frame (the arc turning 3 degrees), in single and double buffering.
//
// Counters: "pixels" is what one frame draws; "memset_us" and "memcpy_us" are the median
// times of setting and copying one 240 x 320 RGB565 frame, measured in the same run right
// after the frames; "x_memset" and "x_memcpy" are the frame's time over theirs, which stay
// comparable on a loaded machine where the absolute times do not.

#include "FrameFloor.hpp"

#include <benchmark/benchmark.h>

#include <support/HeadlessBootScreen.hpp>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

namespace
{
using namespace hmi;
using bench::Clock;
using bench::reportFloor;
using bench::seconds;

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
