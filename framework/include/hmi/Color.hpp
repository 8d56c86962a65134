#ifndef HMI_COLOR_HPP
#define HMI_COLOR_HPP

#include <hmi/hal/Types.hpp>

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
    static uint8 getRedFromRGB565(uint16 v)
    {
        const uint8 r = static_cast<uint8>((v >> 8) & 0xF8);
        return static_cast<uint8>(r | (r >> 5));
    }
    static uint8 getGreenFromRGB565(uint16 v)
    {
        const uint8 g = static_cast<uint8>((v >> 3) & 0xFC);
        return static_cast<uint8>(g | (g >> 6));
    }
    static uint8 getBlueFromRGB565(uint16 v)
    {
        const uint8 b = static_cast<uint8>((v << 3) & 0xFF);
        return static_cast<uint8>(b | (b >> 5));
    }
};
} // namespace hmi

#endif
