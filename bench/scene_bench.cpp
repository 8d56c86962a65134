// The scenes of Scenes.hpp as frame benchmarks, timed: each frame through the HAL's frame
// cycle, with the time of a memset and a memcpy of one 240 x 320 RGB565 frame measured in the
// same run right after the frames ("memset_us", "memcpy_us") and the frame's time as a
// multiple of each ("x_memset", "x_memcpy"), which stay comparable on a loaded machine.
// "video_jpeg" is libjpeg alone decoding the film's frames with the decoder's settings.

#include "Scenes.hpp"

#include "FrameFloor.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{
using namespace hmi;
using bench::Clock;
using bench::reportFloor;
using bench::seconds;

/// A scene, set up when it is first asked for. Scenes live to the end of the program: the one
/// shown last is the application's current screen.
bench::Scene& scene(const char* name)
{
    static std::map<std::string, bench::Scene*> scenes;
    bench::Scene*& s = scenes[name];
    if (s == nullptr)
    {
        s = new bench::Scene();
        s->start(name);
    }
    return *s;
}

void BM_Scene(benchmark::State& state, const char* name)
{
    bench::Scene& s = scene(name);
    int64_t pixels = 0;
    const Clock::time_point start = Clock::now();
    for (auto _ : state)
    {
        s.frame();
        pixels += s.pixelsDrawn();
        benchmark::ClobberMemory();
    }
    const double perFrame = seconds(Clock::now() - start) / static_cast<double>(state.iterations());
    state.counters["pixels"] = static_cast<double>(pixels) / static_cast<double>(state.iterations());
    reportFloor(state, perFrame);
}
BENCHMARK_CAPTURE(BM_Scene, text, "text");
BENCHMARK_CAPTURE(BM_Scene, image_bilinear, "image_bilinear");
BENCHMARK_CAPTURE(BM_Scene, image_nearest, "image_nearest");
BENCHMARK_CAPTURE(BM_Scene, opaque_image, "opaque_image");
BENCHMARK_CAPTURE(BM_Scene, video, "video");

void BM_VideoJpeg(benchmark::State& state)
{
    size_t frame = 0;
    const Clock::time_point start = Clock::now();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(bench::decodeReferenceJpeg(frame++));
    }
    reportFloor(state, seconds(Clock::now() - start) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_VideoJpeg)->Name("BM_Scene/video_jpeg");
} // namespace
