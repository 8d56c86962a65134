#ifndef TESTS_SUPPORT_DISPLAYRIG_HPP
#define TESTS_SUPPORT_DISPLAYRIG_HPP

// A small display in memory for driver and widget tests: a single RGB565 frame buffer of the
// chosen size behind a test HAL, a recording DMA engine that may run every operation, and a
// scripted touch controller. The display driver and the HAL are type parameters so that a
// fixture can record what the driver is asked to do or count what the HAL does.

#include <support/TestHAL.hpp>

#include <algorithm>
#include <cstdint>

namespace hmi
{
namespace test
{
template <typename Display, typename Hal = TestHAL> class DisplayRig
{
public:
    DisplayRig(uint16 width, uint16 height) : hal(dma, lcd, touch, width, height), rigWidth(width)
    {
        hal.initialize();
        hal.useBuffers(false);
        dma.setAllowed(true);
    }

    /// The frame-buffer pixel at (x, y).
    uint16_t& px(int x, int y) { return hal.buffer0[x + y * rigWidth]; }
    uint16_t px(int x, int y) const { return hal.buffer0[x + y * rigWidth]; }

    /// Sets every frame-buffer pixel to `value`.
    void fill(uint16_t value) { std::fill(hal.buffer0.begin(), hal.buffer0.end(), value); }

    RecordingDMA dma;
    ScriptedTouchController touch;
    Display lcd;
    Hal hal;

private:
    int rigWidth;
};
} // namespace test
} // namespace hmi

#endif // TESTS_SUPPORT_DISPLAYRIG_HPP
