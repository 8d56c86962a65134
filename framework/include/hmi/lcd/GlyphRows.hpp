#ifndef HMI_LCD_GLYPHROWS_HPP
#define HMI_LCD_GLYPHROWS_HPP

// Glyph rows blended onto RGB565: pixel by pixel along any direction of the frame buffer, and,
// where the core has vector lanes, eight frame-buffer pixels of a line at a time.
//
// A glyph row is count values of bpp bits (1, 2, 4 or 8) read from bit `bit` of the glyph's
// data on, the leftmost pixel in the least significant bits of a byte. A value v gives the
// coverage v * (255 / (2^bpp - 1)); the ink's alpha scales it, a = div255(alpha * coverage),
// and the colour is blended onto the pixel widened by replication:
// div255(colour * a + pixel * (255 - a)) in every channel, packed by truncation. Value 0
// leaves the pixel alone; full coverage at alpha 255 yields the colour itself.

#include <cstring>
#include <hmi/lcd/Pixel.hpp>

#if HMI_PIXEL_VECTORS && defined(__SSE2__)
#include <emmintrin.h>
#endif

/// 1 where glyph rows are blended in vector lanes; the lanes read glyph data as little-endian
/// words.
#if HMI_PIXEL_VECTORS && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#define HMI_GLYPH_ROW_VECTORS 1
#else
#define HMI_GLYPH_ROW_VECTORS 0
#endif

namespace hmi
{
namespace glyph
{
/// What a glyph is drawn with: a 0x..RRGGBB colour and an alpha above 0.
struct Ink
{
    Ink(uint32_t color, uint8_t a)
        : lanes(pixel::lanesOf(color & 0xFFFFFF)), native(pixel::fromColor(color)), alpha(a),
          red(static_cast<uint8_t>(color >> 16)), green(static_cast<uint8_t>(color >> 8)),
          blue(static_cast<uint8_t>(color))
    {
    }
    uint64_t lanes;  ///< the colour in the blending lanes of pixel::blendLanes
    uint16_t native; ///< the colour in RGB565
    uint8_t alpha;
    uint8_t red, green, blue;
};

/// The pixel value of bpp bits at bit `bit` of data.
inline int valueAt(const uint8_t* data, uint32_t bit, int bpp)
{
    return (data[bit >> 3] >> (bit & 7)) & ((1 << bpp) - 1);
}

/// Blends count pixels of a glyph row onto dst, dst + step, dst + 2 * step, ...
inline void blendRowScalar(uint16_t* dst, int32_t step, const uint8_t* data, uint32_t bit, int count, int bpp,
                           const Ink& ink)
{
    const int coverageScale = 255 / ((1 << bpp) - 1);
    for (; count > 0; count--, bit += static_cast<uint32_t>(bpp), dst += step)
    {
        const int value = valueAt(data, bit, bpp);
        if (value == 0)
        {
            continue;
        }
        const int coverage = value * coverageScale;
        if (ink.alpha == 255)
        {
            // div255(255 * coverage) is the coverage itself.
            *dst = coverage == 255 ? ink.native
                                   : pixel::blendLanes(ink.lanes, pixel::replicatedLanesOf(*dst),
                                                       static_cast<uint32_t>(coverage));
            continue;
        }
        const uint8_t a = pixel::div255(static_cast<uint16_t>(ink.alpha * coverage));
        *dst = pixel::blendLanes(ink.lanes, pixel::replicatedLanesOf(*dst), a);
    }
}

#if HMI_GLYPH_ROW_VECTORS
/// Eight 16-bit lanes (a GCC and Clang extension).
typedef uint16_t Lanes __attribute__((vector_size(16)));

inline Lanes splat(uint16_t v)
{
    return Lanes{v, v, v, v, v, v, v, v};
}

/// (a * b) >> 16 in every lane.
inline Lanes mulHigh(Lanes a, Lanes b)
{
#if defined(__SSE2__)
    return reinterpret_cast<Lanes>(
        _mm_mulhi_epu16(reinterpret_cast<__m128i>(a), reinterpret_cast<__m128i>(b)));
#else
    typedef uint32_t Wide __attribute__((vector_size(32)));
    const Wide x = __builtin_convertvector(a, Wide) * __builtin_convertvector(b, Wide);
    return __builtin_convertvector(x >> 16, Lanes);
#endif
}

/// (x * 0x8081) >> 16 in every lane; shifted right by 7 more it is div255(x), exact for x at
/// most 255 * 255 (255 * 0x8081 is 2^23 + 127, too little to reach the next multiple).
inline Lanes div255Times128(Lanes x)
{
    return mulHigh(x, splat(0x8081));
}

/// div255(x) in every lane.
inline Lanes div255(Lanes x)
{
    return div255Times128(x) >> 7;
}

/// 64 bits of the glyph's data from bit `bit` on, where bit lies before end and the data is at
/// least eight bytes long; nothing at or behind end is read.
inline uint64_t bitsAt(const uint8_t* data, const uint8_t* end, uint32_t bit)
{
    const uint8_t* const p = data + (bit >> 3);
    // The eight bytes from p on, or the last eight bytes of the data near its end.
    const uint8_t* const q = end - p >= 8 ? p : end - 8;
    uint64_t w;
    std::memcpy(&w, q, sizeof(w));
    return w >> (8 * (p - q) + (bit & 7));
}

/// The n values (at most 8) of bpp bits from bit `bit` of the glyph's data on, moved up by
/// `skip` values (n + skip at most 8), nothing above them.
template <int BPP>
inline uint64_t valuesAt(const uint8_t* data, const uint8_t* end, uint32_t bit, int n, int skip)
{
    const uint64_t w = bitsAt(data, end, bit);
    return (n * BPP < 64 ? w & ((1ull << (n * BPP)) - 1) : w) << (skip * BPP);
}

/// Eight values of bpp bits, the first in the lowest bits of w, spread into eight bytes.
template <int BPP> inline uint64_t spreadToBytes(uint64_t w)
{
    // Halves, quarters and eighths move apart in turn: values 4-7 to bits 32 on, then 2-3 and
    // 6-7 to bits 16 and 48 on, then every odd value to the byte above.
    w = (w | (w << (32 - 4 * BPP))) & (((1ull << (4 * BPP)) - 1) * 0x0000000100000001ull);
    w = (w | (w << (16 - 2 * BPP))) & (((1ull << (2 * BPP)) - 1) * 0x0001000100010001ull);
    w = (w | (w << (8 - BPP))) & (((1ull << BPP) - 1) * 0x0101010101010101ull);
    return w;
}

template <> inline uint64_t spreadToBytes<8>(uint64_t w)
{
    return w;
}

/// Eight values of bpp bits (the first in the lowest bits of w, nothing above them) in lanes.
template <int BPP> inline Lanes lanesOfValues(uint64_t w)
{
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    if (BPP == 4)
    {
        // The low and the high nibbles of the bytes, interleaved.
        const __m128i v = _mm_cvtsi64_si128(static_cast<long long>(w));
        const __m128i nibble = _mm_set1_epi8(0x0F);
        const __m128i bytes =
            _mm_unpacklo_epi8(_mm_and_si128(v, nibble), _mm_and_si128(_mm_srli_epi16(v, 4), nibble));
        return reinterpret_cast<Lanes>(_mm_unpacklo_epi8(bytes, zero));
    }
    const __m128i bytes = _mm_cvtsi64_si128(static_cast<long long>(spreadToBytes<BPP>(w)));
    return reinterpret_cast<Lanes>(_mm_unpacklo_epi8(bytes, zero));
#else
    typedef uint8_t Bytes __attribute__((vector_size(8)));
    w = spreadToBytes<BPP>(w);
    Bytes bytes;
    std::memcpy(&bytes, &w, sizeof(bytes));
    return __builtin_convertvector(bytes, Lanes);
#endif
}

/// The ink's colour channels and alpha spread over the lanes, once for a glyph.
struct LaneInk
{
    explicit LaneInk(const Ink& ink)
        : red(splat(ink.red)), green(splat(ink.green)), blue(splat(ink.blue)), alpha(ink.alpha)
    {
    }
    Lanes red, green, blue;
    uint16_t alpha;
};

/// Blends eight pixels at p with the eight values of bpp bits in `values` (the first in the
/// lowest bits); a pixel of value 0 is stored again unchanged.
template <int BPP>
__attribute__((always_inline)) inline void blendWindow(uint16_t* p, uint64_t values, const LaneInk& ink)
{
    if (values == 0)
    {
        return;
    }
    Lanes a = lanesOfValues<BPP>(values);
    if (BPP != 8)
    {
        a *= static_cast<uint16_t>(255 / ((1 << BPP) - 1)); // coverage
    }
    if (ink.alpha != 255)
    {
        a = div255(a * ink.alpha);
    }
    Lanes d;
    std::memcpy(&d, p, sizeof(d));
    const Lanes ia = 255 - a;
    // Replicating widening as one multiply: a five-bit channel c at bits 11-15 times 264,
    // shifted down by 16, is (c << 3) | (c >> 2); the six-bit green at bits 5-10 times 8320 is
    // (g << 2) | (g >> 4).
    const Lanes r = mulHigh(d & 0xF800, splat(264));
    const Lanes g = mulHigh(d & 0x07E0, splat(8320));
    const Lanes b = mulHigh(d << 11, splat(264));
    // m = div255(x) * 128 plus at most 127: its top bits place each channel for packing.
    const Lanes mr = div255Times128(ink.red * a + r * ia);
    const Lanes mg = div255Times128(ink.green * a + g * ia);
    const Lanes mb = div255Times128(ink.blue * a + b * ia);
    d = ((mr + mr) & 0xF800) | ((mg >> 4) & 0x07E0) | (mb >> 10);
    std::memcpy(p, &d, sizeof(d));
}

template <int BPP>
inline bool blendRowsVector(uint16_t* dst, int32_t lineStep, int rows, const uint8_t* data,
                            const uint8_t* end, uint32_t bit, uint32_t rowBits, int count, int before,
                            int after, const Ink& ink)
{
    const LaneInk lanes(ink);
    if (count >= 8)
    {
        const int whole = count & ~7;
        for (; rows > 0; rows--, dst += lineStep, bit += rowBits)
        {
            for (int c = 0; c < whole; c += 8)
            {
                blendWindow<BPP>(dst + c,
                                 valuesAt<BPP>(data, end, bit + static_cast<uint32_t>(c * BPP), 8, 0), lanes);
            }
            if (whole < count)
            {
                // The last eight pixels of the row, the ones already drawn among them left as
                // they are.
                blendWindow<BPP>(dst + count - 8,
                                 valuesAt<BPP>(data, end, bit + static_cast<uint32_t>(whole * BPP),
                                               count - whole, 8 - (count - whole)),
                                 lanes);
            }
        }
        return true;
    }
    // Eight pixels around the row, inside the room it has on either side.
    int first = count + after - 8;
    if (first > 0)
    {
        first = 0;
    }
    if (first < -before)
    {
        first = -before;
    }
    if (first + 8 > count + after)
    {
        return false;
    }
    for (; rows > 0; rows--, dst += lineStep, bit += rowBits)
    {
        blendWindow<BPP>(dst + first, valuesAt<BPP>(data, end, bit, count, -first), lanes);
    }
    return true;
}

/// Blends rows glyph rows of count pixels each onto dst[0, count), dst[lineStep, lineStep +
/// count), ..., each row along one frame-buffer line, eight pixels at a time in vector lanes.
/// Row i starts at bit `bit` + i * rowBits of the glyph's data; end is the end of that data,
/// nothing at or behind it is read. The pixels [-before, 0) and [count, count + after) of each
/// line belong to the area being drawn: they may be stored again, unchanged, so that rows
/// shorter than the lanes need no partial loads and stores. False, with nothing drawn, when
/// fewer than eight pixels of a line are available in all.
inline bool blendRowsVector(uint16_t* dst, int32_t lineStep, int rows, const uint8_t* data,
                            const uint8_t* end, uint32_t bit, uint32_t rowBits, int count, int bpp,
                            int before, int after, const Ink& ink)
{
    // The reads take eight bytes at a time: a glyph with less data is read from a copy.
    uint8_t padded[8] = {};
    if (end - data < 8)
    {
        for (int i = 0; data + i < end; i++)
        {
            padded[i] = data[i];
        }
        data = padded;
        end = padded + sizeof(padded);
    }
    switch (bpp)
    {
    case 1:
        return blendRowsVector<1>(dst, lineStep, rows, data, end, bit, rowBits, count, before, after, ink);
    case 2:
        return blendRowsVector<2>(dst, lineStep, rows, data, end, bit, rowBits, count, before, after, ink);
    case 4:
        return blendRowsVector<4>(dst, lineStep, rows, data, end, bit, rowBits, count, before, after, ink);
    default:
        return blendRowsVector<8>(dst, lineStep, rows, data, end, bit, rowBits, count, before, after, ink);
    }
}
#endif
} // namespace glyph
} // namespace hmi

#endif
