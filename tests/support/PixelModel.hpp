#ifndef TESTS_SUPPORT_PIXELMODEL_HPP
#define TESTS_SUPPORT_PIXELMODEL_HPP

// The tests' own model of the 16-bit driver's pixel arithmetic, channel by channel and in
// plain integer arithmetic, written apart from the driver so that the two can be compared:
// RGB565 channels, the two widenings to 8 bits, the blend and the ARGB8888 pixel blend.

#include <cstdint>
#include <platform/driver/lcd/LCD16bpp.hpp>

namespace hmi
{
namespace test
{
/// 8-bit channels.
struct Rgb8
{
    int r, g, b;
};

/// 5- and 6-bit channels of a pixel.
inline int red5(uint16_t c)
{
    return c >> 11;
}
inline int green6(uint16_t c)
{
    return (c >> 5) & 63;
}
inline int blue5(uint16_t c)
{
    return c & 31;
}

/// 8-bit channels packed by truncation.
inline uint16_t pack(int r8, int g8, int b8)
{
    return static_cast<uint16_t>(((r8 >> 3) << 11) | ((g8 >> 2) << 5) | (b8 >> 3));
}
inline uint16_t pack(const Rgb8& c)
{
    return pack(c.r, c.g, c.b);
}

/// Widened with the low bits zero.
inline Rgb8 shifted(uint16_t c)
{
    return {red5(c) << 3, green6(c) << 2, blue5(c) << 3};
}
/// Widened with the top bits repeated below.
inline Rgb8 replicated(uint16_t c)
{
    return {(red5(c) << 3) | (red5(c) >> 2), (green6(c) << 2) | (green6(c) >> 4),
            (blue5(c) << 3) | (blue5(c) >> 2)};
}

/// The colour channels of a 0xAARRGGBB value.
inline Rgb8 argbColor(uint32_t p)
{
    return {int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255)};
}

/// floor((s * a + d * (255 - a)) / 255) per channel, packed by truncation.
inline uint16_t refBlend(Rgb8 s, Rgb8 d, int a)
{
    return pack((s.r * a + d.r * (255 - a)) / 255, (s.g * a + d.g * (255 - a)) / 255,
                (s.b * a + d.b * (255 - a)) / 255);
}

/// An ARGB8888 pixel p drawn onto d at global alpha: nothing where p is transparent, its
/// colour where p and alpha are both opaque, else the blend at sa * alpha / 255 onto the
/// replicated background.
inline uint16_t argbModel(uint32_t p, uint16_t d, int alpha)
{
    const int sa = p >> 24;
    if (sa == 0)
    {
        return d;
    }
    if (sa == 255 && alpha == 255)
    {
        return LCD16bpp::getNativeColor(p);
    }
    return refBlend(argbColor(p), replicated(d), sa * alpha / 255);
}
} // namespace test
} // namespace hmi

#endif
