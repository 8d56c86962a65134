// Glyph rows, in vector lanes and pixel by pixel, against the per-channel model: every coverage
// on every channel value, every alpha, and rows of every length, depth and bit offset with
// room of every size beside them and their data ending where the last row ends.

#include <gtest/gtest.h>

#include <support/PixelModel.hpp>

#include <hmi/lcd/GlyphRows.hpp>
#include <random>
#include <vector>

namespace hmi
{
namespace test
{
namespace
{
/// Coverage v * 255 / max, a = alpha * coverage / 255, the colour blended onto the replicated
/// pixel; value 0 leaves it, full coverage at alpha 255 is the colour.
uint16_t model(uint32_t color, uint16_t old, int v, int bpp, int alpha)
{
    const int maxValue = (1 << bpp) - 1;
    if (v == 0)
    {
        return old;
    }
    const int coverage = v * (255 / maxValue);
    if (coverage == 255 && alpha == 255)
    {
        return pack(argbColor(color));
    }
    return refBlend(argbColor(color), replicated(old), alpha * coverage / 255);
}

/// Rows of values of bpp bits, row r from bit `offset` + r * rowBits on; the data ends with
/// the byte of the last value.
std::vector<uint8_t> packRows(const std::vector<std::vector<int>>& rows, int bpp, int offset, int rowBits)
{
    const int bits =
        offset + (static_cast<int>(rows.size()) - 1) * rowBits + static_cast<int>(rows[0].size()) * bpp;
    std::vector<uint8_t> data((bits + 7) / 8, 0);
    for (size_t r = 0; r < rows.size(); r++)
    {
        for (size_t i = 0; i < rows[r].size(); i++)
        {
            const int bit = offset + static_cast<int>(r) * rowBits + static_cast<int>(i) * bpp;
            data[bit / 8] = static_cast<uint8_t>(data[bit / 8] | (rows[r][i] << (bit % 8)));
        }
    }
    return data;
}

/// Every destination channel value: red and blue run through their 32 values twice, green
/// through its 64, blue against red.
uint16_t channelsOf(int k)
{
    return static_cast<uint16_t>(((k & 31) << 11) | (k << 5) | (31 - (k & 31)));
}

#if HMI_GLYPH_ROW_VECTORS
TEST(GlyphRows, LanesBlendEveryCoverageOntoEveryChannelValueExactly)
{
    // 8-bit values 0-255 at alpha 255 are the blend alphas themselves: 32 rows of 8.
    std::vector<uint8_t> data(256);
    for (int v = 0; v < 256; v++)
    {
        data[v] = static_cast<uint8_t>(v);
    }
    std::vector<uint16_t> line(256);
    for (int s = 0; s < 256; s++)
    {
        const uint32_t color = static_cast<uint32_t>((s << 16) | (s << 8) | (255 - s));
        const glyph::Ink ink(color, 255);
        for (int k = 0; k < 64; k++)
        {
            const uint16_t old = channelsOf(k);
            line.assign(line.size(), old);
            ASSERT_TRUE(glyph::blendRowsVector(line.data(), 8, 32, data.data(), data.data() + data.size(), 0,
                                               64, 8, 8, 0, 0, ink));
            for (int v = 0; v < 256; v++)
            {
                ASSERT_EQ(model(color, old, v, 8, 255), line[v])
                    << std::hex << "colour " << color << " pixel " << old << std::dec << " coverage " << v;
            }
        }
    }
}
#endif

TEST(GlyphRows, EveryAlphaScalesTheCoverageOfEveryDepth)
{
    std::mt19937 random(7);
    const uint32_t colors[] = {0xFFFFFF, 0x13C5F7};
    for (const int bpp : {1, 2, 4})
    {
        const int values = 1 << bpp;
        std::vector<std::vector<int>> rows(1, std::vector<int>(8));
        for (int i = 0; i < 8; i++)
        {
            rows[0][i] = i % values;
        }
        const std::vector<uint8_t> data = packRows(rows, bpp, 0, 8 * bpp);
        for (const uint32_t color : colors)
        {
            for (int alpha = 1; alpha < 256; alpha++)
            {
                const glyph::Ink ink(color, static_cast<uint8_t>(alpha));
                std::vector<uint16_t> before(8);
                for (uint16_t& p : before)
                {
                    p = static_cast<uint16_t>(random());
                }
                std::vector<uint16_t> scalar = before;
                glyph::blendRowScalar(scalar.data(), 1, data.data(), 0, 8, bpp, ink);
#if HMI_GLYPH_ROW_VECTORS
                std::vector<uint16_t> lanes = before;
                ASSERT_TRUE(glyph::blendRowsVector(lanes.data(), 8, 1, data.data(), data.data() + data.size(),
                                                   0, 8 * bpp, 8, bpp, 0, 0, ink));
#endif
                for (int i = 0; i < 8; i++)
                {
                    const uint16_t expected = model(color, before[i], rows[0][i], bpp, alpha);
                    ASSERT_EQ(expected, scalar[i]) << "bpp " << bpp << " alpha " << alpha << " pixel " << i;
#if HMI_GLYPH_ROW_VECTORS
                    ASSERT_EQ(expected, lanes[i]) << "bpp " << bpp << " alpha " << alpha << " pixel " << i;
#endif
                }
            }
        }
    }
}

// Three rows of count pixels, one a line of the buffer between guards, with `before` and
// `after` pixels of room: the row's pixels follow the model and nothing else changes (room
// may be stored again, unchanged). The data is read up to its last byte and no further,
// which the sanitizer build checks.
TEST(GlyphRows, RowsOfEveryLengthDepthAndOffsetDrawOnlyTheirPixels)
{
    std::mt19937 random(3);
    const uint32_t color = 0xFF4080F0;
    const int GUARD = 12;
    const int rooms[] = {0, 1, 3, 7, 8};
    for (const int bpp : {1, 2, 4, 8})
    {
        for (int count = 1; count <= 20; count++)
        {
            for (int offset = 0; offset < 8; offset += bpp)
            {
                // Packed rows, and rows padded to whole bytes plus one.
                for (const int rowBits : {count * bpp, (count * bpp + 7) / 8 * 8 + 8})
                {
                    std::vector<std::vector<int>> rows(3, std::vector<int>(static_cast<size_t>(count)));
                    for (auto& row : rows)
                    {
                        for (int& v : row)
                        {
                            v = static_cast<int>(random() % (1u << bpp));
                        }
                    }
                    const std::vector<uint8_t> data = packRows(rows, bpp, offset, rowBits);
                    for (const int alpha : {255, 90})
                    {
                        const glyph::Ink ink(color, static_cast<uint8_t>(alpha));
                        for (const int before : rooms)
                        {
                            for (const int after : rooms)
                            {
                                const int lineLength = GUARD + before + count + after + GUARD;
                                std::vector<uint16_t> old(static_cast<size_t>(lineLength * 3));
                                for (uint16_t& p : old)
                                {
                                    p = static_cast<uint16_t>(random());
                                }
                                const size_t first = static_cast<size_t>(GUARD + before);
                                std::vector<uint16_t> scalar = old;
                                for (int r = 0; r < 3; r++)
                                {
                                    glyph::blendRowScalar(
                                        scalar.data() + first + r * lineLength, 1, data.data(),
                                        static_cast<uint32_t>(offset + r * rowBits), count, bpp, ink);
                                }
                                std::vector<uint16_t> lanes = old;
#if HMI_GLYPH_ROW_VECTORS
                                const bool drawn = glyph::blendRowsVector(
                                    lanes.data() + first, lineLength, 3, data.data(),
                                    data.data() + data.size(), static_cast<uint32_t>(offset),
                                    static_cast<uint32_t>(rowBits), count, bpp, before, after, ink);
                                ASSERT_EQ(count >= 8 || before + count + after >= 8, drawn)
                                    << "bpp " << bpp << " count " << count << " room " << before << ","
                                    << after;
                                if (!drawn)
                                {
                                    ASSERT_EQ(old, lanes) << "nothing is drawn when the lanes do not fit";
                                    lanes = scalar;
                                }
#else
                                lanes = scalar;
#endif
                                for (int i = 0; i < lineLength * 3; i++)
                                {
                                    const int r = i / lineLength;
                                    const int column = i % lineLength - static_cast<int>(first);
                                    const uint16_t expected =
                                        column >= 0 && column < count
                                            ? model(color, old[i], rows[r][column], bpp, alpha)
                                            : old[i];
                                    ASSERT_EQ(expected, scalar[i])
                                        << "pixel by pixel: bpp " << bpp << " count " << count << " offset "
                                        << offset << " row " << r << " column " << column;
                                    ASSERT_EQ(expected, lanes[i])
                                        << "lanes: bpp " << bpp << " count " << count << " offset " << offset
                                        << " room " << before << "," << after << " row " << r << " column "
                                        << column;
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
} // namespace
} // namespace test
} // namespace hmi
