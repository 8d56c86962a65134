#ifndef HMI_LCD_PAINTSOURCE_HPP
#define HMI_LCD_PAINTSOURCE_HPP

// The source side of the 24- and 32-bit line painters: every source format is read as 8-bit
// channels and an effective alpha, so one blend loop per destination serves all of them.

#include <hmi/lcd/Pixel.hpp>

namespace hmi
{
namespace paint
{
struct Source
{
    uint8_t b, g, r, a; // channels and effective alpha
};

/// A 0x..RRGGBB colour at alpha.
inline Source sourceOfColor(uint32_t color, uint8_t alpha)
{
    const Source s = {static_cast<uint8_t>(color), static_cast<uint8_t>(color >> 8),
                      static_cast<uint8_t>(color >> 16), alpha};
    return s;
}

/// Blue, green, red bytes at alpha.
inline Source sourceOfBGR(const uint8_t* p, uint8_t alpha)
{
    const Source s = {p[0], p[1], p[2], alpha};
    return s;
}

/// An RGB565 pixel widened by replication, at alpha.
inline Source sourceOfRGB565(uint16_t p, uint8_t alpha)
{
    const Source s = {pixel::replicatedBlue(p), pixel::replicatedGreen(p), pixel::replicatedRed(p), alpha};
    return s;
}

/// A 0xAARRGGBB pixel: its own alpha scaled by alpha.
inline Source sourceOfARGB(uint32_t argb, uint8_t alpha)
{
    Source s = sourceOfColor(argb, 0);
    s.a = pixel::div255(static_cast<uint16_t>((argb >> 24) * alpha));
    return s;
}

/// Entry i of a palette of ARGB8888 entries, at alpha.
inline Source sourceOfARGBEntry(const uint8_t* clut, uint8_t i, uint8_t alpha)
{
    return sourceOfARGB(pixel::readUint32(clut + 4 * i), alpha);
}
} // namespace paint
} // namespace hmi

#endif
