/*
 * Builds small fonts from hand-written tables and compares glyph lookup, kerning and text
 * measuring with results worked out by hand. One glyph table, one kerning table and two pixel
 * pages serve the whole run, so changing an entry shifts expected numbers in several tests. Most
 * tests obtain their font from a helper that varies just the fallback character. The others call a
 * constructor directly, to leave out the kerning table, add a fused node or choose another bit
 * depth.
 */
#include "FontFixtures.hpp"

#include <hmi/FusedFont.hpp>
#include <hmi/GeneratedFont.hpp>

#include <gtest/gtest.h>

using namespace hmi;
using test::glyph;

namespace
{
const UnicodeChar HIGH_CODE = 0x0805; // on the second page of pixel data

// A small 4-bit font: space, '?', 'A', 'B', 'C', 'V' on page 0 and one glyph on page 1.
// 'A' kerns after 'B' and 'V'; 'C' has a deliberately unsorted run of pairs.
const GlyphNode glyphs[] = {
    glyph(' ', 0, 0, 0, 0, 4),           glyph('?', 2, 2, 2, 0, 3, 0),
    glyph('A', 3, 4, 4, 0, 5, 2, 0, 2),  glyph('B', 3, 5, 6, 1, 6, 10),
    glyph('C', 1, 1, 1, 0, 2, 18, 3, 2), glyph('V', 3, 2, 2, 0, 5, 19, 2, 1),
    glyph(HIGH_CODE, 1, 1, 1, 0, 2, 1),
};
// The last two arguments of a glyph give its first pair and pair count here: 'A' owns entries 0
// and 1, 'V' entry 2, 'C' entries 3 and 4. Each pair names the preceding character, so inserting
// an entry means moving the start positions behind it.
const KerningNode kerning[] = {{'B', -1, 0}, {'V', -2, 0}, {'A', -3, 0}, {'V', -4, 0}, {'B', -5, 0}};
const uint8_t page0[32] = {0};
const uint8_t page1[4] = {0};
const uint8_t* const pages[] = {page0, page1};

GeneratedFont makeFont(UnicodeChar fallback = '?')
{
    // The 10 comes back as the minimum text height and the 8 as the baseline, from which the
    // spacing and height expectations below are derived.
    return GeneratedFont(glyphs, sizeof(glyphs) / sizeof(glyphs[0]), 10, 8, 0, 0, 4, 1, 1, 1, pages, kerning,
                         fallback, 0, 0, 0);
}

// Zero can stand for "no glyph" because no entry in the table has code 0.
UnicodeChar codeOf(const GlyphNode* g)
{
    return g ? g->unicode : 0;
}

TEST(ConstFontGlyphs, InvisibleCodesMissingCodesAndFallback)
{
    const GeneratedFont font = makeFont();
    // 'x' is not in the table, so the fallback lookup misses as well and the result stays null.
    const GeneratedFont noFallback = makeFont('x');
    struct Case
    {
        UnicodeChar code;
        UnicodeChar expected; // 0: no glyph
        UnicodeChar withoutFallback;
    };
    const Case cases[] = {
        {0, 0, 0},
        {0x000A, 0, 0},
        {0x200B, 0, 0},
        {0xFEFF, 0, 0},
        {'A', 'A', 'A'},
        {' ', ' ', ' '},
        {HIGH_CODE, HIGH_CODE, HIGH_CODE},
        {'Z', '?', 0},
        {0xFFFF, '?', 0},
        {0x0001, '?', 0},
    };
    for (const Case& c : cases)
    {
        const uint8_t* data = 0;
        uint8_t bpp = 0;
        // The two checks go through different overloads of getGlyph, so both must treat invisible
        // and missing codes alike.
        EXPECT_EQ(c.expected, codeOf(font.getGlyph(c.code, data, bpp))) << "code " << c.code;
        EXPECT_EQ(c.withoutFallback, codeOf(noFallback.getGlyph(c.code))) << "code " << c.code;
    }
    EXPECT_EQ(0, codeOf(font.find('Z'))); // find itself never substitutes
}

TEST(ConstFontGlyphs, PixelDataIsOnThePageOfTheCode)
{
    const GeneratedFont font = makeFont();
    const uint8_t* data = 0;
    uint8_t bpp = 0;
    font.getGlyph('B', data, bpp);
    // 'B' has data offset 10 and HIGH_CODE offset 1, each counted from the start of its own page.
    EXPECT_EQ(page0 + 10, data);
    EXPECT_EQ(4, bpp);
    font.getGlyph(HIGH_CODE, data, bpp);
    EXPECT_EQ(page1 + 1, data);
    font.getGlyph('Z', data, bpp); // the fallback's data, not the missing code's page
    EXPECT_EQ(page0 + 0, data);
}

TEST(GeneratedFontKerning, PairsOfTheFollowingGlyph)
{
    const GeneratedFont font = makeFont();
    struct Case
    {
        UnicodeChar prev;
        UnicodeChar code;
        int distance;
    };
    const Case cases[] = {
        {'B', 'A', -1}, {'V', 'A', -2}, {'C', 'A', 0}, // between the pairs of 'A'
        {'Z', 'A', 0},  {'A', 'V', -3}, {'A', 'B', 0}, // 'B' has no pairs
        {'V', 'C', -4}, {'B', 'C', 0},                 // the greater 'V' ends the scan before 'B'
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.distance, font.getKerning(c.prev, font.find(c.code))) << char(c.prev) << char(c.code);
    }
    // A null glyph, as a failed find returns it, has to give zero.
    EXPECT_EQ(0, font.getKerning('B', 0));
    // The 'A' record still claims two pairs here, so the zero shows that a null kerning table is
    // tolerated whatever the glyph says.
    const GeneratedFont withoutTable(glyphs, 7, 10, 8, 0, 0, 4, 1, 0, 0, pages, 0, '?', 0, 0, 0);
    EXPECT_EQ(0, withoutTable.getKerning('B', withoutTable.find('A')));
}

TEST(FusedFontGlyphs, HangulSyllablesShareTheFusedNode)
{
    GlyphNode fused;
    std::memset(&fused, 0, sizeof(fused));
    const FusedFont font(glyphs, 7, 10, 8, 0, 0, 4, 1, 0, 0, pages, kerning, '?', 0, 0, 0, fused);
    // The first and last codes are the ends of the Hangul syllable block, and the loop further
    // down probes one code outside each end.
    for (UnicodeChar code : {UnicodeChar(0xAC00), UnicodeChar(0xC544), UnicodeChar(0xD7A3)})
    {
        // Starts non-null so that the null check below proves the lookup wrote to it. Likewise the
        // depth of 1 cannot come from the font, which was built with 4.
        const uint8_t* data = page0;
        uint8_t bpp = 0;
        EXPECT_EQ(&fused, font.getGlyph(code, data, bpp));
        // The lookup writes the requested code into the shared node, so a pointer kept from an
        // earlier syllable shows the later code.
        EXPECT_EQ(code, fused.unicode);
        EXPECT_EQ(1, bpp);
        EXPECT_EQ(nullptr, data);
    }
    for (UnicodeChar code : {UnicodeChar(0xABFF), UnicodeChar(0xD7A4)})
    {
        EXPECT_EQ('?', codeOf(font.getGlyph(code))) << code;
    }
    EXPECT_EQ('A', codeOf(font.getGlyph('A')));
}

// The cast holds only while UnicodeChar is a 16-bit type like char16_t.
const UnicodeChar* u(const char16_t* s)
{
    return reinterpret_cast<const UnicodeChar*>(s);
}

TEST(FontMeasuring, WidthsLinesAndHeights)
{
    const GeneratedFont font = makeFont();
    // Advances: space 4, '?' 3, A 5, B 6, V 5; kerning B->A -1, V->A -2, A->V -3.
    EXPECT_EQ(11, font.getStringWidth(u(u"AB")));
    // 6 + 5 - 1: the pair is looked up on 'A' with 'B' as the previous character. "AB" has no such
    // pair and stays at 5 + 6.
    EXPECT_EQ(10, font.getStringWidth(u(u"BA")));
    EXPECT_EQ(7, font.getStringWidth(u(u"AV")));
    EXPECT_EQ(18, font.getStringWidth(u(u"A\nBBB")));   // the widest line
    EXPECT_EQ(11, font.getStringWidth(u(u"A\u200BB"))); // invisible: no width, not "previous"
    EXPECT_EQ(8, font.getStringWidth(u(u"AZ")));        // the fallback's advance
    EXPECT_EQ(0, font.getStringWidth(static_cast<const UnicodeChar*>(0)));
    EXPECT_EQ(10, font.getStringWidth(TEXT_DIRECTION_RTL, u(u"BA")));
    // Wildcards: two arguments fill two markers, a third marker is dropped, null adds nothing.
    EXPECT_EQ(10, font.getStringWidth(u(u"\u0002A"), u(u"B")));
    // The text becomes "A B " with the last marker gone: 5 + 4 + 6 + 4 = 19.
    EXPECT_EQ(19, font.getStringWidth(u(u"\u0002 \u0002 \u0002"), u(u"A"), u(u"B")));
    EXPECT_EQ(5, font.getStringWidth(u(u"\u0002A"), static_cast<const UnicodeChar*>(0)));

    EXPECT_EQ(3, font.getNumberOfLines(u(u"A\n\nB")));
    // The line break arrives through the wildcard argument and still counts.
    EXPECT_EQ(2, font.getNumberOfLines(u(u"\u0002"), u(u"A\nB")));
    EXPECT_EQ(1, font.getNumberOfLines(u(u"")));

    // Baseline 8: 'A' (top 4, height 4), 'B' (top 6, height 5).
    EXPECT_EQ(2, font.getSpacingAbove(u(u"AB")));
    EXPECT_EQ(0x7FFF, font.getSpacingAbove(u(u"")));
    // A glyph reaches down to baseline - top + height: 8 - 4 + 4 = 8 for 'A' and 8 - 6 + 5 = 7 for
    // 'B'. The larger one wins.
    EXPECT_EQ(8, font.getMaxTextHeight(u(u"AB")));
    EXPECT_EQ(7, font.getMaxTextHeight(u(u"\u0002"), u(u"B")));

    EXPECT_EQ(5, font.getCharWidth('A'));
    EXPECT_EQ(3, font.getCharWidth('Z'));
    EXPECT_EQ(0, font.getCharWidth(0));
    EXPECT_EQ(8, font.getFontHeight()); // the baseline
    EXPECT_EQ(10, font.getMinimumTextHeight());
}

TEST(FontMembers, DepthAndRowAlignmentShareOneByte)
{
    // 127 fills seven bits, so together with the alignment flag all eight bits are in use and any
    // overlap would change one of the two values.
    const GeneratedFont font(glyphs, 7, 10, 8, 0, 0, 127, 1, 0, 0, pages, 0, '?', 0, 0, 0);
    EXPECT_EQ(127, font.getBitsPerPixel());
    EXPECT_EQ(1, font.getByteAlignRow());
    const GeneratedFont unaligned(glyphs, 7, 10, 8, 0, 0, 8, 0, 0, 0, pages, 0, '?', 0, 0, 0);
    EXPECT_EQ(8, unaligned.getBitsPerPixel());
    EXPECT_EQ(0, unaligned.getByteAlignRow());
}
} // namespace
