/*
 * Checks the application's generated fonts from their glyph data up to the lookup by id. An id
 * indexes the table in TypedTextDatabase, ApplicationFontProvider answers from that table, and
 * FontManager asks whichever provider is installed. Glyph data is reached through a flash reader
 * that has to be installed in ApplicationFontProvider first, which the fixture does. Reader,
 * provider and font table are static state shared with other tests, so each test that changes them
 * puts them back or clears them. The remaining tests cover the simulator's flash reader by itself
 * and the vector font buffers, which are empty.
 */
#include <fonts/ApplicationFontProvider.hpp>
#include <fonts/GeneratedFonts.hpp>
#include <fonts/SimulatorFlashDataReader.hpp>
#include <hmi/FontManager.hpp>
#include <hmi/VectorFontRendererImpl.hpp>
#include <support/DeathText.hpp>
#include <texts/TypedTextDatabase.hpp>

#include <gtest/gtest.h>

#include <cstring>

using namespace hmi;

namespace
{
class GeneratedFontsTest : public ::testing::Test
{
protected:
    void SetUp() override { ApplicationFontProvider::setFlashReader(&reader); }
    // The reader is a member of the fixture, so the static pointer to it must be cleared before
    // the fixture is destroyed.
    void TearDown() override { ApplicationFontProvider::setFlashReader(0); }
    SimulatorFlashDataReader reader;
};

struct FontRow
{
    FontId id;
    const UnmappedDataFont* font;
    int height;
    // Glyph metrics in pixels, except dataBytes, which is the size of the glyph's bitmap in bytes.
    int width, glyphHeight, top, left, advance, dataBytes;
};

TEST_F(GeneratedFontsTest, EachFontHoldsItsQuestionMark)
{
    // Ids do not follow size: 0 is the 20-pixel font, 1 the 40-pixel one and 2 the 10-pixel one.
    const FontRow rows[] = {
        {0, &getFont_sans_20_4bpp(), 20, 9, 14, 14, 1, 11, 70},
        {1, &getFont_sans_40_4bpp(), 40, 17, 31, 31, 3, 22, 279},
        {2, &getFont_sans_10_4bpp(), 10, 5, 8, 8, 0, 5, 24},
    };
    for (const FontRow& r : rows)
    {
        SCOPED_TRACE("font " + std::to_string(r.id));
        EXPECT_EQ(r.font, TypedTextDatabase::getFonts()[r.id]);
        EXPECT_EQ(r.height, r.font->getHeight());
        EXPECT_EQ(r.height, r.font->getBaseline());
        EXPECT_EQ(4, r.font->getBitsPerPixel());
        EXPECT_EQ(1, r.font->getByteAlignRow());
        EXPECT_EQ(0, r.font->getPixelsAboveTop());
        EXPECT_EQ(0, r.font->getPixelsBelowBottom());
        EXPECT_EQ(0, r.font->getMaxPixelsLeft());
        EXPECT_EQ(0, r.font->getMaxPixelsRight());
        EXPECT_EQ(0x3F, r.font->getFallbackChar());
        EXPECT_EQ(0, r.font->getEllipsisChar());
        EXPECT_EQ(nullptr, r.font->getGSUBTable());
        EXPECT_EQ(nullptr, r.font->getContextualFormsTable());
        EXPECT_EQ(1, r.font->getNumberOfGlyphs());

        const uint8_t* data = 0;
        uint8_t bpp = 0;
        // getGlyph returns the record and fills data and bpp through references.
        const GlyphNode* g = r.font->getGlyph('?', data, bpp);
        ASSERT_NE(nullptr, g);
        EXPECT_EQ(r.width, g->width());
        EXPECT_EQ(r.glyphHeight, g->height());
        EXPECT_EQ(r.top, g->top());
        EXPECT_EQ(r.left, g->left);
        EXPECT_EQ(r.advance, g->advance());
        EXPECT_EQ(0u, g->dataOffset);
        EXPECT_EQ(0, g->kerningTableSize);
        EXPECT_EQ(0, g->flags);
        // Two pixels share a byte and each row starts on a new one, so an odd width is rounded up:
        // 9 pixels take 5 bytes, times 14 rows is 70. Likewise 9 * 31 = 279 and 3 * 8 = 24.
        EXPECT_EQ(r.dataBytes, (r.width + 1) / 2 * r.glyphHeight);
        EXPECT_NE(nullptr, data);
        EXPECT_EQ(4, bpp);
        // The font names '?' as its fallback character, but getGlyph does not substitute it; a
        // missing character gives null and the caller has to deal with it.
        EXPECT_EQ(nullptr, r.font->getGlyph('A')); // no fallback at this level
    }
}

TEST_F(GeneratedFontsTest, TheSmallGlyphHasItsHandTunedPixels)
{
    // Eight rows of three bytes. A row has five pixels, so the high nibble of every third byte is
    // padding.
    const uint8_t expected[24] = {0xd2, 0xce, 0x03, 0x21, 0x50, 0x0c, 0x00, 0x30, 0x0c, 0x00, 0xc1, 0x05,
                                  0x00, 0x4d, 0x00, 0x00, 0x0c, 0x00, 0x00, 0x02, 0x00, 0x00, 0x0f, 0x00};
    const uint8_t* data = 0;
    uint8_t bpp = 0;
    getFont_sans_10_4bpp().getGlyph('?', data, bpp);
    ASSERT_NE(nullptr, data);
    EXPECT_EQ(0, std::memcmp(expected, data, sizeof(expected)));
    // The first row, leftmost pixel in the low nibble: 2, 13, 14, 12, 3.
    const int firstRow[5] = {data[0] & 15, data[0] >> 4, data[1] & 15, data[1] >> 4, data[2] & 15};
    EXPECT_EQ(std::vector<int>({2, 13, 14, 12, 3}), std::vector<int>(firstRow, firstRow + 5));
}

TEST(FontRegistry, ProviderAndManager)
{
    ApplicationFontProvider provider;
    for (FontId id = 0; id < 3; ++id)
    {
        EXPECT_EQ(TypedTextDatabase::getFonts()[id], provider.getFont(id));
    }
    // The table has three fonts, so 3 is the first id outside it.
    EXPECT_EQ(nullptr, provider.getFont(3));
    EXPECT_EQ(nullptr, provider.getFont(0xFFFF));

    // The provider is a local object, so the previous one must be back in place before this test
    // returns.
    FontProvider* before = FontManager::getFontProvider();
    FontManager::setFontProvider(0);
    EXPECT_EQ(nullptr, FontManager::getFont(0));
    FontManager::setFontProvider(&provider);
    EXPECT_EQ(&getFont_sans_40_4bpp(), FontManager::getFont(1));
    EXPECT_EQ(nullptr, FontManager::getFont(7));
    FontManager::setFontProvider(before);
}

TEST(FontRegistry, FontsCanBeReplacedAndRestored)
{
    const Font* const original = TypedTextDatabase::getFonts()[1];
    const Font* const replacement = &getFont_sans_10_4bpp();
    // setFont returns the font it replaces, or null for an id outside the table.
    EXPECT_EQ(original, TypedTextDatabase::setFont(1, replacement));
    EXPECT_EQ(replacement, TypedTextDatabase::getFonts()[1]);
    // A provider created after the change returns the replacement, because it looks in the shared
    // table and not in a list of its own.
    EXPECT_EQ(replacement, ApplicationFontProvider().getFont(1));
    TypedTextDatabase::resetFont(1);
    EXPECT_EQ(original, TypedTextDatabase::getFonts()[1]);

    // Ids outside the table change nothing.
    EXPECT_EQ(nullptr, TypedTextDatabase::setFont(3, replacement));
    TypedTextDatabase::resetFont(3);
    for (FontId id = 0; id < 3; ++id)
    {
        EXPECT_NE(nullptr, TypedTextDatabase::getFonts()[id]);
    }
    EXPECT_EQ(0, TypedTextDatabase::getInstanceSize());
    // The instance number makes no difference: 0 and 5 give the same address.
    EXPECT_EQ(TypedTextDatabase::getInstance(0), TypedTextDatabase::getInstance(5));
}

TEST(SimulatorFlashDataReader, CopiesAndLineReads)
{
    SimulatorFlashDataReader reader;
    const uint8_t source[999] = {1, 2, 3};
    uint8_t copy[3] = {};
    EXPECT_TRUE(reader.addressIsAddressable(source));
    reader.copyData(source, copy, 3);
    EXPECT_EQ(3, copy[2]);
    // A line read has two steps: start it, then wait for it to get the buffer holding the bytes.
    // 999 bytes is the longest read accepted.
    reader.startFlashLineRead(source, 999);
    const uint8_t* line = reader.waitFlashReadComplete();
    EXPECT_NE(source, line); // the reader's own buffer
    EXPECT_EQ(2, line[1]);
}

TEST(SimulatorFlashDataReaderDeathTest, LineReadsStayBelowTheBuffer)
{
    SimulatorFlashDataReader reader;
    static const uint8_t source[1000] = {};
    // 1000 is the first length refused. EXPECT_DEATH runs the call in a child process and matches
    // the expected text as a pattern against its error output.
    EXPECT_DEATH(reader.startFlashLineRead(source, 1000), test::literally("bytes < 1000"));
}
// The application has no vector fonts, so its generated buffer provider has no buffers.
TEST(VectorFontRendererImpl, ThereAreNoVectorFontBuffers)
{
    // All four outputs start with values that are neither null nor zero, so the checks pass only
    // if the call overwrites each of them.
    float* points = reinterpret_cast<float*>(1);
    uint8_t* commands = reinterpret_cast<uint8_t*>(1);
    int pointSize = 7, commandSize = 7;
    VectorFontRendererImpl::getVectorFontBuffers(points, pointSize, commands, commandSize);
    EXPECT_EQ(nullptr, points);
    EXPECT_EQ(nullptr, commands);
    EXPECT_EQ(0, pointSize);
    EXPECT_EQ(0, commandSize);
}
} // namespace
