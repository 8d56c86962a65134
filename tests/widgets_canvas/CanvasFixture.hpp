#ifndef TESTS_WIDGETS_CANVAS_CANVASFIXTURE_HPP
#define TESTS_WIDGETS_CANVAS_CANVASFIXTURE_HPP

// The display of the boot screen in memory: a 240 x 320 RGB565 frame buffer behind the 16-bit
// driver (whose reported format a test may change), a HAL that counts frame-buffer locks, and a
// registered cell buffer of a chosen size.

#include <support/DeathText.hpp>
#include <gtest/gtest.h>

#include <hmi/canvas_widget_renderer/CanvasWidgetRenderer.hpp>
#include <platform/driver/lcd/LCD16bpp.hpp>
#include <support/TestHAL.hpp>

#include <string>
#include <vector>

namespace hmi
{
namespace test
{
/// The 16-bit driver, reporting another frame-buffer format (and stride) when asked.
class FormatLCD : public LCD16bpp
{
public:
    virtual Bitmap::BitmapFormat framebufferFormat() const { return format; }
    virtual uint16_t framebufferStride() const { return stride ? stride : LCD16bpp::framebufferStride(); }

    Bitmap::BitmapFormat format = Bitmap::RGB565;
    uint16_t stride = 0;
};

/// The test HAL counts its frame-buffer locks itself.
typedef TestHAL LockCountingHAL;

class CanvasFixture : public ::testing::Test
{
protected:
    static const int W = 240;
    static const int H = 320;

    explicit CanvasFixture(unsigned cellBufferBytes = 3600)
        : hal(dma, lcd, touch, W, H), cells(cellBufferBytes / 8 + 1)
    {
        hal.initialize();
        hal.useBuffers(false);
        dma.setAllowed(true);
        setCellBuffer(cellBufferBytes);
    }
    ~CanvasFixture() { CanvasWidgetRenderer::resetBuffer(); }

    void setCellBuffer(unsigned bytes)
    {
        cells.assign(bytes / 8 + 1, 0);
        CanvasWidgetRenderer::setupBuffer(reinterpret_cast<uint8_t*>(cells.data()), bytes);
    }

    uint16& px(int x, int y) { return hal.buffer0[x + y * W]; }

    RecordingDMA dma;
    ScriptedTouchController touch;
    FormatLCD lcd;
    LockCountingHAL hal;
    std::vector<uint64_t> cells;
};

} // namespace test
} // namespace hmi

#endif
