/*
 * Checks that 4-bit glyph images come back intact from their run-length coding and that the static
 * glyph cache stores, finds, rejects and drops them properly. The decompression tests feed
 * hand-made and random streams through a helper that guards the end of the output. The cache tests
 * share one process-wide cache and one HAL, so their fixture empties the cache first and they
 * compare lock and clear counts with values taken at that point. The last test runs the same path
 * through a font's lookup functions.
 */
#include "FontFixtures.hpp"

#include <fontconvert/GlyphCompressor.hpp>
#include <hmi/CompressedFontCache.hpp>
#include <hmi/CompressedMappedFont.hpp>
#include <hmi/hal/NoDMA.hpp>
#include <platform/driver/lcd/LCD16bpp.hpp>
#include <support/TestHAL.hpp>

#include <gtest/gtest.h>

#include <random>

using namespace hmi;
using test::glyph;

namespace
{
/// A HAL that only counts frame-buffer locks: clearing a cache must wait for the frame
/// buffer to be free.
class LockCountingHAL : public test::TestHAL
{
public:
    using test::TestHAL::TestHAL;
    virtual uint16* lockFrameBuffer()
    {
        ++locks;
        return buffer0.data();
    }
    virtual void unlockFrameBuffer() { ++unlocks; }
    int locks = 0;
    int unlocks = 0;
};

// The function-local statics are built in declaration order on the first call, so the DMA, LCD and
// touch objects exist before the HAL receives them, and they are destroyed after it.
LockCountingHAL& hal()
{
    static NoDMA dma;
    static LCD16bpp lcd;
    static test::ScriptedTouchController touch;
    static LockCountingHAL instance(dma, lcd, touch);
    return instance;
}

// The top two bits of the last argument select the algorithm and the lower 30 hold the offset, so
// an offset of 1 << 30 or more would change the algorithm.
GlyphNode compressedGlyph(int width, int height, uint32_t algorithm, uint32_t offset = 0)
{
    return glyph('A', width, height, height, 0, width, (algorithm << 30) | offset);
}

/// The image decompressed from stream, with guard bytes behind it that must stay intact.
std::vector<uint8_t> decompress(const GlyphNode& g, const std::vector<uint8_t>& stream)
{
    const uint32_t size = CompressedFontCache::decompressedSize(&g);
    std::vector<uint8_t> out(size + 4, 0xAA);
    std::vector<uint8_t> padded(stream);
    padded.resize(2 * size + 2, 0); // the longest any stream of this image can be read
    uint8_t* end = CompressedFontCache::decompressGlyph(out.data(), &g, padded.data());
    // The decoder must stop exactly behind the image. EXPECT is used because the fatal ASSERT
    // macros cannot appear in a function that returns a value.
    EXPECT_EQ(out.data() + size, end);
    for (uint32_t i = size; i < out.size(); ++i)
    {
        EXPECT_EQ(0xAA, out[i]) << "written past the image at " << i;
    }
    out.resize(size);
    return out;
}

TEST(GlyphDecompression, Algorithms)
{
    struct Case
    {
        const char* name;
        int width, height;
        uint32_t algorithm;
        std::vector<uint8_t> stream;   // nibbles low first
        std::vector<uint8_t> expected; // image bytes, low nibble first
    };
    // A run is a marker nibble followed by its length minus one. In runCutAtTheEnd, 0xF0 reads as
    // 0, 15 and asks for sixteen zeros, but only two pixels exist. In runsAcrossRows, 0, 5 gives
    // six zeros, past the four nibbles of the first padded row; 0, 0 gives one more, and the last
    // comes from the padding behind the stream.
    const Case cases[] = {
        // Zero runs: 0, 3 is four zeros; 7 and 1 are pixels.
        {"zeroRun", 5, 1, 1, {0x30, 0x17}, {0x00, 0x00, 0x17}},
        {"zeroRunsTreat15AsPixel", 2, 1, 1, {0xFF}, {0xFF}},
        // Zero and full runs: 15, 1 is two fifteens.
        {"fullRun", 5, 1, 2, {0x1F, 0x32, 0x54}, {0xFF, 0x32, 0x54}},
        {"zeroRunInAlgorithm2", 4, 1, 2, {0x10, 0x22}, {0x00, 0x22}},
        // A run longer than the image stops at its end.
        {"runCutAtTheEnd", 2, 1, 1, {0xF0}, {0x00}},
        {"runsAcrossRows", 3, 2, 1, {0x50, 0x00}, {0x00, 0x00, 0x00, 0x00}},
        {"uncompressed", 3, 2, 0, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"algorithm3IsUncompressed", 3, 2, 3, {9, 8, 7, 6}, {9, 8, 7, 6}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, decompress(compressedGlyph(c.width, c.height, c.algorithm), c.stream));
    }
    // Each row is rounded up to whole bytes: 9 pixels take 5 bytes, and 14 rows make 70.
    const GlyphNode nineByFourteen = compressedGlyph(9, 14, 1);
    EXPECT_EQ(70u, CompressedFontCache::decompressedSize(&nineByFourteen));
}

// The converter's coder and the framework's decoder are inverses on any image.
TEST(GlyphDecompression, RoundTripsTheConvertersCoding)
{
    // The fixed seed yields the same images in every run, so a failure can be reproduced.
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round)
    {
        const int width = 1 + static_cast<int>(random() % 40);
        const int height = 1 + static_cast<int>(random() % 40);
        // Only the size is taken from this record; it serves for both algorithms below.
        const GlyphNode g1 = compressedGlyph(width, height, 1);
        std::vector<uint8_t> image(CompressedFontCache::decompressedSize(&g1));
        for (uint8_t& b : image)
        {
            // Glyphs are mostly empty or full with some edge pixels.
            auto nibble = [&]() -> uint8_t
            {
                const uint32_t r = random() % 10;
                return r < 5 ? 0 : r < 8 ? 15 : static_cast<uint8_t>(random() % 16);
            };
            // For odd widths the unused last nibble of a row is random too, so the coding must
            // preserve it like a pixel.
            b = static_cast<uint8_t>(nibble() | (nibble() << 4));
        }
        for (uint32_t algorithm : {1u, 2u})
        {
            const std::vector<uint8_t> stream = fontconvert::compressGlyph(image, algorithm);
            ASSERT_EQ(image, decompress(compressedGlyph(width, height, algorithm), stream))
                << width << "x" << height << " algorithm " << algorithm;
        }
    }
}

class CompressedFontCacheTest : public ::testing::Test
{
protected:
    // Keys are record addresses, and the tests' records live on the stack, so a later test could
    // reuse an address and hit an old entry if the cache were not emptied. The baselines are read
    // after clearing so that its own effects on the counters stay out of them.
    void SetUp() override
    {
        hal();
        CompressedFontCache::clearCache();
        locksBefore = hal().locks;
        clearsBefore = CompressedFontCache::getClearCounter();
    }

    int locksBefore = 0;
    int clearsBefore = 0;
    const std::vector<uint8_t> zeros = std::vector<uint8_t>(4096, 0);
    // Used only inside arithmetic; passing it directly to EXPECT_EQ would bind a reference and
    // require a definition outside the class.
    static const int KEY = sizeof(CompressedFontCache::BitmapFontCacheKey);
};

TEST_F(CompressedFontCacheTest, ImagesAreStackedAndFound)
{
    const GlyphNode a = compressedGlyph(9, 14, 0);
    const GlyphNode b = compressedGlyph(3, 3, 0);
    const int freeBefore = CompressedFontCache::freeBytes();
    const uint8_t* pa = CompressedFontCache::cacheGlyph(&a, zeros.data());
    ASSERT_NE(nullptr, pa);
    EXPECT_EQ(freeBefore - 70 - KEY, CompressedFontCache::freeBytes());
    const uint8_t* pb = CompressedFontCache::cacheGlyph(&b, zeros.data());
    // The second image starts right behind the 70 bytes of the first, so the key that freeBytes
    // also accounts for does not lie between them.
    EXPECT_EQ(pa + 70, pb);
    EXPECT_EQ(pa, CompressedFontCache::hasCachedGlyph(&a));
    EXPECT_EQ(pb, CompressedFontCache::hasCachedGlyph(&b));
    const GlyphNode c = compressedGlyph(3, 3, 0);
    EXPECT_EQ(nullptr, CompressedFontCache::hasCachedGlyph(&c)); // keys are the records' addresses
    EXPECT_EQ(2, CompressedFontCache::getGlyphsAllocated());
    EXPECT_EQ(clearsBefore, CompressedFontCache::getClearCounter());
}

TEST_F(CompressedFontCacheTest, AFullCacheIsClearedOnceTheFrameBufferIsFree)
{
    // Four images of 1000 bytes fit with their keys; the fifth clears the cache.
    GlyphNode glyphs[5];
    const uint8_t* first = 0;
    for (GlyphNode& g : glyphs)
    {
        // 40 pixels take 20 bytes a row, times 50 rows is 1000. Equal contents do not matter, as
        // the five records have different addresses.
        g = compressedGlyph(40, 50, 0);
    }
    for (int i = 0; i < 4; ++i)
    {
        const uint8_t* p = CompressedFontCache::cacheGlyph(&glyphs[i], zeros.data());
        first = first ? first : p;
    }
    EXPECT_EQ(clearsBefore, CompressedFontCache::getClearCounter());
    const uint8_t* p = CompressedFontCache::cacheGlyph(&glyphs[4], zeros.data());
    EXPECT_EQ(first, p); // back at the start of the array
    EXPECT_EQ(clearsBefore + 1, CompressedFontCache::getClearCounter());
    EXPECT_EQ(locksBefore + 1, hal().locks);
    // Every lock has been released again; a lock left held would show as a difference here.
    EXPECT_EQ(hal().locks, hal().unlocks);
    EXPECT_EQ(nullptr, CompressedFontCache::hasCachedGlyph(&glyphs[0]));
    EXPECT_EQ(p, CompressedFontCache::hasCachedGlyph(&glyphs[4]));
    EXPECT_EQ(1, CompressedFontCache::getGlyphsAllocated());
}

TEST_F(CompressedFontCacheTest, TheLargestImageIsTheCacheLessOneKey)
{
    if (sizeof(void*) != 8)
    {
        GTEST_SKIP()
            << "the boundary glyphs (and the message's size) are laid out for a key of two 8-byte pointers";
    }
    // With 16-byte keys this is 4080. A 16-pixel row takes 8 bytes, so 510 rows fill the limit
    // exactly and one more row gives the 4088 in the message.
    const int limit = CompressedFontCache::maxGlyphBytes;
    ASSERT_EQ(0, limit % 8);
    const GlyphNode fits = compressedGlyph(16, limit / 8, 0);
    const GlyphNode tooBig = compressedGlyph(16, limit / 8 + 1, 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(nullptr, CompressedFontCache::cacheGlyph(&tooBig, zeros.data()));
    EXPECT_NE(std::string::npos,
              testing::internal::GetCapturedStdout().find(
                  "Glyph 0x0041 needs 4088 bytes, more than the compressed font cache holds"));
    // The refused image neither takes space nor clears the cache, so existing entries would
    // survive such a request.
    EXPECT_EQ(0, CompressedFontCache::getGlyphsAllocated());
    EXPECT_EQ(clearsBefore, CompressedFontCache::getClearCounter());
    EXPECT_NE(nullptr, CompressedFontCache::cacheGlyph(&fits, zeros.data()));
    EXPECT_EQ(0, CompressedFontCache::freeBytes());
}

TEST_F(CompressedFontCacheTest, CompressedMappedFontDecompressesOnFirstUse)
{
    // 'A' is 4 x 2 at offset 3 of its page, coded with zero runs; '?' is stored plain.
    const GlyphNode glyphs[] = {glyph('?', 2, 1, 1, 0, 3, 0), glyph('A', 4, 2, 2, 0, 5, (1u << 30) | 3)};
    // From offset 3 the nibbles read 0, 1 for two zeros, then 8 and 9 as pixels. Each following 0,
    // 0 pair gives a single zero, so the last four pixels consume four of the trailing zero bytes.
    const uint8_t page[] = {0x21, 0, 0, 0x10, 0x98, 0, 0, 0, 0, 0};
    const uint8_t* const pages[] = {page};
    const CompressedMappedFont font(glyphs, 2, 10, 8, 0, 0, 4, 1, 0, 0, pages, 0, '?', 0, 0, 0);

    const uint8_t* data = 0;
    uint8_t bpp = 0;
    EXPECT_EQ(&glyphs[1], font.getGlyph('A', data, bpp));
    ASSERT_NE(nullptr, data);
    EXPECT_EQ(4, bpp);
    const uint8_t expected[] = {0x00, 0x98, 0x00, 0x00}; // 0, 0, then 8, 9, then zeros
    EXPECT_EQ(0, std::memcmp(expected, data, 4));
    EXPECT_EQ(data, font.getPixelData(&glyphs[1])); // from the cache now
    EXPECT_EQ(1, CompressedFontCache::getGlyphsAllocated());

    EXPECT_EQ(&glyphs[1], font.getGlyph('A')); // the plain lookup, no data
    EXPECT_EQ(nullptr, font.getGlyph('Z'));
    EXPECT_EQ(&glyphs[0], font.getGlyph('Z', data, bpp)); // the three-argument form falls back
    EXPECT_EQ(0x21, data[0]);
}
} // namespace
