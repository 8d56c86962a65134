/*
 * Pins down how a glyph record packs its metrics and how the binary font structures are laid out
 * in memory. Width, height, advance, top and kerning position each keep their low 8 bits in a byte
 * of their own and share one flags byte for the higher bits. The tests read the fields through
 * their accessors, write top through setTop, and compare sizes and offsets with fixed numbers.
 */
#include "FontFixtures.hpp"

#include <hmi/Font.hpp>

#include <gtest/gtest.h>

using namespace hmi;

namespace
{
// One flags value with the results expected from all five accessors, so a bit that leaks into a
// neighbouring field is caught too.
struct WideField
{
    const char* name;
    uint8_t low;
    uint8_t flags;
    int width, height, advance, top, kerningPos;
};

class GlyphNodeFields : public ::testing::TestWithParam<WideField>
{
};

// Each high bit lives in the flags; a mix-up of two flag bits shows as a wrong field.
TEST_P(GlyphNodeFields, HighBitsComeFromTheFlags)
{
    const WideField& c = GetParam();
    GlyphNode g;
    std::memset(&g, 0, sizeof(g));
    // All five bytes get the same value, so any difference between the results can come only from
    // the flags.
    g._width = g._height = g._advance = g._top = g._kerningTablePos = c.low;
    g.flags = c.flags;
    EXPECT_EQ(c.width, g.width());
    EXPECT_EQ(c.height, g.height());
    EXPECT_EQ(c.advance, g.advance());
    EXPECT_EQ(c.top, g.top());
    EXPECT_EQ(c.kerningPos, g.kerningTablePos());
}

// Top is signed: bit 8 adds 256 and bit 9 subtracts 512, so 0xFF with both gives -1. The kerning
// position takes three flag bits, so 0x05 over 0x34 reads as 0x534.
INSTANTIATE_TEST_SUITE_P(
    Flags, GlyphNodeFields,
    ::testing::Values(WideField{"none", 0x12, 0x00, 0x12, 0x12, 0x12, 0x12, 0x12},
                      WideField{"width", 0x12, GLYPH_DATA_WIDTH_BIT8, 0x112, 0x12, 0x12, 0x12, 0x12},
                      WideField{"height", 0x12, GLYPH_DATA_HEIGHT_BIT8, 0x12, 0x112, 0x12, 0x12, 0x12},
                      WideField{"advance", 0x12, GLYPH_DATA_ADVANCE_BIT8, 0x12, 0x12, 0x112, 0x12, 0x12},
                      WideField{"topBit8", 0x12, GLYPH_DATA_TOP_BIT8, 0x12, 0x12, 0x12, 0x112, 0x12},
                      // _top 0xF0 with both top flags: 0xF0 + 256 - 512 = -16.
                      WideField{"negativeTop", 0xF0, GLYPH_DATA_TOP_BIT8 | GLYPH_DATA_TOP_BIT9, 0xF0, 0xF0,
                                0xF0, -16, 0xF0},
                      WideField{"topBit9Only", 0x00, GLYPH_DATA_TOP_BIT9, 0, 0, 0, -512, 0},
                      WideField{"kerningBits", 0x34, 0x05, 0x34, 0x34, 0x34, 0x34, 0x534},
                      WideField{"everything", 0xFF, 0xFF, 0x1FF, 0x1FF, 0x1FF, -1, 0x7FF}),
    [](const ::testing::TestParamInfo<WideField>& testInfo) { return std::string(testInfo.param.name); });

TEST(GlyphNode, SetTopRoundTripsTheTenBitRangeAndKeepsOtherFlags)
{
    // Width, height and advance lie above 255 and the kerning position above 0xFF, so each has
    // flag bits set that setTop could destroy.
    GlyphNode g = test::glyph('A', 300, 260, 0, 0, 270, 0, 0x3FF, 1);
    const uint8_t others = g.flags & ~(GLYPH_DATA_TOP_BIT8 | GLYPH_DATA_TOP_BIT9);
    for (int top = -512; top <= 511; ++top)
    {
        g.setTop(static_cast<int16_t>(top));
        ASSERT_EQ(top, g.top());
        ASSERT_EQ(others, g.flags & ~(GLYPH_DATA_TOP_BIT8 | GLYPH_DATA_TOP_BIT9));
    }
    EXPECT_EQ(300, g.width());
    EXPECT_EQ(260, g.height());
    EXPECT_EQ(270, g.advance());
    EXPECT_EQ(0x3FF, g.kerningTablePos());
}

TEST(GlyphNode, RecordsHaveTheTableLayout)
{
    // 14 is not a multiple of 4, so in an array every second record misses 4-byte alignment.
    EXPECT_EQ(14u, sizeof(GlyphNode));
    EXPECT_EQ(2u, alignof(GlyphNode)); // tables need only 2-byte alignment
    EXPECT_EQ(4u, offsetof(GlyphNode, unicode));
    EXPECT_EQ(13u, offsetof(GlyphNode, flags));
    EXPECT_EQ(4u, sizeof(KerningNode));
    EXPECT_EQ(2u, offsetof(KerningNode, distance));
    EXPECT_EQ(44u, sizeof(BinaryFontData));
    EXPECT_EQ(28u, offsetof(BinaryFontData, numberOfGlyphs));
    EXPECT_EQ(34u, offsetof(BinaryFontData, pixAboveTop));
    EXPECT_EQ(40u, offsetof(BinaryFontData, fallbackChar));
}
} // namespace
