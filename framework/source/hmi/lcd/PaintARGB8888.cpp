// Line painters onto ARGB8888 (blue, green, red, alpha bytes). Every source is read as 8-bit
// channels with an effective alpha a, and one loop composites it over the destination (alpha dA):
//   A = a + dA - div255(a x dA)
//   channel = (s x a + d x dA - d x div255(a x dA)) / A        (RGB888, RGB565, ARGB8888 sources)
//   channel = div255(s x a + d x (255 - a))                    (palette sources)
// Cheap cases first: a = 255 stores the source opaque, a = 0 leaves the pixel, and over a fully
// transparent destination the RGB888, RGB565 and ARGB8888 sources are stored unblended with
// alpha a (the compositing formula gives the same there).

#include <hmi/lcd/PaintARGB8888.hpp>
#include <hmi/Color.hpp>
#include <hmi/lcd/LCD.hpp>
#include "PaintSource.hpp"

namespace hmi
{
namespace paint
{
namespace argb8888
{
namespace
{
enum Blend
{
    OVER,       // full compositing formula
    PALETTE_MIX // plain mix of the channels by a
};

template <Blend mode, class Reader> void blendLine(uint8_t* dst, int count, const Reader& read)
{
    for (int i = 0; i < count; i++, dst += 4)
    {
        const Source s = read(i);
        if (s.a == 0)
        {
            continue;
        }
        const uint8_t dA = dst[3];
        if (s.a == 255 || (mode == OVER && dA == 0))
        {
            dst[0] = s.b;
            dst[1] = s.g;
            dst[2] = s.r;
            dst[3] = s.a;
            continue;
        }
        const uint32_t both = LCD::div255(static_cast<uint16_t>(s.a * dA));
        const uint32_t A = s.a + dA - both;
        uint8_t* const channel = dst;
        const uint8_t src[3] = {s.b, s.g, s.r};
        for (int c = 0; c < 3; c++)
        {
            const uint32_t d = channel[c];
            if (mode == OVER)
            {
                channel[c] = static_cast<uint8_t>((src[c] * s.a + d * dA - d * both) / A);
            }
            else
            {
                channel[c] = LCD::div255(static_cast<uint16_t>(src[c] * s.a + d * (255 - s.a)));
            }
        }
        dst[3] = static_cast<uint8_t>(A);
    }
}

} // namespace

void lineFromColor(uint32_t* const ptr, const int16_t count, const uint32_t painterColor, const uint8_t alpha)
{
    const Source s = sourceOfColor(painterColor, alpha);
    blendLine<OVER>(reinterpret_cast<uint8_t*>(ptr), count, [&](int) { return s; });
}

void lineFromRGB888(uint8_t* const ptr, const uint8_t* const data, const int16_t length, const uint8_t alpha)
{
    blendLine<OVER>(ptr, length, [&](int i) { return sourceOfBGR(data + 3 * i, alpha); });
}

void lineFromRGB565(uint8_t* const ptr, const uint16_t* const data, const int16_t length, const uint8_t alpha)
{
    blendLine<OVER>(ptr, length, [&](int i) { return sourceOfRGB565(data[i], alpha); });
}

void lineFromARGB8888(uint8_t* const ptr, const uint32_t* const data, const int16_t length,
                      const uint8_t alpha)
{
    blendLine<OVER>(ptr, length, [&](int i) { return sourceOfARGB(data[i], alpha); });
}

void lineFromL8RGB888(uint8_t* const ptr, const uint8_t* const data, const int16_t length,
                      const uint8_t alpha)
{
    const uint8_t* const clut = getL8Palette();
    blendLine<PALETTE_MIX>(ptr, length, [&](int i) { return sourceOfBGR(clut + 3 * data[i], alpha); });
}

void lineFromL8ARGB8888(uint8_t* const ptr, const uint8_t* const data, const int16_t length,
                        const uint8_t alpha)
{
    const uint8_t* const clut = getL8Palette();
    blendLine<PALETTE_MIX>(ptr, length, [&](int i) { return sourceOfARGBEntry(clut, data[i], alpha); });
}
} // namespace argb8888
} // namespace paint
} // namespace hmi
