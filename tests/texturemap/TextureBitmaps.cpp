/*
 * Builds the pixel, alpha and palette data for a set of small test bitmaps and registers them as
 * one bitmap table. The pixel patterns are computed by formula while static objects are
 * initialized, whereas the palettes and the A4 data are written out as constants. Several table
 * entries share the same pixels and differ in the alpha plane or palette attached to them.
 * registerTextureBitmaps hands the finished table to Bitmap, after which tests can refer to its
 * entries by TextureBitmapId.
 */
#include "TextureBitmaps.hpp"

namespace hmi
{
namespace test
{
namespace
{
const int N = TBW * TBH;

// Wraps the array so that the make functions can return it by value. The alignment matters for the
// byte-sized tables too, since surfaceOf views pixel data through a uint16_t pointer.
template <class T> struct Table
{
    alignas(4) T v[N];
};

Table<uint16_t> makeRGB565()
{
    Table<uint16_t> t;
    for (int i = 0; i < N; i++)
    {
        // The step is odd, so the 35 values stay distinct after being cut to 16 bits: 0x1863, then
        // 0x52C2, and so on.
        t.v[i] = static_cast<uint16_t>(0x1863 + i * 0x3A5F);
    }
    return t;
}

Table<uint8_t> makeAlpha()
{
    Table<uint8_t> t;
    const uint8_t values[] = {255, 0, 128, 1, 254, 77, 200};
    for (int i = 0; i < N; i++)
    {
        // 3 and 7 share no factor, so seven texels in a row take all seven values: 255, 1, 200,
        // 128, 77, 0, 254. As the bitmap is 7 wide, each column has one alpha value throughout.
        t.v[i] = values[(i * 3) % 7];
    }
    return t;
}

Table<uint32_t> makeARGB(bool binary)
{
    Table<uint32_t> t;
    for (int i = 0; i < N; i++)
    {
        const uint32_t rgb = (0x102030u + 0x253B17u * static_cast<uint32_t>(i)) & 0xFFFFFF;
        // In the binary table texels 1, 4, 7 and so on get alpha 0 but keep their colour bits:
        // texel 1 is 0x00355B47. A mapper that ignored alpha would draw them visibly.
        t.v[i] = rgb | ((binary && i % 3 == 1) ? 0u : 0xFF000000u);
    }
    return t;
}

Table<uint8_t> makeIndices()
{
    Table<uint8_t> t;
    for (int i = 0; i < N; i++)
    {
        // Gives 0, 1, 2, 3 in turn, which stays within the four entries of each palette below.
        t.v[i] = static_cast<uint8_t>((i * 5) % 4);
    }
    return t;
}

const Table<uint16_t> rgb565 = makeRGB565();
const Table<uint8_t> alphaPlane = makeAlpha();
const Table<uint32_t> argbBinary = makeARGB(true);
const Table<uint32_t> argbOpaque = makeARGB(false);
const Table<uint8_t> indices = makeIndices();

// Four header bytes starting with the palette format, then four entries of 2 bytes. The next two
// palettes have the same build with 3 and 4 bytes per entry.
alignas(4) const uint8_t paletteRGB565[4 + 2 * 4] = {
    Bitmap::CLUT_FORMAT_L8_RGB565, 0, 4, 0, 0x1F, 0xF8, 0xE0, 0x07, 0x34, 0x12, 0xFF, 0xFF};
alignas(4) const uint8_t paletteRGB888[4 + 3 * 4] = {Bitmap::CLUT_FORMAT_L8_RGB888,
                                                     0,
                                                     4,
                                                     0,
                                                     0x10,
                                                     0x80,
                                                     0xF0,
                                                     0xFF,
                                                     0xFF,
                                                     0xFF,
                                                     0x00,
                                                     0x00,
                                                     0x00,
                                                     0x56,
                                                     0x34,
                                                     0x12};
alignas(4) const uint8_t paletteARGB8888[4 + 4 * 4] = {Bitmap::CLUT_FORMAT_L8_ARGB8888,
                                                       0,
                                                       4,
                                                       0,
                                                       0x33,
                                                       0x22,
                                                       0x11,
                                                       0xFF,
                                                       0x66,
                                                       0x55,
                                                       0x44,
                                                       0x00,
                                                       0xF0,
                                                       0x80,
                                                       0x10,
                                                       0xFF,
                                                       0xFF,
                                                       0xFF,
                                                       0xFF,
                                                       0x00};
/// 4 bytes per row (7 nibbles + padding).
alignas(4) const uint8_t a4[TBH * 4] = {0x0F, 0x8F, 0x31, 0x0C, 0xF0, 0x7E, 0x15, 0x0A, 0x00, 0xFF,
                                        0x99, 0x05, 0x4B, 0xE2, 0x6D, 0x0F, 0xFF, 0x00, 0x82, 0x01};
alignas(4) const uint8_t rgb888[N * 3] = {0};

const uint8_t* bytes(const void* p)
{
    return static_cast<const uint8_t*>(p);
}

// Fills one record for a TBW x TBH bitmap; extra is the alpha plane or palette, or null. The solid
// rectangle's size is cut to 13 bits, and the format is split into two 3-bit halves: a value of 11
// would become format_hi 1 and format_lo 3.
Bitmap::BitmapData entry(const void* data, const uint8_t* extra, int sx, int sy, int sw, int sh,
                         Bitmap::BitmapFormat format)
{
    Bitmap::BitmapData d;
    d.data = bytes(data);
    d.extraData = extra;
    d.width = TBW;
    d.height = TBH;
    d.solidRect_x = static_cast<uint16_t>(sx);
    d.solidRect_y = static_cast<uint16_t>(sy);
    d.solidRect_width = static_cast<uint16_t>(sw) & 0x1FFF;
    d.solidRect_height = static_cast<uint16_t>(sh) & 0x1FFF;
    d.format_hi = static_cast<uint16_t>(format >> 3) & 7;
    d.format_lo = static_cast<uint16_t>(format) & 7;
    return d;
}

// The order must match TextureBitmapId, whose values serve as positions here. The solid rectangle
// covers the whole bitmap for opaque entries and is empty where no solid area is claimed; the L8
// bitmap with the ARGB8888 palette claims just its first texel.
const Bitmap::BitmapData table[NUMBER_OF_TEXTURE_BITMAPS] = {
    entry(rgb565.v, nullptr, 0, 0, TBW, TBH, Bitmap::RGB565),
    entry(rgb565.v, alphaPlane.v, 0, 0, 0, 0, Bitmap::RGB565),
    entry(argbBinary.v, nullptr, 0, 0, 0, 0, Bitmap::ARGB8888),
    entry(argbOpaque.v, nullptr, 0, 0, TBW, TBH, Bitmap::ARGB8888),
    entry(indices.v, paletteRGB565, 0, 0, TBW, TBH, Bitmap::L8),
    entry(indices.v, paletteRGB888, 0, 0, TBW, TBH, Bitmap::L8),
    entry(indices.v, paletteARGB8888, 0, 0, 1, 1, Bitmap::L8),
    entry(a4, nullptr, 0, 0, 0, 0, Bitmap::A4),
    entry(rgb888, nullptr, 0, 0, TBW, TBH, Bitmap::RGB888),
};
} // namespace

// Call this once static initialization is over: the table is itself filled during that phase, so
// an initializer in another source file could find it still empty.
void registerTextureBitmaps()
{
    Bitmap::registerBitmapDatabase(table, NUMBER_OF_TEXTURE_BITMAPS);
}
} // namespace test
} // namespace hmi
