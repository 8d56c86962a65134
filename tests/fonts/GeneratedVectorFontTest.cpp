/*
 * Checks how a vector font turns unscaled metrics into pixel metrics for a given scale factor. Two
 * nodes, one kerning table and one page of 16-bit data feed each font, and the expected numbers
 * follow from the scale by hand. The rounding differs from field to field, and the factors 1.5 and
 * 25.5 are chosen to make those differences visible.
 */
#include <hmi/GeneratedVectorFont.hpp>

#include <gtest/gtest.h>

using namespace hmi;

namespace
{
const VectorFontData data = {2, 10, 1, 2, 3, 4, '?', 0};
const VectorFontNode nodes[] = {
    {4, 'A', 10, 20, 15, -3, 12, 0, 2, 0},
    {0, 'B', 0, 5, 5, 0, 6, 0, 0, 0},
};
const VectorKerningNode kerning[] = {{'A', 3}, {'B', -3}};
const uint16_t page[16] = {0};
const uint16_t* const pages[] = {page};

TEST(GeneratedVectorFont, MetricsAreScaled)
{
    const GeneratedVectorFont font(&data, nodes, pages, kerning, 1.5f, 0, 0);
    EXPECT_TRUE(font.isVectorBasedFont());
    EXPECT_FLOAT_EQ(1.5f, font.getScaleFactor());
    EXPECT_EQ(21, font.getHeight()); // ceil((4 + 10) * 1.5)
    // The margins 3, 4, 1 and 2 become 4.5, 6, 1.5 and 3, and fractions round up so that no edge
    // pixel is lost.
    EXPECT_EQ(5, font.getPixelsAboveTop());
    EXPECT_EQ(6, font.getPixelsBelowBottom());
    EXPECT_EQ(2, font.getMaxPixelsLeft());
    EXPECT_EQ(3, font.getMaxPixelsRight());
    // The font itself reports depth 0, while a glyph lookup reports 255 through its output
    // argument.
    EXPECT_EQ(0, font.getBitsPerPixel());

    const uint8_t* pixels = 0;
    uint8_t bpp = 0;
    const GlyphNode* a = font.getGlyph('A', pixels, bpp);
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(16, a->width());   // ceil(15) + 1
    EXPECT_EQ(30, a->height());  // ceil(30)
    EXPECT_EQ(23, a->top());     // ceil(22.5)
    EXPECT_EQ(-4, a->left);      // -4.5 toward zero
    EXPECT_EQ(18, a->advance()); // 18 + 0.5, truncated
    EXPECT_EQ(2, a->kerningTableSize);
    EXPECT_EQ(255, bpp);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(page) + 8, pixels); // offsets count 16-bit units
    // Half distances round away from zero in both directions.
    EXPECT_EQ(5, font.getKerning('A', a));
    EXPECT_EQ(-5, font.getKerning('B', a));
    EXPECT_EQ(0, font.getKerning('C', a));

    const GlyphNode* b = font.getGlyph('B', pixels, bpp);
    EXPECT_EQ(0, b->width()); // an empty glyph stays empty
    // Neither 'C' nor the '?' named in the font data has a node, so the result is null.
    EXPECT_EQ(nullptr, font.getGlyph('C'));
}

TEST(GeneratedVectorFont, LargeScalesUseTheHighBits)
{
    const GeneratedVectorFont font(&data, nodes, pages, kerning, 25.5f, 0, 0);
    const GlyphNode* a = font.getGlyph('A');
    ASSERT_NE(nullptr, a);
    // At this scale width, height, advance and top all exceed 255 and need their flag bits. Width
    // 256 has a low byte of 0, so a lost flag would make the glyph look empty.
    EXPECT_EQ(256, a->width()); // ceil(255) + 1
    EXPECT_EQ(510, a->height());
    EXPECT_EQ(306, a->advance());
    EXPECT_EQ(383, a->top()); // ceil(382.5)
}

TEST(GeneratedVectorFont, EmptySubstitutionTableCountsAsNone)
{
    const uint16_t emptyGsub[] = {0, 0};
    const uint16_t gsub[] = {2, 0};
    // A leading 0 makes the font report null instead of the table's address. With a leading 2 the
    // same pointer comes back.
    EXPECT_EQ(nullptr, GeneratedVectorFont(&data, nodes, pages, kerning, 1, emptyGsub, 0).getGSUBTable());
    EXPECT_EQ(gsub, GeneratedVectorFont(&data, nodes, pages, kerning, 1, gsub, 0).getGSUBTable());
}
} // namespace
