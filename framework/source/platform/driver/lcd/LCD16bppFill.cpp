// The 16-bit driver's fills. Opaque fills store the native colour with wide stores, whole lines
// at once where the rectangle spans the buffer's width; fills with alpha blend the colour onto
// the destination widened by replication, through per-channel tables for larger areas.

#include <platform/driver/lcd/LCD16bpp.hpp>

#include "LCD16bppBlit.hpp"

#include <hmi/Color.hpp>
#include <hmi/hal/Assert.hpp>
#include <hmi/lcd/Pixel.hpp>

#include <cstring>

namespace hmi
{
using blit::hasCap;
using pixel::blendChannel;
using pixel::blendOntoReplicated;

namespace
{
#if HMI_PIXEL_VECTORS
const int16 MEMSET_LINE = 32; // pixels: from here a line of two equal bytes goes to memset
#endif
} // namespace

void LCD16bpp::fillRect(const Rect& rect, colortype color, uint8_t alpha)
{
    if (alpha == 0 || rect.isEmpty())
    {
        return;
    }
    // Never write outside the display.
    Rect r =
        rect & Rect(0, 0, static_cast<int16>(HAL::DISPLAY_WIDTH), static_cast<int16>(HAL::DISPLAY_HEIGHT));
    if (r.isEmpty())
    {
        return;
    }
    DisplayTransformation::transformDisplayToFrameBuffer(r);
    HAL* const hal = HAL::getInstance();
    const uint32_t caps = hal->getBlitCaps();
    if ((alpha < 255 && hasCap(caps, BLIT_OP_FILL_WITH_ALPHA)) ||
        (alpha == 255 && hasCap(caps, BLIT_OP_FILL)))
    {
        hal->blitFill(color, r.x, r.y, r.width, r.height, alpha, false);
        return;
    }
    uint16_t* const frameBuffer = hal->lockFrameBuffer();
    fillBuffer(reinterpret_cast<uint8_t*>(frameBuffer), HAL::FRAME_BUFFER_WIDTH, r, color, alpha);
    hal->unlockFrameBuffer();
}

void LCD16bpp::fillBuffer(uint8_t* const destination, uint16_t pixelStride, const Rect& rect,
                          const colortype color, const uint8_t alpha)
{
    if (alpha == 0 || rect.isEmpty())
    {
        return;
    }
    uint16_t* p =
        reinterpret_cast<uint16_t*>(destination) + rect.x + static_cast<int32>(rect.y) * pixelStride;
    const int16 height = rect.height;
    const int16 width = rect.width;

    if (alpha < 255)
    {
        const uint8_t r = Color::getRed(color);
        const uint8_t g = Color::getGreen(color);
        const uint8_t b = Color::getBlue(color);
        // The result depends on the destination only through its 5-, 6- and 5-bit channels, so
        // for larger areas every possible channel result is computed once (128 blends) and the
        // pixels are looked up.
        if (rect.area() >= 128)
        {
            uint16_t redOf[32], greenOf[64], blueOf[32];
            for (uint16_t v = 0; v < 32; v++)
            {
                const uint16_t c = static_cast<uint16_t>(v << 11 | v);
                redOf[v] = getNativeColorFromRGB(blendChannel(r, Color::getRedFromRGB565(c), alpha), 0, 0);
                blueOf[v] = getNativeColorFromRGB(0, 0, blendChannel(b, Color::getBlueFromRGB565(c), alpha));
            }
            for (uint16_t v = 0; v < 64; v++)
            {
                const uint16_t c = static_cast<uint16_t>(v << 5);
                greenOf[v] =
                    getNativeColorFromRGB(0, blendChannel(g, Color::getGreenFromRGB565(c), alpha), 0);
            }
            for (int16 y = 0; y < height; y++, p += pixelStride)
            {
                for (int16 x = 0; x < width; x++)
                {
                    const uint16_t d = p[x];
                    p[x] =
                        static_cast<uint16_t>(redOf[d >> 11] | greenOf[(d >> 5) & 0x3F] | blueOf[d & 0x1F]);
                }
            }
        }
        else
        {
            for (int16 y = 0; y < height; y++, p += pixelStride)
            {
                for (int16 x = 0; x < width; x++)
                {
                    p[x] = blendOntoReplicated(r, g, b, p[x], alpha);
                }
            }
        }
        return;
    }

    const uint16_t native = getNativeColor(color);
    // With an even line length every line starts with the first line's alignment, so one look
    // at the first 32-bit word (behind a leading odd pixel) stands for all lines: a pixel buffer
    // on an odd address never reaches a word boundary.
    const bool leadingPixel = (reinterpret_cast<uintptr_t>(p) & 3) != 0;
    if ((pixelStride & 1) == 0 && width - (leadingPixel ? 1 : 0) >= 2)
    {
        const uint32_t* const wbuf32 = reinterpret_cast<const uint32_t*>(p + (leadingPixel ? 1 : 0));
        HMI_ASSERT((reinterpret_cast<uintptr_t>(wbuf32) & 3) == 0);
    }
    if (width == pixelStride)
    {
        // Whole lines lie one after another: one run. Where the C library's memset has wider
        // stores than the fill, a colour of two equal bytes (black, white) goes to it.
        const uint32_t count = static_cast<uint32_t>(width) * static_cast<uint32_t>(height);
#if HMI_PIXEL_VECTORS
        if ((native >> 8) == (native & 0xFF))
        {
            std::memset(p, native & 0xFF, count * sizeof(uint16_t));
            return;
        }
#endif
        pixel::fill565(p, count, native);
        return;
    }
#if HMI_PIXEL_VECTORS
    // Likewise for lines long enough that the C library's set-up pays.
    if ((native >> 8) == (native & 0xFF) && width >= MEMSET_LINE)
    {
        for (int16 y = 0; y < height; y++, p += pixelStride)
        {
            std::memset(p, native & 0xFF, static_cast<uint32_t>(width) * sizeof(uint16_t));
        }
        return;
    }
#endif
    for (int16 y = 0; y < height; y++, p += pixelStride)
    {
        pixel::fill565(p, static_cast<uint32_t>(width), native);
    }
}

} // namespace hmi
