#ifndef BENCH_FRAMEFLOOR_HPP
#define BENCH_FRAMEFLOOR_HPP

// The floor a frame benchmark is measured against: the time of a memset and of a memcpy of one
// 240 x 320 RGB565 frame, taken in the same run as the median of 101 runs, reported as counters
// beside the frame's own time (x_memset and x_memcpy are the frame's time in those units).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

namespace hmi
{
namespace bench
{
using Clock = std::chrono::steady_clock;

/// Bytes of one frame of the 240 x 320 RGB565 display.
const size_t FLOOR_FRAME_BYTES = 240 * 320 * 2;

inline double seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

/// Median time in seconds of `op` over 101 runs.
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

/// Sets the floor counters, and the frame's time as multiples of the memset and the memcpy.
inline void reportFloor(benchmark::State& state, double secondsPerFrame)
{
    static std::vector<uint16_t> from(FLOOR_FRAME_BYTES / 2, 0x1234);
    static std::vector<uint16_t> to(FLOOR_FRAME_BYTES / 2);
    const double memsetTime = medianTime(
        []
        {
            std::memset(to.data(), 0, FLOOR_FRAME_BYTES);
            benchmark::ClobberMemory();
        });
    const double memcpyTime = medianTime(
        []
        {
            std::memcpy(to.data(), from.data(), FLOOR_FRAME_BYTES);
            benchmark::ClobberMemory();
        });
    state.counters["memset_us"] = memsetTime * 1e6;
    state.counters["memcpy_us"] = memcpyTime * 1e6;
    state.counters["x_memset"] = secondsPerFrame / memsetTime;
    state.counters["x_memcpy"] = secondsPerFrame / memcpyTime;
}

} // namespace bench
} // namespace hmi

#endif
