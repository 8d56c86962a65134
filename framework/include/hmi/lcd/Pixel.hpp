#ifndef HMI_LCD_PIXEL_HPP
#define HMI_LCD_PIXEL_HPP

// RGB565 and RGB888 pixel arithmetic shared by the display driver, the texture mappers, the line
// painters and the canvas: packing, the two ways of widening an RGB565 pixel to 8-bit channels,
// the per-channel blend, palette reads, wide fills and the ARGB8888 line blend.
//
// An RGB565 pixel holds red in bits 15-11, green in 10-5 and blue in 4-0. Widening it to 8-bit
// channels is done in two ways, and the results differ in the low bits, so every blitter names
// the one it uses:
//  - shift widening leaves the low bits 0: r = (d >> 8) & 0xF8, g = (d >> 3) & 0xFC,
//    b = (d << 3) & 0xF8;
//  - replicating widening repeats the top bits below them (0x1F becomes 0xFF).
// One channel is blended as div255(s * a + d * (255 - a)); the channels are packed back by
// truncation. Both widenings are exact at the ends: a = 0 leaves the pixel and a = 255 yields
// the source.

#include <cstring>
#include <hmi/hal/Types.hpp>

#if defined(__ARM_FEATURE_DSP)
#include <arm_acle.h>
#endif
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

/// 1 where GCC's vector extensions become vector instructions (SSE2, NEON, WebAssembly SIMD):
/// the eight-pixel blend and the wide fill use them. Elsewhere (Cortex-M and other cores
/// without SIMD, where the compiler would spell every lane out) the scalar loops are used.
#if !defined(HMI_PIXEL_VECTORS)
#if defined(__SSE2__) || defined(__ARM_NEON) || defined(__wasm_simd128__)
#define HMI_PIXEL_VECTORS 1
#else
#define HMI_PIXEL_VECTORS 0
#endif
#endif

namespace hmi
{
namespace pixel
{
/// Division by 255 without a divide, exact for x at most 255 * 255 (div255(255 * v) == v).
__attribute__((always_inline)) inline uint8_t div255(uint16_t x)
{
    return static_cast<uint8_t>(((x + 1) + (x >> 8)) >> 8);
}

/// div255 of two channels at once, in bits 0-7 and 16-23 (each at most 255 * 255).
__attribute__((always_inline)) inline uint32_t div255rb(uint32_t x)
{
    return ((x + ((x >> 8) & 0x00FF00FF) + 0x00010001) >> 8) & 0x00FF00FF;
}

/// 8-bit red, green and blue truncated to RGB565.
inline uint16_t fromRGB(uint32_t r, uint32_t g, uint32_t b)
{
    return static_cast<uint16_t>(((r << 8) & 0xF800) | ((g << 3) & 0x07E0) | ((b >> 3) & 0x001F));
}

/// A 0x..RRGGBB value (colortype, an ARGB8888 pixel) truncated to RGB565; the top byte is ignored.
inline uint16_t fromColor(uint32_t c)
{
    return static_cast<uint16_t>(((c >> 8) & 0xF800) | ((c >> 5) & 0x07E0) | ((c >> 3) & 0x001F));
}

// Shift widening.
inline uint8_t shiftRed(uint16_t c)
{
    return static_cast<uint8_t>((c >> 8) & 0xF8);
}
inline uint8_t shiftGreen(uint16_t c)
{
    return static_cast<uint8_t>((c >> 3) & 0xFC);
}
inline uint8_t shiftBlue(uint16_t c)
{
    return static_cast<uint8_t>((c << 3) & 0xF8);
}

// Replicating widening.
inline uint8_t replicatedRed(uint16_t c)
{
    const uint8_t r = static_cast<uint8_t>((c >> 8) & 0xF8);
    return static_cast<uint8_t>(r | (r >> 5));
}
inline uint8_t replicatedGreen(uint16_t c)
{
    const uint8_t g = static_cast<uint8_t>((c >> 3) & 0xFC);
    return static_cast<uint8_t>(g | (g >> 6));
}
inline uint8_t replicatedBlue(uint16_t c)
{
    const uint8_t b = static_cast<uint8_t>((c << 3) & 0xFF);
    return static_cast<uint8_t>(b | (b >> 5));
}

/// One 8-bit channel: div255(s * a + d * (255 - a)).
inline uint8_t blendChannel(uint32_t s, uint32_t d, uint32_t a)
{
    return div255(static_cast<uint16_t>(s * a + d * (255 - a)));
}

// Blending all three channels at once. The channels sit in three 16-bit lanes of a 64-bit word
// (red in bits 32-39, green in 16-23, blue in 0-7), each with room for a sum of two products
// of 8-bit values (at most 255 * 255), so one multiply scales all three and no lane carries
// into the next. The results equal blendChannel on each channel.

/// 0x..RRGGBB spread into lanes.
inline uint64_t lanesOf(uint32_t rgb)
{
    return (rgb & 0xFF) | (static_cast<uint64_t>(rgb & 0xFF00) << 8) |
           (static_cast<uint64_t>(rgb & 0xFF0000) << 16);
}

/// An RGB565 pixel widened by shifting, in lanes.
inline uint64_t shiftedLanesOf(uint16_t c)
{
    return ((c & 0x001Fu) << 3) | (static_cast<uint64_t>(c & 0x07E0u) << 13) |
           (static_cast<uint64_t>(c & 0xF800u) << 24);
}

/// An RGB565 pixel widened by replication, in lanes: the top bits of each channel repeated
/// below them (five-bit red and blue by 5, six-bit green by 6).
inline uint64_t replicatedLanesOf(uint16_t c)
{
    const uint64_t w = shiftedLanesOf(c);
    return w | ((w >> 5) & 0x0000000700000007ull) | ((w >> 6) & 0x0000000000030000ull);
}

/// div255(s * a + d * (255 - a)) in every lane, packed to RGB565.
inline uint16_t blendLanes(uint64_t s, uint64_t d, uint32_t a)
{
    const uint64_t x = s * a + d * (255 - a);
    const uint64_t q = ((x + ((x >> 8) & 0x000000FF00FF00FFull) + 0x0000000100010001ull) >> 8);
    return static_cast<uint16_t>(((q >> 24) & 0xF800) | ((q >> 13) & 0x07E0) | ((q >> 3) & 0x001F));
}

/// Blends 8-bit source channels onto the shift-widened destination d.
inline uint16_t blendOntoShifted(uint8_t r, uint8_t g, uint8_t b, uint16_t d, uint8_t a)
{
    return blendLanes(lanesOf((static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | b),
                      shiftedLanesOf(d), a);
}

/// Blends an RGB565 source, shift-widened like the destination.
inline uint16_t blend565(uint16_t s, uint16_t d, uint8_t a)
{
    return blendLanes(shiftedLanesOf(s), shiftedLanesOf(d), a);
}

/// Blends the 0x..RRGGBB source rgb (the top byte is ignored) onto the destination d widened
/// by replication.
inline uint16_t blendOntoReplicated(uint32_t rgb, uint16_t d, uint8_t a)
{
    return blendLanes(lanesOf(rgb), replicatedLanesOf(d), a);
}

/// The same with the source as three 8-bit channels.
inline uint16_t blendOntoReplicated(uint8_t r, uint8_t g, uint8_t b, uint16_t d, uint8_t a)
{
    return blendOntoReplicated((static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | b, d, a);
}

// The same blend in 32-bit words, for cores without fast 64-bit arithmetic: red and blue in the
// two 16-bit halves of one word, green alone. Each half holds a sum of two products of 8-bit
// values (at most 255 * 255), so nothing carries across.

/// Red and blue of a 0x..RRGGBB value in the halves of a word (0x00RR00BB).
inline uint32_t redBlueOf(uint32_t rgb)
{
#if defined(__ARM_FEATURE_DSP)
    return __uxtb16(rgb); // bytes 0 and 2 in one instruction
#else
    return rgb & 0x00FF00FF;
#endif
}

/// Red and blue of an RGB565 pixel widened by shifting, in the halves of a word (0x00RR00BB).
__attribute__((always_inline)) inline uint32_t shiftedRedBlueOf(uint16_t c)
{
    return ((c & 0xF800u) << 8) | ((c & 0x001Fu) << 3);
}

/// Green of an RGB565 pixel widened by shifting.
__attribute__((always_inline)) inline uint32_t shiftedGreenOf(uint16_t c)
{
    return (c & 0x07E0u) >> 3;
}

/// The RGB565 pixel of red and blue in the halves of a word and green alone, 8 bits each,
/// packed by truncation.
__attribute__((always_inline)) inline uint16_t packRedBlueGreen(uint32_t rb, uint32_t g)
{
    return static_cast<uint16_t>(((rb >> 8) & 0xF800) | ((g << 3) & 0x07E0) | ((rb & 0xFF) >> 3));
}

/// Blends the 0x..RRGGBB source rgb onto d widened by replication, in 32-bit words; equal to
/// blendOntoReplicated.
inline uint16_t blendOntoReplicated32(uint32_t rgb, uint16_t d, uint32_t a)
{
    const uint32_t ia = 255 - a;
    const uint32_t w = shiftedRedBlueOf(d);
    const uint32_t rb = w | ((w >> 5) & 0x00070007u);
    const uint32_t gw = shiftedGreenOf(d);
    const uint32_t g = gw | (gw >> 6);
    const uint32_t xrb = div255rb(redBlueOf(rgb) * a + rb * ia);
    const uint32_t xg = div255(static_cast<uint16_t>(((rgb >> 8) & 0xFF) * a + g * ia));
    return packRedBlueGreen(xrb, xg);
}

/// Blends a source given as shiftedRedBlueOf and shiftedGreenOf onto d widened by shifting, in
/// 32-bit words; equal to blendLanes of both shift-widened. It and its helpers are inlined even
/// where the build optimises for size: they run once per pixel.
__attribute__((always_inline)) inline uint16_t blendShifted32(uint32_t sourceRedBlue, uint32_t sourceGreen,
                                                              uint16_t d, uint32_t a)
{
    const uint32_t ia = 255 - a;
    const uint32_t xrb = div255rb(sourceRedBlue * a + shiftedRedBlueOf(d) * ia);
    const uint32_t xg = div255(static_cast<uint16_t>(sourceGreen * a + shiftedGreenOf(d) * ia));
    return packRedBlueGreen(xrb, xg);
}

// Palettes: a 4-byte header (format, compression, entry count) and then the entries, read
// byte-wise because palette data carries no alignment.

inline const uint8_t* paletteEntries(const uint8_t* clut)
{
    return clut + 4;
}

/// A little-endian 16-bit value at any address.
inline uint16_t readUint16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

/// A little-endian 32-bit value at any address.
inline uint32_t readUint32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

/// A blue, green, red byte triple as 0x00RRGGBB.
inline uint32_t readBGR(const uint8_t* p)
{
    return (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[0];
}

/// Stores value into count pixels two at a time in aligned 32-bit words, eight words per step.
/// Any alignment of p.
inline void fill565Scalar(uint16_t* p, uint32_t count, uint16_t value)
{
    if (count > 0 && (reinterpret_cast<uintptr_t>(p) & 2) != 0)
    {
        *p++ = value;
        count--;
    }
    const uint32_t two = value * 0x10001u;
    // Word stores through memcpy: one aligned store each, without aliasing trouble.
    const auto store = [two](uint16_t* q) { std::memcpy(q, &two, sizeof(two)); };
    for (uint32_t steps = count / 16; steps > 0; steps--, p += 16)
    {
        store(p);
        store(p + 2);
        store(p + 4);
        store(p + 6);
        store(p + 8);
        store(p + 10);
        store(p + 12);
        store(p + 14);
    }
    for (uint32_t words = (count % 16) / 2; words > 0; words--, p += 2)
    {
        store(p);
    }
    if (count % 2 != 0)
    {
        *p = value;
    }
}

/// Stores value into count pixels, 256 bytes per step and a short tail. Any alignment of p.
inline void fill565Vector(uint16_t* p, uint32_t count, uint16_t value)
{
    // Eight pixels in one vector register (a GCC and Clang extension); memcpy stores it at any
    // alignment.
    typedef uint16_t Pixels8 __attribute__((vector_size(16)));
    const Pixels8 v = {value, value, value, value, value, value, value, value};
    const auto store64 = [&v](uint16_t* q)
    {
        // Written out: the compiler does not unroll at the build's optimisation level.
        std::memcpy(q, &v, sizeof(v));
        std::memcpy(q + 8, &v, sizeof(v));
        std::memcpy(q + 16, &v, sizeof(v));
        std::memcpy(q + 24, &v, sizeof(v));
        std::memcpy(q + 32, &v, sizeof(v));
        std::memcpy(q + 40, &v, sizeof(v));
        std::memcpy(q + 48, &v, sizeof(v));
        std::memcpy(q + 56, &v, sizeof(v));
    };
    for (uint32_t steps = count / 128; steps > 0; steps--, p += 128)
    {
        store64(p);
        store64(p + 64);
    }
    for (uint32_t steps = (count % 128) / 8; steps > 0; steps--, p += 8)
    {
        std::memcpy(p, &v, sizeof(v));
    }
    for (uint32_t rest = count % 8; rest > 0; rest--, p++)
    {
        *p = value;
    }
}

/// Stores value into count pixels. Any alignment of p.
inline void fill565(uint16_t* p, uint32_t count, uint16_t value)
{
#if HMI_PIXEL_VECTORS
    fill565Vector(p, count, value);
#else
    fill565Scalar(p, count, value);
#endif
}

/// Eight 16-bit lanes and four 32-bit lanes of one vector register (GCC and Clang extensions).
typedef uint16_t Lanes16 __attribute__((vector_size(16)));
typedef uint32_t Lanes32 __attribute__((vector_size(16)));

/// The low and the high 16-bit halves of eight 32-bit words (four in lo, four in hi), in order.
inline void splitHalves(const Lanes32& lo, const Lanes32& hi, Lanes16& low, Lanes16& high)
{
#if defined(__SSE2__)
    // A signed pack keeps a 16-bit pattern exactly when the word holds it sign-extended: fewer
    // instructions than the general two-register shuffle, which SSE2 lacks.
    const __m128i l = reinterpret_cast<const __m128i&>(lo);
    const __m128i h = reinterpret_cast<const __m128i&>(hi);
    const __m128i lowHalves =
        _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(l, 16), 16), _mm_srai_epi32(_mm_slli_epi32(h, 16), 16));
    const __m128i highHalves = _mm_packs_epi32(_mm_srai_epi32(l, 16), _mm_srai_epi32(h, 16));
    std::memcpy(&low, &lowHalves, sizeof(low));
    std::memcpy(&high, &highHalves, sizeof(high));
#else
    Lanes16 a, b;
    std::memcpy(&a, &lo, sizeof(a));
    std::memcpy(&b, &hi, sizeof(b));
#if defined(__clang__)
    // clang (the fuzz build) spells GCC's two-vector shuffle with constant indices.
    low = __builtin_shufflevector(a, b, 0, 2, 4, 6, 8, 10, 12, 14);
    high = __builtin_shufflevector(a, b, 1, 3, 5, 7, 9, 11, 13, 15);
#else
    low = __builtin_shuffle(a, b, Lanes16{0, 2, 4, 6, 8, 10, 12, 14});
    high = __builtin_shuffle(a, b, Lanes16{1, 3, 5, 7, 9, 11, 13, 15});
#endif
#endif
}

/// True when the alpha bytes of the eight 0xAARRGGBB pixels lo, hi are all 0.
inline bool transparent8(const Lanes32& lo, const Lanes32& hi)
{
#if defined(__SSE2__)
    const Lanes32 alphas = (lo | hi) & 0xFF000000u;
    const __m128i a = reinterpret_cast<const __m128i&>(alphas);
    return _mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_setzero_si128())) == 0xFFFF;
#else
    const Lanes32 alphas = (lo | hi) & 0xFF000000u;
    uint64_t w[2];
    std::memcpy(w, &alphas, sizeof(w));
    return (w[0] | w[1]) == 0;
#endif
}

/// Blends the eight 0xAARRGGBB pixels lo, hi onto eight RGB565 pixels, the replicating way, at
/// global alpha (255 when opaque), in 16-bit vector lanes. The blend is exact at the ends, so no
/// pixel needs a branch: own alpha 0 yields the destination unchanged (widening by replication
/// and packing by truncation undo each other), alpha 255 yields the converted source. Over
/// eight black pixels the destination's products are 0 and are left out.
template <bool opaque>
inline void blend8ARGB8888(uint16_t* dst, const Lanes32& lo, const Lanes32& hi, uint8_t alpha)
{
    Lanes16 gb, ar, d;
    splitHalves(lo, hi, gb, ar); // (green << 8 | blue) and (alpha << 8 | red) of each pixel
    std::memcpy(&d, dst, sizeof(d));
    const Lanes16 r = ar & 0xFF;
    const Lanes16 g = gb >> 8;
    const Lanes16 b = gb & 0xFF;
    Lanes16 a = ar >> 8;
    if (!opaque)
    {
        const Lanes16 x = a * alpha;
        a = (x + 1 + (x >> 8)) >> 8; // div255
    }
    Lanes16 xr = r * a;
    Lanes16 xg = g * a;
    Lanes16 xb = b * a;
    uint64_t dw[2];
    std::memcpy(dw, &d, sizeof(dw));
    if ((dw[0] | dw[1]) != 0)
    {
        const Lanes16 ia = 255 - a;
        const Lanes16 dr = (d >> 11) << 3;
        const Lanes16 dg = ((d >> 5) & 0x3F) << 2;
        const Lanes16 db = (d & 0x1F) << 3;
        xr += (dr | (dr >> 5)) * ia;
        xg += (dg | (dg >> 6)) * ia;
        xb += (db | (db >> 5)) * ia;
    }
    xr = (xr + 1 + (xr >> 8)) >> 8;
    xg = (xg + 1 + (xg >> 8)) >> 8;
    xb = (xb + 1 + (xb >> 8)) >> 8;
    const Lanes16 out = ((xr << 8) & 0xF800) | ((xg << 3) & 0x07E0) | (xb >> 3);
    std::memcpy(dst, &out, sizeof(out));
}

/// Draws count 0xAARRGGBB pixels onto RGB565 at global alpha (above 0), the replicating way,
/// one by one in 32-bit words: transparent pixels are passed over, opaque ones at global alpha
/// 255 stored converted, the others blended.
inline void blendLineARGB8888Scalar(uint16_t* dst, const uint32_t* src, uint32_t count, uint8_t alpha)
{
    const uint32_t* const end = src + count;
    if (alpha == 255)
    {
        for (; src != end; src++, dst++)
        {
            const uint32_t p = *src;
            const uint32_t sa = p >> 24;
            if (sa == 255)
            {
                *dst = fromColor(p);
            }
            else if (sa != 0)
            {
                *dst = blendOntoReplicated32(p, *dst, sa); // div255(sa * 255) is sa
            }
        }
        return;
    }
    for (; src != end; src++, dst++)
    {
        const uint32_t p = *src;
        const uint32_t sa = p >> 24;
        if (sa != 0)
        {
            *dst = blendOntoReplicated32(p, *dst, div255(static_cast<uint16_t>(sa * alpha)));
        }
    }
}

/// The same with groups of eight skipped when transparent and blended together in vector
/// lanes otherwise. The last pixels of a line that fill no group are blended as the line's last
/// eight pixels, before the other groups change the ones they share, and only they are stored;
/// a line shorter than a group goes one by one.
template <bool opaque>
inline void blendLineARGB8888Lanes(uint16_t* dst, const uint32_t* src, uint32_t count, uint8_t alpha)
{
    const uint32_t tail = count % 8;
    uint16_t last[8];
    Lanes32 lo, hi;
    if (count >= 8 && tail != 0)
    {
        std::memcpy(last, dst + count - 8, sizeof(last));
        std::memcpy(&lo, src + count - 8, sizeof(lo));
        std::memcpy(&hi, src + count - 4, sizeof(hi));
        blend8ARGB8888<opaque>(last, lo, hi, alpha);
    }
    for (uint32_t groups = count / 8; groups > 0; groups--, src += 8, dst += 8)
    {
        std::memcpy(&lo, src, sizeof(lo));
        std::memcpy(&hi, src + 4, sizeof(hi));
        if (!transparent8(lo, hi))
        {
            blend8ARGB8888<opaque>(dst, lo, hi, alpha);
        }
    }
    if (tail == 0)
    {
        return;
    }
    if (count >= 8)
    {
        std::memcpy(dst, last + 8 - tail, tail * sizeof(uint16_t));
        return;
    }
    for (const uint32_t* const end = src + tail; src != end; src++, dst++)
    {
        const uint32_t sa = *src >> 24;
        if (sa == 255 && opaque)
        {
            *dst = fromColor(*src);
        }
        else if (sa != 0)
        {
            *dst = blendOntoReplicated(
                *src, *dst, opaque ? static_cast<uint8_t>(sa) : div255(static_cast<uint16_t>(sa * alpha)));
        }
    }
}

/// blendLineARGB8888Lanes with the global alpha's test taken out of the loop.
inline void blendLineARGB8888Vector(uint16_t* dst, const uint32_t* src, uint32_t count, uint8_t alpha)
{
    if (alpha == 255)
    {
        blendLineARGB8888Lanes<true>(dst, src, count, alpha);
    }
    else
    {
        blendLineARGB8888Lanes<false>(dst, src, count, alpha);
    }
}

/// Draws count 0xAARRGGBB pixels onto RGB565 at global alpha (above 0), the replicating way,
/// in vector lanes where the core has them, else one by one.
inline void blendLineARGB8888(uint16_t* dst, const uint32_t* src, uint32_t count, uint8_t alpha)
{
#if HMI_PIXEL_VECTORS
    blendLineARGB8888Vector(dst, src, count, alpha);
#else
    blendLineARGB8888Scalar(dst, src, count, alpha);
#endif
}
} // namespace pixel
} // namespace hmi

#endif
