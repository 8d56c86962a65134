// The bitmap cache: its layout in the caller's block, copying generated bitmaps in, removal
// with deferred compaction, replacement, and the assertion texts of its programming errors.

#include <gtest/gtest.h>

#include <bitmap/BitmapTestAccess.hpp>
#include <hmi/Bitmap.hpp>
#include <platform/driver/lcd/LCD16bpp.hpp>
#include <support/TestHAL.hpp>

#include <cstring>
#include <vector>

namespace hmi
{
namespace
{
// Generated bitmaps with recognisable content; every array is padded to whole words.
alignas(4) uint8_t rgb565Pixels[24]; // 4 x 3 RGB565
alignas(4) uint8_t alphaPlane[12];   // its alpha plane
// Ten index bytes, padded to twelve.
alignas(4) uint8_t l8Indices[12];    // 5 x 2 indices
alignas(4) uint8_t l8Palette[12] = {Bitmap::CLUT_FORMAT_L8_RGB565, 0, 3, 0, 1, 2, 3, 4, 5, 6};
alignas(4) uint8_t argbPixels[16];                                           // 2 x 2 ARGB8888
alignas(4) uint8_t opaque565A[24];                                           // 4 x 3 RGB565
alignas(4) uint8_t opaque565B[24];                                           // 2 x 6 RGB565, the same size
alignas(4) const uint8_t compressed565[12] = {5, 6, 5, 0, 0, 0, 0, 1, 0xC8}; // run of 8 black pixels

// The format number is stored in two fields, the low three bits apart from the rest: a value of 11
// would be split into 1 and 3, and (1 << 3) | 3 gives 11 again.
Bitmap::BitmapData entry(const uint8_t* data, const uint8_t* extra, Bitmap::BitmapFormat f, uint16_t w,
                         uint16_t h)
{
    Bitmap::BitmapData d = {
        data, extra, w, h, 0, 0, 0, static_cast<uint16_t>(f >> 3), 0, static_cast<uint16_t>(f & 7)};
    return d;
}

// The values index TABLE, so both must keep the same order. The sizes include padding and extra
// data: 24 pixel bytes plus 12 of alpha make 36, and 10 index bytes padded to 12 plus a 12-byte
// palette make 24. COMPRESSED stays last among the bitmaps so that a test can register all the
// others by passing it as the count.
enum Ids : BitmapId
{
    RGB565_ALPHA, // 36 bytes in the cache
    L8_PALETTE,   // 24
    ARGB,         // 16
    OPAQUE_A,     // 24
    OPAQUE_B,     // 24
    COMPRESSED,   // 16 once decompressed
    GENERATED
};

// Holds only the addresses of the arrays, so it can be built before SetUp() fills in their
// contents.
const Bitmap::BitmapData TABLE[GENERATED] = {
    entry(rgb565Pixels, alphaPlane, Bitmap::RGB565, 4, 3),
    entry(l8Indices, l8Palette, Bitmap::L8, 5, 2),
    entry(argbPixels, nullptr, Bitmap::ARGB8888, 2, 2),
    entry(opaque565A, nullptr, Bitmap::RGB565, 4, 3),
    entry(opaque565B, nullptr, Bitmap::RGB565, 2, 6),
    entry(compressed565, nullptr, Bitmap::COMPRESSED_RGB565, 4, 2),
};

/// Bytes the cache header takes for `ids` ids and `dynamic` slots.
uint32_t headerBytes(uint32_t ids, uint32_t dynamic)
{
    // One table entry per id, then one 16-bit value per id with the number of ids rounded up to
    // even, then the dynamic slots rounded up to a multiple of four bytes. For 7 ids the middle
    // part takes 8 * 2 = 16 bytes. The layout tests compute exact addresses from this sum, so it
    // has to match what setCache() reserves.
    return ids * static_cast<uint32_t>(sizeof(Bitmap::CacheTableEntry)) + ((ids + 1) & ~1u) * 2 +
           ((dynamic * static_cast<uint32_t>(sizeof(Bitmap::DynamicBitmapData)) + 3) & ~3u);
}

class BitmapCache : public ::testing::Test
{
protected:
    BitmapCache() : hal(dma, lcd, touch, 16, 16) {}

    void SetUp() override
    {
        // Each array gets its own range of values, for instance 0x10 to 0x27 here and 0x40 to 0x57
        // for the next one, so a copy taken from the wrong source cannot compare equal.
        for (size_t i = 0; i < sizeof(rgb565Pixels); i++)
        {
            rgb565Pixels[i] = static_cast<uint8_t>(0x10 + i);
            opaque565A[i] = static_cast<uint8_t>(0x40 + i);
            opaque565B[i] = static_cast<uint8_t>(0x80 + i);
        }
        for (size_t i = 0; i < 12; i++)
        {
            alphaPlane[i] = static_cast<uint8_t>(0xA0 + i);
            l8Indices[i] = static_cast<uint8_t>(i % 3);
        }
        for (size_t i = 0; i < sizeof(argbPixels); i++)
        {
            argbPixels[i] = static_cast<uint8_t>(0xC0 + i);
        }
        // The registration and the cache are static, so whatever an earlier test left behind has
        // to go first. Tests then start with a table but no cache.
        BitmapTestAccess::reset();
        Bitmap::registerBitmapDatabase(TABLE, GENERATED);
    }
    void TearDown() override { BitmapTestAccess::reset(); }

    /// A cache with `dataBytes` bytes of data area (and no dynamic bitmaps).
    uint8_t* giveCache(uint32_t dataBytes, uint32_t dynamic = 0)
    {
        // Dynamic bitmaps need ids as well, so they count in both arguments. The caller states
        // only the data bytes and gets back the address where the first block is expected; header
        // and data together must fit in memory.
        const uint32_t size = headerBytes(GENERATED + dynamic, dynamic) + dataBytes;
        Bitmap::setCache(reinterpret_cast<uint16_t*>(memory), size, dynamic);
        return reinterpret_cast<uint8_t*>(memory) + headerBytes(GENERATED + dynamic, dynamic);
    }

    test::RecordingDMA dma;
    LCD16bpp lcd;
    test::ScriptedTouchController touch;
    test::TestHAL hal;
    // Aligned to 8 bytes, so the cache start needs no adjustment and the addresses returned by
    // giveCache() are exact.
    alignas(8) uint64_t memory[256];
};

// No cache is set here, so each request must be refused quietly, clearing and compacting must do
// nothing, and reading a bitmap must fall back to its registered pixels.
TEST_F(BitmapCache, WithoutCacheMemoryNothingIsCached)
{
    EXPECT_FALSE(Bitmap::cache(OPAQUE_A));
    EXPECT_FALSE(Bitmap::cacheIsCached(OPAQUE_A));
    EXPECT_EQ(nullptr, Bitmap::cacheGetAddress(OPAQUE_A));
    EXPECT_FALSE(Bitmap::cacheRemoveBitmap(OPAQUE_A));
    EXPECT_FALSE(Bitmap::cacheReplaceBitmap(OPAQUE_A, OPAQUE_B));
    EXPECT_FALSE(Bitmap::decompress(COMPRESSED));
    Bitmap::clearCache();
    Bitmap::compactCache();
    EXPECT_EQ(opaque565A, Bitmap(OPAQUE_A).getData());
}

TEST_F(BitmapCache, DataAreaFollowsTheTablesAndTakesExactlyWhatIsLeft)
{
    // Exactly the room for OPAQUE_A and ARGB. A header larger than headerBytes() says would make
    // the second one fail, a smaller one would shift the addresses.
    uint8_t* const dataArea = giveCache(24 + 16);
    ASSERT_TRUE(Bitmap::cache(OPAQUE_A));
    EXPECT_EQ(dataArea, Bitmap::cacheGetAddress(OPAQUE_A));
    ASSERT_TRUE(Bitmap::cache(ARGB));
    EXPECT_EQ(dataArea + 24, Bitmap::cacheGetAddress(ARGB));
    EXPECT_FALSE(Bitmap::cache(OPAQUE_B)) << "the data area is full";
    EXPECT_FALSE(Bitmap::cacheIsCached(OPAQUE_B));
    // A bitmap that could not be cached is still readable, straight from its registered data.
    EXPECT_EQ(opaque565B, Bitmap(OPAQUE_B).getData());
}

TEST_F(BitmapCache, AMisalignedBlockIsMovedUpToAnAlignedStart)
{
    const uint32_t size = headerBytes(GENERATED, 0) + 32;
    // Two bytes past an 8-byte boundary: properly aligned for the uint16_t pointer that setCache()
    // takes, but not for blocks that start on multiples of four.
    uint8_t* const start = reinterpret_cast<uint8_t*>(memory) + 2;
    Bitmap::setCache(reinterpret_cast<uint16_t*>(start), size, 0);
    ASSERT_TRUE(Bitmap::cache(OPAQUE_A));
    const uint8_t* data = Bitmap::cacheGetAddress(OPAQUE_A);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(data) % 4);
    // Only a lower bound, since the aligned start may lie beyond the end of the header.
    EXPECT_GE(data, start + headerBytes(GENERATED, 0));
    // The bytes skipped for alignment come off the size: what is left is less than 32.
    EXPECT_FALSE(Bitmap::cache(OPAQUE_B));
}

TEST_F(BitmapCache, CachedBitmapsReadTheirCopyWithExtraDataBehindThePixels)
{
    // The compressed bitmap cannot be copied: register every other one.
    BitmapTestAccess::reset();
    // COMPRESSED doubles as the count here: ids 0 to 4 are registered and the compressed bitmap
    // itself is left out.
    Bitmap::registerBitmapDatabase(TABLE, COMPRESSED);
    // The five bitmaps need 36 + 24 + 16 + 24 + 24 = 124 bytes, so room is not the issue in this
    // test.
    giveCache(200);
    ASSERT_TRUE(Bitmap::cacheAll());

    const Bitmap alpha(RGB565_ALPHA), l8(L8_PALETTE), argb(ARGB);
    EXPECT_NE(rgb565Pixels, alpha.getData());
    EXPECT_EQ(0, std::memcmp(rgb565Pixels, alpha.getData(), 24));
    EXPECT_EQ(alpha.getData() + 24, alpha.getExtraData());
    EXPECT_EQ(0, std::memcmp(alphaPlane, alpha.getExtraData(), 12));
    EXPECT_EQ(0, std::memcmp(l8Indices, l8.getData(), 10));
    // The ten index bytes are padded to twelve in the copy, which puts the palette on a word
    // boundary.
    EXPECT_EQ(l8.getData() + 12, l8.getExtraData());
    EXPECT_EQ(0, std::memcmp(l8Palette, l8.getExtraData(), 10));
    EXPECT_EQ(0, std::memcmp(argbPixels, argb.getData(), 16));
    const uint8_t* before = Bitmap::cacheGetAddress(ARGB);
    EXPECT_TRUE(Bitmap::cache(ARGB)) << "already cached";
    // Caching again succeeds without making a second copy; the address stays the same.
    EXPECT_EQ(before, Bitmap::cacheGetAddress(ARGB));
}

TEST_F(BitmapCache, RemovingTheLastBitmapFreesItAtOnceAnEarlierOneAtTheNextAllocation)
{
    // The three bitmaps fill the area completely, so anything cached later depends on space that a
    // removal gave back.
    uint8_t* const dataArea = giveCache(24 + 16 + 24);
    ASSERT_TRUE(Bitmap::cache(OPAQUE_A));
    ASSERT_TRUE(Bitmap::cache(ARGB));
    ASSERT_TRUE(Bitmap::cache(OPAQUE_B));

    // The last one: its space is free again at once, at the same place.
    EXPECT_TRUE(Bitmap::cacheRemoveBitmap(OPAQUE_B));
    EXPECT_FALSE(Bitmap::cacheIsCached(OPAQUE_B));
    EXPECT_FALSE(Bitmap::cacheRemoveBitmap(OPAQUE_B));
    ASSERT_TRUE(Bitmap::cache(OPAQUE_B));
    EXPECT_EQ(dataArea + 40, Bitmap::cacheGetAddress(OPAQUE_B));

    // The first one: a hole, and the later blocks stay where they are until the next
    // allocation compacts them down, contents intact.
    EXPECT_TRUE(Bitmap::cacheRemoveBitmap(OPAQUE_A));
    EXPECT_EQ(dataArea + 24, Bitmap::cacheGetAddress(ARGB));
    // Nothing is free behind OPAQUE_B, and the only gap is the 24 bytes at the start. The
    // allocation has to slide ARGB from 24 to 0 and OPAQUE_B from 40 to 16, which leaves 24 bytes
    // at 40 for the new bitmap.
    ASSERT_TRUE(Bitmap::cache(L8_PALETTE)) << "the compaction made room for it";
    EXPECT_EQ(dataArea, Bitmap::cacheGetAddress(ARGB));
    EXPECT_EQ(dataArea + 16, Bitmap::cacheGetAddress(OPAQUE_B));
    EXPECT_EQ(dataArea + 40, Bitmap::cacheGetAddress(L8_PALETTE));
    // Addresses obtained before a compaction are stale after it, so the data is looked up again
    // through Bitmap.
    EXPECT_EQ(0, std::memcmp(argbPixels, Bitmap(ARGB).getData(), 16));
    EXPECT_EQ(0, std::memcmp(opaque565B, Bitmap(OPAQUE_B).getData(), 24));
    EXPECT_EQ(0, std::memcmp(l8Palette, Bitmap(L8_PALETTE).getExtraData(), 10));
}

TEST_F(BitmapCache, RemovingTheLastBitmapAlsoReleasesTheHolesBeforeIt)
{
    uint8_t* const dataArea = giveCache(24 + 16 + 24);
    ASSERT_TRUE(Bitmap::cache(OPAQUE_A));
    ASSERT_TRUE(Bitmap::cache(ARGB));
    ASSERT_TRUE(Bitmap::cache(OPAQUE_B));
    EXPECT_TRUE(Bitmap::cacheRemoveBitmap(ARGB));
    // OPAQUE_B is the last block, and the hole ARGB left lies right before it. Freeing both moves
    // the end of the used space from 64 back to 24.
    EXPECT_TRUE(Bitmap::cacheRemoveBitmap(OPAQUE_B));
    // Only A is left, at the start; 40 bytes follow it.
    ASSERT_TRUE(Bitmap::cache(RGB565_ALPHA));
    EXPECT_EQ(dataArea, Bitmap::cacheGetAddress(OPAQUE_A));
    // The 36 bytes fit into the 40 that follow OPAQUE_A, starting where ARGB used to be.
    EXPECT_EQ(dataArea + 24, Bitmap::cacheGetAddress(RGB565_ALPHA));
}

TEST_F(BitmapCache, ReplacingGivesTheBlockToABitmapOfTheSameSize)
{
    uint8_t* const dataArea = giveCache(24 + 16);
    ASSERT_TRUE(Bitmap::cache(OPAQUE_A));
    ASSERT_TRUE(Bitmap::cache(ARGB));

    EXPECT_FALSE(Bitmap::cacheReplaceBitmap(OPAQUE_A, ARGB)) << "in is cached already";
    EXPECT_FALSE(Bitmap::cacheReplaceBitmap(OPAQUE_B, OPAQUE_A)) << "out is not cached";
    EXPECT_FALSE(Bitmap::cacheReplaceBitmap(ARGB, OPAQUE_B)) << "sizes differ";
    // Replacing a bitmap by itself succeeds if it is cached and fails if it is not, as the next
    // line shows.
    EXPECT_TRUE(Bitmap::cacheReplaceBitmap(OPAQUE_A, OPAQUE_A));
    EXPECT_FALSE(Bitmap::cacheReplaceBitmap(OPAQUE_B, OPAQUE_B));

    // Only the byte size has to match, not the shape: 4 x 3 and 2 x 6 pixels both take 24 bytes.
    EXPECT_TRUE(Bitmap::cacheReplaceBitmap(OPAQUE_A, OPAQUE_B));
    EXPECT_FALSE(Bitmap::cacheIsCached(OPAQUE_A));
    EXPECT_EQ(dataArea, Bitmap::cacheGetAddress(OPAQUE_B));
    EXPECT_EQ(0, std::memcmp(opaque565B, Bitmap(OPAQUE_B).getData(), 24));
    // B took A's place in the allocation order: removing ARGB then B frees everything.
    EXPECT_TRUE(Bitmap::cacheRemoveBitmap(ARGB));
    EXPECT_TRUE(Bitmap::cacheRemoveBitmap(OPAQUE_B));
    // Needs 36 of the 40 bytes, so it fits only if both blocks were really given back.
    ASSERT_TRUE(Bitmap::cache(RGB565_ALPHA));
    EXPECT_EQ(dataArea, Bitmap::cacheGetAddress(RGB565_ALPHA));
}

TEST_F(BitmapCache, ClearingForgetsEveryBitmap)
{
    uint8_t* const dataArea = giveCache(64, 2);
    ASSERT_TRUE(Bitmap::cache(OPAQUE_A));
    const BitmapId dynamic = Bitmap::dynamicBitmapCreate(2, 2, Bitmap::RGB565);
    ASSERT_NE(BITMAP_INVALID, dynamic);
    Bitmap::clearCache();
    EXPECT_FALSE(Bitmap::cacheIsCached(OPAQUE_A));
    EXPECT_EQ(0, Bitmap::dynamicBitmapGetNumberOfBitmaps());
    EXPECT_EQ(nullptr, Bitmap::dynamicBitmapGetAddress(dynamic));
    // Clearing drops the bitmaps but keeps the cache memory itself, so the next one is stored at
    // the very start again.
    ASSERT_TRUE(Bitmap::cache(OPAQUE_B));
    EXPECT_EQ(dataArea, Bitmap::cacheGetAddress(OPAQUE_B));
    // A second cache while one is set is ignored.
    alignas(8) uint64_t other[64];
    Bitmap::setCache(reinterpret_cast<uint16_t*>(other), sizeof(other), 0);
    EXPECT_EQ(dataArea, Bitmap::cacheGetAddress(OPAQUE_B));
}

TEST_F(BitmapCache, DecompressingReservesThePlainSizeAndReadsAsThePlainFormat)
{
    // 4 x 2 pixels of two bytes each: exactly the decompressed size, with nothing to spare.
    uint8_t* const dataArea = giveCache(16);
    EXPECT_FALSE(Bitmap::decompress(OPAQUE_A)) << "not compressed";
    // GENERATED is one past the last registered id.
    EXPECT_FALSE(Bitmap::decompress(GENERATED)) << "no such generated bitmap";
    EXPECT_EQ(Bitmap::COMPRESSED_RGB565, Bitmap(COMPRESSED).getFormat());
    ASSERT_TRUE(Bitmap::decompress(COMPRESSED));
    // The format reported for the same id changes once the plain copy exists, so code that draws
    // the bitmap has to ask after decompressing, not before.
    EXPECT_EQ(Bitmap::RGB565, Bitmap(COMPRESSED).getFormat());
    EXPECT_EQ(dataArea, Bitmap(COMPRESSED).getData());
    EXPECT_EQ(std::vector<uint8_t>(16, 0), std::vector<uint8_t>(dataArea, dataArea + 16));
    EXPECT_FALSE(Bitmap::decompress(COMPRESSED)) << "cached already";
}

TEST_F(BitmapCache, AssertionTexts)
{
    // With no data bytes the size equals that of the tables, and the assertion demands strictly
    // more. A death test runs its statement in a child process, so the parent still has no cache
    // and the next giveCache() takes effect.
    EXPECT_DEATH(giveCache(0), literally("(csize > (size_cache_tables + size_dynamic_bitmap_data)) && "
                                         "\"Insufficient cache storage\""));
    giveCache(64);
    EXPECT_DEATH(Bitmap::cache(COMPRESSED),
                 literally("false && \"Caching not supported for selected bitmap format\""));
    // Taken in id order, the first two bitmaps use 36 + 24 = 60 of the 64 bytes and ARGB's 16 no
    // longer fit. This shortage has to be what fails: COMPRESSED would trip the format assertion
    // above instead.
    EXPECT_DEATH(Bitmap::cacheAll(), literally("res && \"Not all bitmaps could be cached!\""));
    EXPECT_DEATH(
        Bitmap::cacheGetAddress(BITMAP_INVALID),
        literally(
            "id < BITMAP_ANIMATION_STORAGE && \"Internal error, attempting to get address of invalid id\""));
}

} // namespace
} // namespace hmi
