/*
 * Supplies the pixel, alpha, index and palette arrays behind one constant bitmap table and hands
 * that table to Bitmap. Tests name a picture by its TestBitmapId, which is the index of its row,
 * so rows and enumeration must keep the same order. Several rows share an array and differ in
 * alpha plane, solid rectangle or format, so a changed pixel can affect more than one bitmap.
 */
#include "TestBitmaps.hpp"

namespace hmi
{
namespace test
{
// clang-format off
const uint16_t rgb565Pixels[TBW * TBH] = {
    0xFFFF, 0x0000, 0xF800, 0x07E0, 0x001F,
    0x8410, 0x1234, 0xFEDC, 0x7BEF, 0x0841,
    0xA5A5, 0x5A5A, 0x0F0F, 0xF0F0, 0x3C3C,
    0xC3C3, 0x1111, 0x2222, 0x4444, 0x8888,
};
// The zeros in columns 1 to 3 of rows 1 and 2 fill the solid rectangle (1, 1, 3, 2) of
// RGB565_ALPHA. Blending there would leave the background, copying would replace it.
const uint8_t rgb565Alpha[TBW * TBH] = {
    255,   0, 128,   1, 254,
     77,   0,   0,   0, 255,
      0,   0,   0,   0,  30,
    200, 255,  99, 255,   0,
};
// Pixels with alpha 0 still carry a colour, so a plain copy of the centre differs from a blend.
const uint32_t argbCentrePixels[TBW * TBH] = {
    0xFFFFFFFF, 0x00FFFFFF, 0x80FF8000, 0x01123456, 0xFF00FF00,
    0x7F0000FF, 0x00102030, 0x00405060, 0x00708090, 0xFEABCDEF,
    0x40FFFFFF, 0x00A0B0C0, 0x00D0E0F0, 0x00010203, 0x00FFFFFF,
    0xFF808080, 0xC0C08040, 0x00000000, 0xFF000000, 0x20F0F0F0,
};
// Indices 1, 7 and 14 have alpha 0 and index 2 has alpha 0x80, although the table row declares the
// whole bitmap solid.
const uint32_t argbOpaquePixels[TBW * TBH] = {
    0xFF112233, 0x00FFFFFF, 0x80FF8000, 0xFF123456, 0xFF00FF00,
    0xFF0000FF, 0xFF102030, 0x00405060, 0xFF708090, 0xFFABCDEF,
    0xFFFFFFFF, 0xFFA0B0C0, 0xFFD0E0F0, 0xFF010203, 0x00FFFFFF,
    0xFF808080, 0xFFC08040, 0xFF000000, 0xFF000000, 0xFFF0F0F0,
};
// clang-format on
const uint8_t rgb888Pixels[TBW * TBH * 3] = {
    0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x10, 0x80, 0xF0, 0x07, 0x03, 0x07, 0x12, 0x34, 0x56,
    0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0xFF, 0x80, 0x80, 0x80, 0xAB, 0xCD, 0xEF,
    0x01, 0x02, 0x03, 0xFE, 0xFD, 0xFC, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99,
    0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF, 0x0F, 0x1E, 0x2D, 0x3C, 0x4B, 0x5A, 0x69, 0x78, 0x87,
};
// Values stay within 0 to 3 because the palette has four entries.
const uint8_t l8Indices[TBW * TBH] = {0, 1, 2, 3, 0, 1, 2, 3, 3, 2, 1, 0, 0, 0, 1, 1, 2, 2, 3, 3};
// Four leading bytes are followed by four two-byte colours, 12 bytes in all.
alignas(4) const uint8_t l8Palette[4 + 2 * 4] = {
    Bitmap::CLUT_FORMAT_L8_RGB565, 0, 4, 0, 0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0x10, 0x84};
// Static storage starts as zeros, and whatever a test writes stays for the next one.
uint16_t writablePixels[4 * 3];

namespace
{
const uint8_t* bytes(const void* p)
{
    return static_cast<const uint8_t*>(p);
}

// Fields: data, extra data, width, height, solid x, y, width, format bits 3-5, solid height,
// format bits 0-2.
const Bitmap::BitmapData table[NUMBER_OF_TEST_BITMAPS] = {
    {bytes(rgb565Pixels), 0, TBW, TBH, 0, 0, TBW, 0, TBH, Bitmap::RGB565},
    {bytes(rgb565Pixels), rgb565Alpha, TBW, TBH, 1, 1, 3, 0, 2, Bitmap::RGB565},
    {bytes(argbCentrePixels), 0, TBW, TBH, 1, 1, 3, 0, 2, Bitmap::ARGB8888},
    {bytes(argbOpaquePixels), 0, TBW, TBH, 0, 0, TBW, 0, TBH, Bitmap::ARGB8888},
    {rgb888Pixels, 0, TBW, TBH, 0, 0, TBW, 0, TBH, Bitmap::RGB888},
    {l8Indices, l8Palette, TBW, TBH, 0, 0, TBW, Bitmap::L8 >> 3, TBH, Bitmap::L8 & 7},
    {l8Indices, 0, TBW, TBH, 0, 0, TBW, 0, TBH, Bitmap::BW},
    {l8Indices, 0, TBW, TBH, 0, 0, TBW, Bitmap::COMPRESSED_RGB565 >> 3, TBH, Bitmap::COMPRESSED_RGB565 & 7},
    {l8Indices, 0, TBW, TBH, 0, 0, TBW, Bitmap::COMPRESSED_ARGB8888 >> 3, TBH,
     Bitmap::COMPRESSED_ARGB8888 & 7},
    {l8Indices, 0, TBW, TBH, 0, 0, TBW, Bitmap::COMPRESSED_RGB888 >> 3, TBH, Bitmap::COMPRESSED_RGB888 & 7},
    {bytes(writablePixels), 0, 4, 3, 0, 0, 4, 0, 3, Bitmap::RGB565},
    {bytes(rgb565Pixels), 0, TBW, TBH, 1, 1, 3, 0, 2, Bitmap::RGB565},
};
} // namespace

void registerTestBitmaps()
{
    // The last enumerator doubles as the row count, here 12.
    Bitmap::registerBitmapDatabase(table, NUMBER_OF_TEST_BITMAPS);
}
} // namespace test
} // namespace hmi
