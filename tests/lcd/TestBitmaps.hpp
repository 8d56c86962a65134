#ifndef TESTS_LCD_TESTBITMAPS_HPP
#define TESTS_LCD_TESTBITMAPS_HPP

// One small bitmap table for every driver test (a table can be registered only once per
// process). Pixels inside the solid rectangles are deliberately not opaque, so a test sees
// which pixels went through the plain copy and which were blended.

#include <hmi/Bitmap.hpp>

namespace hmi
{
namespace test
{
enum TestBitmapId
{
    RGB565_OPAQUE,         ///< 5 x 4, no alpha plane, solid everywhere
    RGB565_ALPHA,          ///< 5 x 4 with alpha plane, solid (1, 1, 3, 2), plane 0 inside it
    ARGB8888_SOLID_CENTRE, ///< 5 x 4, solid (1, 1, 3, 2), alpha 0 inside it
    ARGB8888_OPAQUE,       ///< 5 x 4, solid everywhere, some pixels with alpha 0
    RGB888_PLAIN,          ///< 5 x 4
    L8_RGB565_PLAIN,       ///< 5 x 4 with a four-entry RGB565 palette
    BW_UNSUPPORTED,        ///< 5 x 4, a format the driver cannot draw
    COMPRESSED_565,        ///< 5 x 4
    COMPRESSED_8888,       ///< 5 x 4
    COMPRESSED_888,        ///< 5 x 4, no display-side decoder exists
    RGB565_WRITABLE,       ///< 4 x 3 in writable memory, target of frame-buffer copies
    RGB565_NO_PLANE,       ///< 5 x 4, solid (1, 1, 3, 2) but no alpha plane
    NUMBER_OF_TEST_BITMAPS
};

const int TBW = 5;
const int TBH = 4;

extern const uint16_t rgb565Pixels[TBW * TBH];
extern const uint8_t rgb565Alpha[TBW * TBH];
extern const uint32_t argbCentrePixels[TBW * TBH];
extern const uint32_t argbOpaquePixels[TBW * TBH];
extern const uint8_t rgb888Pixels[TBW * TBH * 3];
extern const uint8_t l8Indices[TBW * TBH];
extern const uint8_t l8Palette[4 + 2 * 4];
extern uint16_t writablePixels[4 * 3];

/// Registers the table (once per process).
void registerTestBitmaps();
} // namespace test
} // namespace hmi

#endif
