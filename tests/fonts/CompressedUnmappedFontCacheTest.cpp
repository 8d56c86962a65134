/*
 * Checks that glyph records and their pixels are copied from flash into one 4096-byte cache, once
 * each, and that the cache copes with a full buffer, oversized images and damaged streams. Some
 * tests go through the font, which fills the cache on demand; others call the cache directly,
 * where cacheGlyphNode must come first, because it returns the slot for the record and
 * cacheGlyphData refuses a glyph without one. Cache and flash reader are global state, so the
 * fixture resets both around each test.
 */
#include "FontFixtures.hpp"

#include <hmi/hal/HAL.hpp>
#include <fontconvert/GlyphCompressor.hpp>
#include <hmi/CompressedUnmappedDataFont.hpp>
#include <hmi/CompressedUnmappedFontCache.hpp>

#include <gtest/gtest.h>

using namespace hmi;
using test::glyph;

namespace
{
// Bytes of bookkeeping each cached glyph costs on top of its pixels. It depends on the pointer
// size, so the limits below are computed from it.
const int KEY = sizeof(CompressedUnmappedFontCache::BitmapFontCacheKey);

// A compressed font in "flash": 'A' (6 x 4, zero and full runs), 'B' (2 x 2, stored plain),
// 'W' (20 x 100 = 1000 bytes, stored plain) and ' ' (no image).
struct FlashFont
{
    FlashFont()
    {
        // Two pixels per byte, so a row of 6 pixels takes 3 bytes and the 4 rows take these 12
        // bytes.
        imageA = {0x00, 0xF1, 0x2F, 0xFF, 0x03, 0x00, 0x40, 0xFF, 0x00, 0x05, 0x06, 0x00};
        const std::vector<uint8_t> codedA = fontconvert::compressGlyph(imageA, 2);
        page = codedA;
        const uint32_t offsetB = static_cast<uint32_t>(page.size());
        page.push_back(0x12);
        page.push_back(0x34);
        const uint32_t offsetW = static_cast<uint32_t>(page.size());
        page.resize(page.size() + 1000, 0x77);
        // Reading room behind the last image, as the converter leaves it.
        page.resize(page.size() + 2 * imageA.size(), 0);
        records[0] = glyph(' ', 0, 0, 0, 0, 4, 0);
        // The top two bits of the data offset name the compression method and must match the 2
        // given to compressGlyph; the remaining bits are 0 because 'A' opens the page. 'B' and 'W'
        // leave the top bits clear, which marks them as plain.
        records[1] = glyph('A', 6, 4, 4, 0, 7, (2u << 30) | 0);
        records[2] = glyph('B', 2, 2, 2, 0, 3, offsetB);
        records[3] = glyph('W', 20, 100, 100, 0, 21, offsetW);
        // Take the pointer only after the last resize: growing the vector may move its bytes and
        // would leave pages and the reader's range dangling.
        pages[0] = page.data();
        reader.allow(records, sizeof(records));
        reader.allow(page.data(), page.size());
    }

    std::vector<uint8_t> imageA;
    std::vector<uint8_t> page;
    GlyphNode records[4];
    // Entry i belongs to records[i], so both arrays must keep the same order.
    const uint16_t codes[4] = {' ', 'A', 'B', 'W'};
    const uint8_t* pages[1];
    test::BoundedFlashReader reader;
};

class CompressedUnmappedFontCacheTest : public ::testing::Test
{
protected:
    CompressedUnmappedFontCacheTest()
        : font(flash.records, flash.codes, 4, 10, 8, 0, 0, 4, 1, 0, 0, flash.pages, 0, '?', 0, 0, 0)
    {
        CompressedUnmappedFontCache::clearCache();
        HAL::setFlashDataReader(&flash.reader);
    }
    // The reader is a member of the fixture, so the HAL must let go of it before it is destroyed.
    ~CompressedUnmappedFontCacheTest() { HAL::setFlashDataReader(0); }

    // Must stay declared before font, whose constructor is handed pointers into it.
    FlashFont flash;
    CompressedUnmappedDataFont font;
};

TEST_F(CompressedUnmappedFontCacheTest, RecordAndImageAreCachedOnce)
{
    const uint8_t* data = 0;
    uint8_t bpp = 0;
    const GlyphNode* g = font.getGlyph('A', data, bpp);
    ASSERT_NE(nullptr, g);
    // The whole record has to match, including the method bits in its data offset.
    EXPECT_EQ(0, std::memcmp(&flash.records[1], g, sizeof(GlyphNode)));
    ASSERT_NE(nullptr, data);
    EXPECT_EQ(flash.imageA, std::vector<uint8_t>(data, data + flash.imageA.size()));
    EXPECT_EQ(4, bpp);
    EXPECT_LE(flash.reader.largestCopy, CompressedUnmappedFontCache::flashChunkBytes);
    EXPECT_EQ(0, flash.reader.outOfBounds);

    // From here the copy count must stand still: both getGlyph overloads have to answer from the
    // cache with the same addresses.
    const int copies = flash.reader.copies;
    const uint8_t* again = 0;
    EXPECT_EQ(g, font.getGlyph('A', again, bpp));
    EXPECT_EQ(data, again);
    EXPECT_EQ(g, font.getGlyph('A'));
    EXPECT_EQ(copies, flash.reader.copies); // nothing more read from flash
    EXPECT_EQ(nullptr, font.getPixelData(g));
}

TEST_F(CompressedUnmappedFontCacheTest, PlainImagesEmptyGlyphsAndMissingReader)
{
    const uint8_t* data = 0;
    uint8_t bpp = 0;
    font.getGlyph('B', data, bpp);
    ASSERT_NE(nullptr, data);
    EXPECT_EQ(0x12, data[0]);
    EXPECT_EQ(0x34, data[1]);

    // data still points at the pixels of 'B' here, so the null check below proves that getGlyph
    // resets it for a glyph without an image.
    const GlyphNode* space = font.getGlyph(' ', data, bpp);
    ASSERT_NE(nullptr, space);
    EXPECT_EQ(nullptr, data);
    EXPECT_EQ(nullptr, font.getGlyph('Z', data, bpp));

    // Emptying the cache first makes sure that no answer can come from an earlier load once the
    // reader is gone.
    CompressedUnmappedFontCache::clearCache();
    HAL::setFlashDataReader(0);
    EXPECT_EQ(nullptr, font.getGlyph('A'));
    EXPECT_EQ(nullptr, font.getGlyph('A', data, bpp));
}

TEST_F(CompressedUnmappedFontCacheTest, AnImageThatDoesNotFitStartsAFreshCache)
{
    const uint8_t* data = 0;
    uint8_t bpp = 0;
    font.getGlyph('W', data, bpp);
    font.getGlyph('B', data, bpp);
    const GlyphNode* a = font.getGlyph('A'); // a record without image yet
    ASSERT_NE(nullptr, a);
    const GlyphNode* w2 = 0;
    // Three more 1000-byte images fill the cache: the third clears it.
    const int clears = CompressedUnmappedFontCache::getClearCounter();
    GlyphNode more[3];
    for (int i = 0; i < 3; ++i)
    {
        // Entries are found by the address of the record, not its content, so three copies of 'W'
        // count as three different glyphs.
        more[i] = flash.records[3];
        GlyphNode* slot = CompressedUnmappedFontCache::cacheGlyphNode(&more[i]);
        *slot = flash.records[3];
        EXPECT_NE(nullptr, CompressedUnmappedFontCache::cacheGlyphData(
                               &more[i], flash.page.data() + flash.records[3].dataOffset, &flash.reader));
    }
    EXPECT_EQ(clears + 1, CompressedUnmappedFontCache::getClearCounter());
    EXPECT_EQ(1, CompressedUnmappedFontCache::getGlyphsAllocated()); // the re-created key alone
    const uint8_t* pixels = 0;
    w2 = CompressedUnmappedFontCache::hasCachedGlyphData(&more[2], pixels);
    ASSERT_NE(nullptr, w2);
    EXPECT_EQ(0, std::memcmp(&flash.records[3], w2, sizeof(GlyphNode))); // the record survived
    // The last of the 1000 bytes, which shows that the image was copied to its end.
    EXPECT_EQ(0x77, pixels[999]);
    // The clear dropped 'A' as well, so the pointer a is stale and must not be read any more.
    EXPECT_EQ(nullptr, CompressedUnmappedFontCache::hasCachedGlyphNode(&flash.records[1]));

    // The font asks again and gets a fresh, valid record.
    const GlyphNode* fresh = font.getGlyph('A', data, bpp);
    ASSERT_NE(nullptr, fresh);
    EXPECT_EQ(7, fresh->advance());
    EXPECT_EQ(flash.imageA, std::vector<uint8_t>(data, data + flash.imageA.size()));
    EXPECT_EQ(0, flash.reader.outOfBounds);
}

TEST_F(CompressedUnmappedFontCacheTest, LimitsOfTheCache)
{
    // The test needs a limit that is a multiple of 32, the row size of its glyphs, and that
    // depends on the key size.
    if (sizeof(void*) != 8)
    {
        GTEST_SKIP() << "the boundary glyphs are laid out for a key holding two 8-byte pointers";
    }
    // A record without a key gets no image.
    EXPECT_EQ(nullptr, CompressedUnmappedFontCache::cacheGlyphData(&flash.records[1], flash.page.data(),
                                                                   &flash.reader));
    // An image larger than the cache less one key is refused.
    const int limit = CompressedUnmappedFontCache::maxGlyphBytes;
    EXPECT_EQ(4096 - KEY, limit);
    ASSERT_EQ(0, limit % 32);
    // One row more than fits: 63 pixels round up to 32 bytes, so the image takes limit + 32 bytes.
    // With a 32-byte key the limit would be 4064, which is 127 rows, and this glyph would have
    // 128.
    GlyphNode huge = glyph('H', 63, limit / 32 + 1, 1, 0, 2, 0); // 32 bytes per row
    *CompressedUnmappedFontCache::cacheGlyphNode(&huge) = huge;
    EXPECT_EQ(nullptr, CompressedUnmappedFontCache::cacheGlyphData(&huge, flash.page.data(), &flash.reader));
    // The size is checked before anything is read from flash.
    EXPECT_EQ(0, flash.reader.copies);
    // Exactly the limit fits, after clearing.
    GlyphNode largest = glyph('L', 63, limit / 32, 1, 0, 2, 0);
    *CompressedUnmappedFontCache::cacheGlyphNode(&largest) = largest;
    std::vector<uint8_t> plain(limit, 0x11);
    flash.reader.allow(plain.data(), plain.size());
    EXPECT_NE(nullptr, CompressedUnmappedFontCache::cacheGlyphData(&largest, plain.data(), &flash.reader));
    // One key and its image make up exactly 4096 bytes, so the key of the refused glyph must have
    // gone in the clearing.
    EXPECT_EQ(0, CompressedUnmappedFontCache::freeBytes());
}

// A damaged stream that codes one pixel per two nibbles is read to twice the image size at
// most, and the reader is never asked for more.
TEST_F(CompressedUnmappedFontCacheTest, DamagedStreamReadsAtMostTwiceTheImage)
{
    // 8 x 8 pixels at two per byte give the 32 bytes of size. At two nibbles per pixel the 64
    // pixels use up 128 nibbles, which is 64 bytes or 2 * size.
    GlyphNode g = glyph('D', 8, 8, 8, 0, 9, 1u << 30);
    const uint32_t size = 32;
    std::vector<uint8_t> zeroRunsOfOne(2 * size, 0x00); // 0, 0: a run of one zero
    test::BoundedFlashReader reader(zeroRunsOfOne.data(), zeroRunsOfOne.size());
    *CompressedUnmappedFontCache::cacheGlyphNode(&g) = g;
    const uint8_t* pixels = CompressedUnmappedFontCache::cacheGlyphData(&g, zeroRunsOfOne.data(), &reader);
    ASSERT_NE(nullptr, pixels);
    EXPECT_EQ(0, reader.outOfBounds);
    // An exact count: the stream is fetched in full chunks up to 2 * size, with no further read
    // after it.
    EXPECT_EQ(static_cast<int>(2 * size / CompressedUnmappedFontCache::flashChunkBytes), reader.copies);
    for (uint32_t i = 0; i < size; ++i)
    {
        EXPECT_EQ(0, pixels[i]);
    }
}
} // namespace
