/*
 * Checks fonts whose glyph records cannot be read directly and are fetched through a flash reader
 * registered with the HAL. A lookup finds the index in a separate code table, copies that one
 * record into a buffer and returns the buffer's address. The fixture registers a reader that
 * counts copies and out-of-range reads, and takes it away again after each test.
 */
#include "FontFixtures.hpp"

#include <hmi/hal/HAL.hpp>
#include <hmi/UnmappedDataFont.hpp>

#include <gtest/gtest.h>

using namespace hmi;
using test::glyph;

namespace
{
// Two unmapped fonts; their records are "in flash": reachable only through the reader.
const GlyphNode flashGlyphs[] = {glyph('?', 2, 2, 2, 0, 3, 0), glyph('A', 3, 4, 4, 0, 5, 2, 0, 1),
                                 glyph('B', 3, 5, 6, 1, 6, 8)};
// Runs parallel to flashGlyphs: the index found here selects the record, so both must keep the
// same ascending order.
const uint16_t codes[] = {'?', 'A', 'B'};
const GlyphNode otherGlyphs[] = {glyph('x', 1, 1, 1, 0, 9, 0)};
const uint16_t otherCodes[] = {'x'};
const KerningNode kerning[] = {{'B', -2, 0}};
const uint8_t page0[16] = {0};
const uint8_t* const pages[] = {page0};

class UnmappedDataFontTest : public ::testing::Test
{
protected:
    UnmappedDataFontTest()
        : reader(flashGlyphs, sizeof(flashGlyphs)),
          font(flashGlyphs, codes, 3, 10, 8, 0, 0, 4, 1, 0, 0, pages, kerning, '?', 0, 0, 0),
          other(otherGlyphs, otherCodes, 1, 10, 8, 0, 0, 4, 1, 0, 0, pages, 0, '?', 0, 0, 0)
    {
        // The reader accepts the ranges it was told about, so the second font's table has to be
        // added too.
        reader.allow(otherGlyphs, sizeof(otherGlyphs));
        HAL::setFlashDataReader(&reader);
    }
    // The HAL keeps a pointer to a member of this fixture, so it must be cleared before the member
    // is destroyed.
    ~UnmappedDataFontTest() { HAL::setFlashDataReader(0); }

    test::BoundedFlashReader reader;
    UnmappedDataFont font;
    UnmappedDataFont other;
};

TEST_F(UnmappedDataFontTest, RecordIsCopiedOutOfFlashIntoTheSharedBuffer)
{
    const uint8_t* data = 0;
    uint8_t bpp = 0;
    const GlyphNode* g = font.getGlyph('B', data, bpp);
    ASSERT_NE(nullptr, g);
    EXPECT_NE(&flashGlyphs[2], g); // a copy, not the flash record
    EXPECT_EQ(0, std::memcmp(&flashGlyphs[2], g, sizeof(GlyphNode)));
    EXPECT_EQ(1, reader.copies);
    // Exactly one 14-byte record is read, not the whole table.
    EXPECT_EQ(14u, reader.largestCopy);
    EXPECT_EQ(0, reader.outOfBounds);
    EXPECT_EQ(page0 + 8, data);
    EXPECT_EQ(4, bpp);

    // Every unmapped font answers in the same buffer: the next lookup replaces the record.
    const GlyphNode* x = other.getGlyph('x');
    EXPECT_EQ(g, x);
    EXPECT_EQ('x', g->unicode);
}

TEST_F(UnmappedDataFontTest, NoFallbackAndNothingWithoutReader)
{
    EXPECT_EQ(nullptr, font.getGlyph('Z')); // missing: no fallback at this level
    EXPECT_EQ(nullptr, font.getGlyph(0));
    // Both misses are settled from the code table, without reading flash.
    EXPECT_EQ(0, reader.copies);
    EXPECT_EQ(1, font.lookupUnicode('A'));
    EXPECT_EQ(-1, font.lookupUnicode('Z'));

    HAL::setFlashDataReader(0);
    EXPECT_EQ(nullptr, font.getGlyph('A'));
}

TEST_F(UnmappedDataFontTest, KerningReadsThePairsOfTheCopiedRecord)
{
    EXPECT_EQ(-2, font.getKerning('B', font.getGlyph('A')));
    EXPECT_EQ(0, font.getKerning('?', font.getGlyph('A')));
    EXPECT_EQ(0, font.getKerning('B', font.getGlyph('B')));
    // Measuring has to take what it needs from one record before the next lookup overwrites it.
    EXPECT_EQ(9, font.getStringWidth(reinterpret_cast<const UnicodeChar*>(u"BA"))); // 6 + 5 - 2
}
} // namespace
