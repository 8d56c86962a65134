#ifndef HMI_LCD_PIXELFORMAT_HPP
#define HMI_LCD_PIXELFORMAT_HPP

// What every bitmap format is in memory: bits per pixel, whether a frame buffer (or a canvas)
// can be laid out in it, and from these the bytes of a row and the address of a pixel. Rows of
// formats below 8 bits per pixel are padded to whole bytes, the leftmost pixel of a byte in its
// least significant bits.

#include <hmi/Bitmap.hpp>
#include <hmi/hal/Types.hpp>

namespace hmi
{
namespace pixelformat
{
struct Facts
{
    uint8 bitsPerPixel; ///< 0 where pixels have no fixed size (run-length, compressed, custom data)
    bool frameBuffer;   ///< a frame buffer or dynamic drawing target can have this format
};

/// Indexed by Bitmap::BitmapFormat.
constexpr Facts FACTS[] = {
    {16, true}, // RGB565
    {24, true}, // RGB888
    {32, true}, // ARGB8888
    {1, true},  // BW
    {0, false}, // BW_RLE
    {2, true},  // GRAY2
    {4, true},  // GRAY4
    {8, true},  // ARGB2222
    {8, true},  // ABGR2222
    {8, true},  // RGBA2222
    {8, true},  // BGRA2222
    {8, true},  // L8
    {4, false}, // A4
    {0, false}, // CUSTOM
    {0, false}, // COMPRESSED_RGB565
    {0, false}, // COMPRESSED_RGB888
    {0, false}, // COMPRESSED_ARGB8888
};
static_assert(sizeof(FACTS) / sizeof(FACTS[0]) == Bitmap::COMPRESSED_ARGB8888 + 1,
              "one entry per bitmap format");

/// Whether format is a value of the enumeration.
constexpr bool isFormat(Bitmap::BitmapFormat format)
{
    return static_cast<unsigned>(format) < sizeof(FACTS) / sizeof(FACTS[0]);
}

/// The facts of format; a value outside the enumeration has no pixels and is no frame buffer.
constexpr Facts facts(Bitmap::BitmapFormat format)
{
    return isFormat(format) ? FACTS[format] : Facts{0, false};
}

constexpr uint8 bitsPerPixel(Bitmap::BitmapFormat format)
{
    return facts(format).bitsPerPixel;
}

/// Whole bytes per pixel; 0 for formats below 8 bits per pixel or without a fixed size.
constexpr uint8 bytesPerPixel(Bitmap::BitmapFormat format)
{
    return static_cast<uint8>(bitsPerPixel(format) / 8);
}

/// Bytes of one row of width pixels, padded to a whole byte.
constexpr uint32 bytesPerRow(Bitmap::BitmapFormat format, uint32 width)
{
    return (width * bitsPerPixel(format) + 7) / 8;
}

/// Byte offset of the byte holding pixel (x, y) in rows of stride bytes.
constexpr int32 pixelOffset(Bitmap::BitmapFormat format, int32 stride, int32 x, int32 y)
{
    return y * stride + x * bitsPerPixel(format) / 8;
}

/// Which pixel of its byte pixel x is (0 for formats of whole bytes).
constexpr uint8 pixelInByte(Bitmap::BitmapFormat format, int32 x)
{
    return bitsPerPixel(format) == 0 || bitsPerPixel(format) >= 8
               ? 0
               : static_cast<uint8>(x % (8 / bitsPerPixel(format)));
}
} // namespace pixelformat
} // namespace hmi

#endif
