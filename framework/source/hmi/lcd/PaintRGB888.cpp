// Line painters onto RGB888 (blue, green, red bytes). Every source is first read as 8-bit
// channels with an effective alpha, so one blend loop serves all of them: an effective alpha of 255
// copies, 0 skips, and anything between blends each channel with LCD::div255.

#include <hmi/lcd/PaintRGB888.hpp>
#include <hmi/lcd/LCD.hpp>
#include "PaintSource.hpp"

namespace hmi
{
namespace paint
{
namespace rgb888
{
namespace
{
using pixel::blendChannel;

// Reads pixel i of the source as a Source; one loop for every source format.
template <class Reader> void blendLine(uint8_t* dst, unsigned count, const Reader& read)
{
    for (unsigned i = 0; i < count; i++, dst += 3)
    {
        const Source s = read(i);
        if (s.a == 255)
        {
            dst[0] = s.b;
            dst[1] = s.g;
            dst[2] = s.r;
        }
        else if (s.a != 0)
        {
            dst[0] = blendChannel(s.b, dst[0], s.a);
            dst[1] = blendChannel(s.g, dst[1], s.a);
            dst[2] = blendChannel(s.r, dst[2], s.a);
        }
    }
}

} // namespace

void lineFromColor(uint8_t* const ptr, const unsigned count, const uint32_t color, const uint8_t alpha)
{
    const Source s = sourceOfColor(color, alpha);
    blendLine(ptr, count, [&](unsigned) { return s; });
}

void lineFromRGB888(uint8_t* const ptr, const uint8_t* const data, const unsigned count, const uint8_t alpha)
{
    blendLine(ptr, count, [&](unsigned i) { return sourceOfBGR(data + 3 * i, alpha); });
}

void lineFromARGB8888(uint8_t* const ptr, const uint32_t* const data, const unsigned count,
                      const uint8_t alpha)
{
    blendLine(ptr, count, [&](unsigned i) { return sourceOfARGB(data[i], alpha); });
}

void lineFromL8RGB888(uint8_t* const ptr, const uint8_t* const data, const unsigned count,
                      const uint8_t alpha)
{
    const uint8_t* const clut = getL8Palette();
    blendLine(ptr, count, [&](unsigned i) { return sourceOfBGR(clut + 3 * data[i], alpha); });
}

void lineFromL8ARGB8888(uint8_t* const ptr, const uint8_t* const data, const unsigned count,
                        const uint8_t alpha)
{
    const uint8_t* const clut = getL8Palette();
    blendLine(ptr, count, [&](unsigned i) { return sourceOfARGBEntry(clut, data[i], alpha); });
}
} // namespace rgb888
} // namespace paint
} // namespace hmi
