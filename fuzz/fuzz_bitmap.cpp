// Every bitmap decompressor, through the display driver and through the bitmap cache.
//
// Input: kind (L8, COMPRESSED_RGB565, COMPRESSED_RGB888, COMPRESSED_ARGB8888), palette format,
// L8 compression (L4, RLE, LZW9), width and height (1-96), the part to draw (x, y, width,
// height, relative to the bitmap), alpha, rotation, palette entry count, then the length of
// the palette's block table and entries and those bytes, then the pixel data. The palette
// header is written here from the fields, so that the palette is the consistent table the
// converter writes; the block table, the entries and the data are the fuzzer's. Bitmap data is
// read only through HAL::blockCopy, which serves nothing outside the declared buffers.

#include "FuzzDisplay.hpp"
#include "FuzzInput.hpp"

#include <bitmap/BitmapTestAccess.hpp>
#include <hmi/Bitmap.hpp>
#include <hmi/hal/HAL.hpp>

using hmi::Bitmap;
using hmi::HAL;
using hmi::Rect;

namespace
{
const uint16_t SIZE = 96;

const Bitmap::BitmapFormat KINDS[] = {Bitmap::L8, Bitmap::COMPRESSED_RGB565, Bitmap::COMPRESSED_RGB888,
                                      Bitmap::COMPRESSED_ARGB8888};

uint32_t entryBytes(uint8_t clut)
{
    return clut == Bitmap::CLUT_FORMAT_L8_ARGB8888 ? 4 : clut == Bitmap::CLUT_FORMAT_L8_RGB888 ? 3 : 2;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::FuzzInput in(data, size);
    const Bitmap::BitmapFormat format = KINDS[in.u8() % 4];
    const uint8_t clut = in.u8() % 3;
    const uint8_t compression = static_cast<uint8_t>(1 + in.u8() % 3);
    const uint16_t width = static_cast<uint16_t>(1 + in.u8() % SIZE);
    const uint16_t height = static_cast<uint16_t>(1 + in.u8() % SIZE);
    const Rect part(in.u8() % width, in.u8() % height, static_cast<int16_t>(1 + in.u8() % width),
                    static_cast<int16_t>(1 + in.u8() % height));
    const uint8_t alpha = in.u8();
    const bool rotated = in.u8() & 1;
    const uint16_t entries = static_cast<uint16_t>(1 + in.u8());
    const uint16_t extraLength = in.u16();

    // Palette: header from the fields, then the block table and entries of the input, padded
    // to the entry count (the table itself is trusted to hold all its entries).
    std::vector<uint8_t> extra = {clut, compression, static_cast<uint8_t>(entries & 0xFF),
                                  static_cast<uint8_t>(entries >> 8)};
    const std::vector<uint8_t> tail = in.bytes(extraLength);
    extra.insert(extra.end(), tail.begin(), tail.end());
    // At most one block per line, plus the closing entry of LZW9.
    const size_t minimum = 4 + 4 * (SIZE + 1) + entries * entryBytes(clut);
    if (extra.size() < minimum)
    {
        extra.resize(minimum, 0);
    }
    std::vector<uint8_t> pixels = in.rest();
    pixels.resize((pixels.size() + 3) & ~size_t(3), 0);
    if (pixels.empty())
    {
        pixels.resize(4, 0);
    }

    const Bitmap::BitmapData record = {pixels.data(),
                                       format == Bitmap::L8 ? extra.data() : nullptr,
                                       width,
                                       height,
                                       0,
                                       0,
                                       0,
                                       static_cast<uint16_t>(format >> 3),
                                       0,
                                       static_cast<uint16_t>(format & 7)};
    fuzz::FuzzDisplay display(SIZE);
    display.hal.allowReads(pixels.data(), pixels.size());
    display.hal.allowReads(extra.data(), extra.size());
    HAL::DISPLAY_ROTATION = rotated ? hmi::rotate90 : hmi::rotate0;
    hmi::BitmapTestAccess::reset();
    Bitmap::registerBitmapDatabase(&record, 1);

    // Straight onto the display (COMPRESSED_RGB888 has no display-side decoder: drawing it
    // compressed is a programming error).
    if (format != Bitmap::COMPRESSED_RGB888)
    {
        display.lcd.drawPartialBitmap(Bitmap(0), 0, 0, part, alpha);
    }

    // Into the cache, then drawn from there.
    std::vector<uint32_t> cache(SIZE * SIZE + 1024);
    uint16_t dictionary[1024];
    Bitmap::setCache(reinterpret_cast<uint16_t*>(cache.data()), static_cast<uint32_t>(cache.size() * 4));
    if (Bitmap::decompress(0, dictionary))
    {
        display.hal.forbidAllReads();
        display.lcd.drawPartialBitmap(Bitmap(0), 0, 0, part, alpha);
    }
    hmi::BitmapTestAccess::reset();
    HAL::DISPLAY_ROTATION = hmi::rotate0;
    return 0;
}
