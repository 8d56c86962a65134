#ifndef BENCH_BENCHDISPLAY_HPP
#define BENCH_BENCHDISPLAY_HPP

// The 240 x 320 RGB565 display in memory, for benchmarks: the test HAL over one frame buffer
// behind the 16-bit driver, with DMA transfers allowed so that drawing never waits.

#include <hmi/hal/NoDMA.hpp>
#include <platform/driver/lcd/LCD16bpp.hpp>
#include <support/TestHAL.hpp>

namespace hmi
{
namespace bench
{
struct BenchDisplay
{
    BenchDisplay() : hal(dma, lcd, touch, 240, 320)
    {
        hal.initialize();
        hal.useBuffers(false);
        dma.setAllowed(true);
    }
    NoDMA dma;
    LCD16bpp lcd;
    test::ScriptedTouchController touch;
    test::TestHAL hal;
};

/// The one display of a benchmark program, built on first use.
inline BenchDisplay& benchDisplay()
{
    static BenchDisplay d;
    return d;
}
} // namespace bench
} // namespace hmi

#endif
