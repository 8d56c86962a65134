#ifndef HMI_COLOR_HPP
#define HMI_COLOR_HPP

#include <hmi/hal/Types.hpp>
#include <hmi/lcd/Pixel.hpp>

namespace hmi
{
/// Conversions between 8-bit channels, colortype (0xAARRGGBB) and native RGB565 pixels.
class Color
{
public:
    /// Always opaque: black is 0xFF000000, not 0.
    static colortype getColorFromRGB(uint8 red, uint8 green, uint8 blue)
    {
        return colortype(0xFF000000u | (static_cast<uint32>(red) << 16) | (static_cast<uint32>(green) << 8) |
                         blue);
    }

    static uint8 getRed(colortype c) { return static_cast<uint8>((c.color >> 16) & 0xFF); }
    static uint8 getGreen(colortype c) { return static_cast<uint8>((c.color >> 8) & 0xFF); }
    static uint8 getBlue(colortype c) { return static_cast<uint8>(c.color & 0xFF); }

    // The 5- and 6-bit channels are widened by repeating their top bits below them, so the
    // largest channel value becomes 0xFF and 0 stays 0.
    static uint8 getRedFromRGB565(uint16 v) { return pixel::replicatedRed(v); }
    static uint8 getGreenFromRGB565(uint16 v) { return pixel::replicatedGreen(v); }
    static uint8 getBlueFromRGB565(uint16 v) { return pixel::replicatedBlue(v); }
};
} // namespace hmi

#endif
