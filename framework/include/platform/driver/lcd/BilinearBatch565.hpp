#ifndef PLATFORM_DRIVER_LCD_BILINEARBATCH565_HPP
#define PLATFORM_DRIVER_LCD_BILINEARBATCH565_HPP

// Bilinear samples of opaque RGB565 texels, eight at a time in 16-bit vector lanes (GCC vector
// extensions, where HMI_PIXEL_VECTORS is 1). The texture mappers collect the texels of up to
// eight consecutive pixels of a row into a Batch565 and compute them together; the results are
// those of LCD16bpp::bilinearInterpolate565, and with a global alpha those of blending the
// sample, shift-widened, onto the shift-widened destination.
//
// Per channel c (5 or 6 bits) the sample is (c00 w00 + c10 w10 + c01 w01 + c11 w11) >> 5 with
// the weights in 1/32 of bilinearInterpolate565: q = (fx fy) >> 3, w11 = q, w10 = 2 fx - q,
// w01 = 2 fy - q, w00 = 32 - w10 - w01 - q. The sum of the weights is 32, so no sum exceeds
// 63 x 32 (green is kept in its place, bits 5-10, and its sum stays below 65536).

#include <cstring>
#include <hmi/hal/Types.hpp>
#include <hmi/lcd/Pixel.hpp>

namespace hmi
{
/// The texels and fractions of up to eight bilinear samples.
struct Batch565
{
    static const int SIZE = 8;
    uint32_t top[SIZE];    ///< texel (X, Y) in bits 0-15, texel (X + 1, Y) in bits 16-31
    uint32_t bottom[SIZE]; ///< texels (X, Y + 1) and (X + 1, Y + 1) likewise
    uint16_t u[SIZE];      ///< the low 16 bits of U (16.16): the fraction fx is bits 12-15
    uint16_t v[SIZE];      ///< the same of V
};

#if HMI_PIXEL_VECTORS
namespace bilinear565
{
typedef pixel::Lanes16 Lanes;

inline Lanes load(const void* p)
{
    Lanes l;
    std::memcpy(&l, p, sizeof(l));
    return l;
}

/// The low and the high halves of eight 32-bit words: the first and the second texel of each pair.
inline void split(const uint32_t* words, Lanes& first, Lanes& second)
{
    pixel::Lanes32 lo, hi;
    std::memcpy(&lo, words, sizeof(lo));
    std::memcpy(&hi, words + 4, sizeof(hi));
    pixel::splitHalves(lo, hi, first, second);
}

/// The eight samples of a full batch.
__attribute__((always_inline)) inline Lanes samples(const Batch565& b)
{
    Lanes c00, c10, c01, c11;
    split(b.top, c00, c10);
    split(b.bottom, c01, c11);
    const Lanes fx = load(b.u) >> 12;
    const Lanes fy = load(b.v) >> 12;
    const Lanes w11 = (fx * fy) >> 3;
    const Lanes w10 = fx + fx - w11;
    const Lanes w01 = fy + fy - w11;
    const Lanes w00 = 32 - w10 - w01 - w11;
    const Lanes r = (c00 >> 11) * w00 + (c10 >> 11) * w10 + (c01 >> 11) * w01 + (c11 >> 11) * w11;
    const Lanes g = (c00 & 0x07E0) * w00 + (c10 & 0x07E0) * w10 + (c01 & 0x07E0) * w01 + (c11 & 0x07E0) * w11;
    const Lanes b5 = (c00 & 0x1F) * w00 + (c10 & 0x1F) * w10 + (c01 & 0x1F) * w01 + (c11 & 0x1F) * w11;
    return ((r << 6) & 0xF800) | ((g >> 5) & 0x07E0) | (b5 >> 5);
}

/// div255(s * a + d * (255 - a)) in every lane (each product sum at most 255 * 255).
inline Lanes blendChannel(Lanes s, Lanes d, uint16_t a)
{
    const Lanes x = s * a + d * static_cast<uint16_t>(255 - a);
    return (x + 1 + (x >> 8)) >> 8;
}

/// Eight RGB565 samples blended onto eight destination pixels at alpha a, both shift-widened.
inline Lanes blendShifted(Lanes s, Lanes d, uint8_t a)
{
    const Lanes r = blendChannel((s >> 8) & 0xF8, (d >> 8) & 0xF8, a);
    const Lanes g = blendChannel((s >> 3) & 0xFC, (d >> 3) & 0xFC, a);
    const Lanes b = blendChannel((s << 3) & 0xF8, (d << 3) & 0xF8, a);
    return ((r << 8) & 0xF800) | ((g << 3) & 0x07E0) | (b >> 3);
}
} // namespace bilinear565

/// Writes the eight samples of a full batch to dest; GA: blended onto dest at alpha g.
template <bool GA> inline void drawBatch565(uint16_t* dest, const Batch565& b, uint8_t g)
{
    bilinear565::Lanes out = bilinear565::samples(b);
    if (GA)
    {
        out = bilinear565::blendShifted(out, bilinear565::load(dest), g);
    }
    std::memcpy(dest, &out, sizeof(out));
}

/// Writes the first n (0 to 7) samples of the batch to dest; the other lanes are cleared first.
template <bool GA> inline void drawPartialBatch565(uint16_t* dest, Batch565& b, int n, uint8_t g)
{
    if (n == 0)
    {
        return;
    }
    for (int i = n; i < Batch565::SIZE; i++)
    {
        b.top[i] = 0;
        b.bottom[i] = 0;
        b.u[i] = 0;
        b.v[i] = 0;
    }
    bilinear565::Lanes out = bilinear565::samples(b);
    if (GA)
    {
        bilinear565::Lanes d = {};
        std::memcpy(&d, dest, n * sizeof(uint16_t));
        out = bilinear565::blendShifted(out, d, g);
    }
    std::memcpy(dest, &out, n * sizeof(uint16_t));
}
#endif
} // namespace hmi

#endif
