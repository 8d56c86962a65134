// Decoded lines (blue, green, red bytes) to RGB565.
//
// The vector paths compute each 16-bit output as (R' << 8) | ((B + 64 G') >> 3), where
// R' = R & 0xF8 and G' = G & 0xFC: the sum B + 64 G' is one multiply-add of a byte pair
// (pmaddubsw with the factors 1 and 64, at most 16,383), and shifting it right by three leaves
// B >> 3 in bits 0-4 and G' << 3 in bits 5-10, so the result is the formula's. The bytes are
// masked as they are loaded, each with the mask of its place in the three-byte pattern.
//
// Eight output pixels take 24 input bytes, more than one 16-byte shuffle can pick from, so each
// group of eight reads two windows X and Y: X holds its first 16 bytes, Y the rest. Two
// shuffles of X and Y give each pixel's word (B, G'), two more its word (0, R'), and each pair
// is joined with an OR. AVX2 does two groups at once, one in each 128-bit lane: X is bytes
// 0-31 and Y bytes 16-47 of the 48 the sixteen pixels take, so nothing outside them is read.

#include <video/BGRLine.hpp>

#include <cstring>
#include <utility>

#if defined(HMI_BGRLINE_X86)
#include <immintrin.h>
#endif

namespace hmi
{
namespace bgrline
{
namespace
{
inline uint16 toRGB565(const uint8_t* bgr)
{
    return static_cast<uint16>(((bgr[2] << 8) & 0xF800) | ((bgr[1] << 3) & 0x07E0) | (bgr[0] >> 3));
}
} // namespace

// Four pixels are twelve bytes, read as three 32-bit words (little-endian: B0 G0 R0 B1 |
// G1 R1 B2 G2 | R2 B3 G3 R3) and written as one 64-bit word; the last ones go one by one.
void convertPortable(uint8_t* out, const uint8_t* in, uint32 count)
{
    uint32 x = 0;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    for (; x + 4 <= count; x += 4, in += 12, out += 8)
    {
        uint32 w[3];
        std::memcpy(w, in, sizeof(w));
        const uint64 p0 = ((w[0] >> 8) & 0xF800) | ((w[0] >> 5) & 0x07E0) | ((w[0] >> 3) & 0x001F);
        const uint64 p1 = ((w[1] >> 0) & 0xF800) | ((w[1] << 3) & 0x07E0) | ((w[0] >> 27) & 0x001F);
        const uint64 p2 = ((w[2] << 8) & 0xF800) | ((w[1] >> 21) & 0x07E0) | ((w[1] >> 19) & 0x001F);
        const uint64 p3 = ((w[2] >> 16) & 0xF800) | ((w[2] >> 13) & 0x07E0) | ((w[2] >> 11) & 0x001F);
        const uint64 four = p0 | (p1 << 16) | (p2 << 32) | (p3 << 48);
        std::memcpy(out, &four, sizeof(four));
    }
#endif
    for (; x < count; x++, in += 3, out += 2)
    {
        const uint16 value = toRGB565(in);
        std::memcpy(out, &value, sizeof(value));
    }
}

#if defined(HMI_BGRLINE_X86)
namespace
{
const uint8_t ZERO = 0x80; // a shuffle index that gives a zero byte

/// The masks and shuffles of groups of eight pixels for a vector of `lanes` 128-bit lanes whose
/// window Y starts `yOffset` bytes after window X (lane L of X starts at byte 16 L).
struct Tables
{
    uint8_t maskX[32];
    uint8_t maskY[32];
    uint8_t wordX[32]; // (B, G') from X
    uint8_t wordY[32]; // (B, G') from Y
    uint8_t redX[32];  // (0, R') from X
    uint8_t redY[32];  // (0, R') from Y
};

constexpr uint8_t maskOf(uint32 offset)
{
    return offset % 3 == 0 ? 0xFF : offset % 3 == 1 ? 0xFC : 0xF8; // B, G, R
}

constexpr Tables makeTables(uint32 lanes, uint32 yOffset)
{
    Tables t = {};
    for (uint32 lane = 0; lane < lanes; lane++)
    {
        const uint32 xStart = 16 * lane;
        const uint32 yStart = yOffset + 16 * lane;
        for (uint32 k = 0; k < 16; k++)
        {
            t.maskX[16 * lane + k] = maskOf(xStart + k);
            t.maskY[16 * lane + k] = maskOf(yStart + k);
        }
        for (uint32 i = 0; i < 8; i++)
        {
            const uint32 pixel = 3 * (8 * lane + i);
            const uint32 at = 16 * lane + 2 * i;
            const uint32 sources[3] = {pixel, pixel + 1, pixel + 2}; // B, G, R
            for (uint32 h = 0; h < 2; h++)
            {
                const uint32 s = sources[h];
                const bool inX = s < xStart + 16;
                t.wordX[at + h] = inX ? static_cast<uint8_t>(s - xStart) : ZERO;
                t.wordY[at + h] = inX ? ZERO : static_cast<uint8_t>(s - yStart);
            }
            const uint32 r = sources[2];
            const bool inX = r < xStart + 16;
            t.redX[at] = ZERO;
            t.redY[at] = ZERO;
            t.redX[at + 1] = inX ? static_cast<uint8_t>(r - xStart) : ZERO;
            t.redY[at + 1] = inX ? ZERO : static_cast<uint8_t>(r - yStart);
        }
    }
    return t;
}

alignas(32) constexpr Tables TABLES_128 = makeTables(1, 8);
alignas(32) constexpr Tables TABLES_256 = makeTables(2, 16);
} // namespace

__attribute__((target("ssse3"))) void convertSSSE3(uint8_t* out, const uint8_t* in, uint32 count)
{
    const Tables& t = TABLES_128;
    const __m128i maskX = _mm_load_si128(reinterpret_cast<const __m128i*>(t.maskX));
    const __m128i maskY = _mm_load_si128(reinterpret_cast<const __m128i*>(t.maskY));
    const __m128i wordX = _mm_load_si128(reinterpret_cast<const __m128i*>(t.wordX));
    const __m128i wordY = _mm_load_si128(reinterpret_cast<const __m128i*>(t.wordY));
    const __m128i redX = _mm_load_si128(reinterpret_cast<const __m128i*>(t.redX));
    const __m128i redY = _mm_load_si128(reinterpret_cast<const __m128i*>(t.redY));
    const __m128i factors = _mm_set1_epi16(64 << 8 | 1);
    for (uint32 groups = count / 8; groups != 0; groups--, in += 24, out += 16)
    {
        const __m128i a = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in)), maskX);
        const __m128i b = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 8)), maskY);
        const __m128i word = _mm_or_si128(_mm_shuffle_epi8(a, wordX), _mm_shuffle_epi8(b, wordY));
        const __m128i red = _mm_or_si128(_mm_shuffle_epi8(a, redX), _mm_shuffle_epi8(b, redY));
        const __m128i low = _mm_srli_epi16(_mm_maddubs_epi16(word, factors), 3);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_or_si128(red, low));
    }
    convertPortable(out, in, count % 8);
}

namespace
{
/// The constants of the AVX2 path, in registers while a line is packed.
struct Vectors256
{
    __m256i maskX;
    __m256i maskY;
    __m256i wordX;
    __m256i wordY;
    __m256i redX;
    __m256i redY;
    __m256i factors;
};

__attribute__((target("avx2"))) inline void sixteen(uint8_t* out, const uint8_t* in, const Vectors256& v)
{
    const __m256i a = _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in)), v.maskX);
    const __m256i b =
        _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 16)), v.maskY);
    const __m256i word = _mm256_or_si256(_mm256_shuffle_epi8(a, v.wordX), _mm256_shuffle_epi8(b, v.wordY));
    const __m256i red = _mm256_or_si256(_mm256_shuffle_epi8(a, v.redX), _mm256_shuffle_epi8(b, v.redY));
    const __m256i low = _mm256_srli_epi16(_mm256_maddubs_epi16(word, v.factors), 3);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_or_si256(red, low));
}

/// Groups K... of sixteen pixels from `out` and `in` on, without a loop.
template <size_t... K>
__attribute__((target("avx2"))) inline void groups(uint8_t* out, const uint8_t* in, const Vectors256& v,
                                                   std::index_sequence<K...>)
{
    (sixteen(out + 32 * K, in + 48 * K, v), ...);
}

} // namespace

__attribute__((target("avx2"))) void convertAVX2(uint8_t* out, const uint8_t* in, uint32 count)
{
    const Tables& t = TABLES_256;
    const Vectors256 v = {_mm256_load_si256(reinterpret_cast<const __m256i*>(t.maskX)),
                          _mm256_load_si256(reinterpret_cast<const __m256i*>(t.maskY)),
                          _mm256_load_si256(reinterpret_cast<const __m256i*>(t.wordX)),
                          _mm256_load_si256(reinterpret_cast<const __m256i*>(t.wordY)),
                          _mm256_load_si256(reinterpret_cast<const __m256i*>(t.redX)),
                          _mm256_load_si256(reinterpret_cast<const __m256i*>(t.redY)),
                          _mm256_set1_epi16(64 << 8 | 1)};
    // Rounds of fifteen groups (a display line of 240 pixels is one), then of five, keep the
    // loop's own instructions few against the work; up to four groups are left, done without
    // a loop, and the last pixels by the SSSE3 path.
    uint32 n = count / 16;
    for (; n >= 15; n -= 15, in += 48 * 15, out += 32 * 15)
    {
        groups(out, in, v, std::make_index_sequence<15>());
    }
    for (; n >= 5; n -= 5, in += 48 * 5, out += 32 * 5)
    {
        groups(out, in, v, std::make_index_sequence<5>());
    }
    if (n != 0)
    {
        switch (n)
        {
        case 4:
            groups(out, in, v, std::make_index_sequence<4>());
            break;
        case 3:
            groups(out, in, v, std::make_index_sequence<3>());
            break;
        case 2:
            groups(out, in, v, std::make_index_sequence<2>());
            break;
        default:
            groups(out, in, v, std::make_index_sequence<1>());
            break;
        }
    }
    if (count % 16 != 0)
    {
        convertSSSE3(out + 32 * n, in + 48 * n, count % 16);
    }
}

bool hasSSSE3()
{
    return __builtin_cpu_supports("ssse3");
}

bool hasAVX2()
{
    return __builtin_cpu_supports("avx2");
}
#endif

Converter best()
{
#if defined(HMI_BGRLINE_X86)
    static const Converter chosen = hasAVX2() ? convertAVX2 : hasSSSE3() ? convertSSSE3 : convertPortable;
    return chosen;
#else
    return convertPortable;
#endif
}
} // namespace bgrline
} // namespace hmi
