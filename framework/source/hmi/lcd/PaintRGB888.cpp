// Line painters onto RGB888 (blue, green, red bytes). Every source is first read as 8-bit
// channels with an effective alpha, so one blend loop serves all of them: an effective alpha of 255
// copies, 0 skips, and anything between blends each channel with LCD::div255.

#include <hmi/lcd/PaintRGB888.hpp>
#include <hmi/lcd/LCD.hpp>

namespace hmi
{
namespace paint
{
namespace rgb888
{
namespace
{
struct Source
{
    uint8_t b, g, r, a; // channels and effective alpha
};

inline uint8_t blendChannel(uint8_t s, uint8_t d, uint8_t a)
{
    return LCD::div255(static_cast<uint16_t>(s * a + d * (255 - a)));
}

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

inline Source fromARGB(uint32_t argb, uint8_t alpha)
{
    const Source s = {static_cast<uint8_t>(argb), static_cast<uint8_t>(argb >> 8),
                      static_cast<uint8_t>(argb >> 16),
                      LCD::div255(static_cast<uint16_t>((argb >> 24) * alpha))};
    return s;
}

inline uint32_t paletteARGB(const uint8_t* clut, uint8_t i)
{
    const uint8_t* e = clut + 4 * i;
    return static_cast<uint32_t>(e[0]) | (static_cast<uint32_t>(e[1]) << 8) |
           (static_cast<uint32_t>(e[2]) << 16) | (static_cast<uint32_t>(e[3]) << 24);
}
} // namespace

void lineFromColor(uint8_t* const ptr, const unsigned count, const uint32_t color, const uint8_t alpha)
{
    const Source s = {static_cast<uint8_t>(color), static_cast<uint8_t>(color >> 8),
                      static_cast<uint8_t>(color >> 16), alpha};
    blendLine(ptr, count, [&](unsigned) { return s; });
}

void lineFromRGB888(uint8_t* const ptr, const uint8_t* const data, const unsigned count, const uint8_t alpha)
{
    blendLine(ptr, count,
              [&](unsigned i)
              {
                  const uint8_t* p = data + 3 * i;
                  const Source s = {p[0], p[1], p[2], alpha};
                  return s;
              });
}

void lineFromARGB8888(uint8_t* const ptr, const uint32_t* const data, const unsigned count,
                      const uint8_t alpha)
{
    blendLine(ptr, count, [&](unsigned i) { return fromARGB(data[i], alpha); });
}

void lineFromL8RGB888(uint8_t* const ptr, const uint8_t* const data, const unsigned count,
                      const uint8_t alpha)
{
    const uint8_t* const clut = getL8Palette();
    blendLine(ptr, count,
              [&](unsigned i)
              {
                  const uint8_t* e = clut + 3 * data[i];
                  const Source s = {e[0], e[1], e[2], alpha};
                  return s;
              });
}

void lineFromL8ARGB8888(uint8_t* const ptr, const uint8_t* const data, const unsigned count,
                        const uint8_t alpha)
{
    const uint8_t* const clut = getL8Palette();
    blendLine(ptr, count, [&](unsigned i) { return fromARGB(paletteARGB(clut, data[i]), alpha); });
}
} // namespace rgb888
} // namespace paint
} // namespace hmi
