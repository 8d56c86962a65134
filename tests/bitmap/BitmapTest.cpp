/*
 * Checks what Bitmap's lookups return for the different kinds of id: generated, cached, dynamic,
 * the animation storage, and ids that name nothing. The registered table, the cache table and the
 * dynamic records are class-wide state, so a test resets them through BitmapTestAccess, registers
 * a table and then reads through Bitmap objects or the static size functions. The reset has to
 * come first, because a registration has no effect while another one stands. The cached and
 * dynamic cases reuse the fixture with the format table and lay a cache over it by hand. The last
 * test runs into the assertions.
 */
#include <gtest/gtest.h>

#include <bitmap/BitmapTestAccess.hpp>
#include <hmi/Bitmap.hpp>
#include <hmi/hal/HAL.hpp>
#include <platform/driver/lcd/LCD16bpp.hpp>
#include <support/TestHAL.hpp>
#include <support/TestLogo.hpp>

#include <cstring>

namespace hmi
{
namespace
{
// ---------------------------------------------------------------------------------------
// A one-entry database, registered as start-up registers an application's.

class OneEntryDatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BitmapTestAccess::reset();
        Bitmap::registerBitmapDatabase(test::testLogoDatabase(), test::TEST_LOGO_DATABASE_SIZE, 0, 0, 0);
    }
};

TEST_F(OneEntryDatabaseTest, SecondRegistrationChangesNothing)
{
    // The decoy differs from the logo in address and in size, 1x1 against a width of 150, so
    // either check below would notice if it had replaced the first table.
    static const uint8_t other[4] = {};
    static const Bitmap::BitmapData table[] = {{other, nullptr, 1, 1, 0, 0, 1, 0, 1, 0}};
    Bitmap::registerBitmapDatabase(table, 1, 0, 0, 0);
    EXPECT_EQ(test::testLogoPixels(), Bitmap(0).getData());
    EXPECT_EQ(150, Bitmap(0).getWidth());
}

TEST_F(OneEntryDatabaseTest, IdsNamingNoBitmapReadAsEmpty)
{
    // With one entry, id 0 is the only valid one: 1 is the first id past the table, 100 lies well
    // beyond it, and BITMAP_INVALID is the reserved value.
    for (BitmapId id : {BitmapId(1), BitmapId(100), BITMAP_INVALID})
    {
        SCOPED_TRACE(id);
        const Bitmap b(id);
        EXPECT_EQ(0, b.getWidth());
        EXPECT_EQ(0, b.getHeight());
        EXPECT_EQ(Rect(), b.getRect());
        EXPECT_EQ(Rect(), b.getSolidRect());
        // An id without a bitmap reports no transparent pixels although its solid rectangle is
        // empty; for a real bitmap an empty rectangle means the opposite.
        EXPECT_FALSE(b.hasTransparentPixels());
        EXPECT_EQ(Bitmap::RGB565, b.getFormat());
        EXPECT_EQ(nullptr, b.getData());
        EXPECT_EQ(nullptr, b.getExtraData());
    }
    // No record to read past the table: no size rather than a read out of bounds.
    EXPECT_EQ(0u, Bitmap::getSizeOfBitmap(1));
    EXPECT_EQ(0u, Bitmap::getSizeOfBitmapData(1));
    EXPECT_EQ(0u, Bitmap::getSizeOfBitmapExtraData(1));
}

TEST_F(OneEntryDatabaseTest, AnimationStorageIsTheFrameBufferTurnedWithTheDisplay)
{
    test::RecordingDMA dma;
    LCD16bpp lcd;
    test::ScriptedTouchController touch;
    test::TestHAL hal(dma, lcd, touch, 240, 320);
    // Four pixels are enough for a 240x320 display here, because the test compares only the
    // address.
    uint16_t storage[4];
    hal.setAnimationStorage(storage);

    // This one object is kept through the rotation below: its size follows the HAL's current
    // display values at each call and is not fixed at construction.
    const Bitmap animation(BITMAP_ANIMATION_STORAGE);
    EXPECT_EQ(240, animation.getWidth());
    EXPECT_EQ(320, animation.getHeight());
    EXPECT_EQ(Rect(0, 0, 240, 320), animation.getSolidRect());
    EXPECT_FALSE(animation.hasTransparentPixels());
    EXPECT_EQ(Bitmap::RGB565, animation.getFormat());
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(storage), animation.getData());
    EXPECT_EQ(nullptr, animation.getExtraData());

    // Rotated, the frame buffer keeps its geometry and the display swaps its sides.
    HAL::DISPLAY_ROTATION = rotate90;
    HAL::DISPLAY_WIDTH = 320;
    HAL::DISPLAY_HEIGHT = 240;
    EXPECT_EQ(320, animation.getWidth());
    EXPECT_EQ(240, animation.getHeight());
    EXPECT_EQ(Rect(0, 0, 320, 240), animation.getSolidRect());
    // The display values are static and outlive this test's hal object, so they are put back to
    // the unrotated 240x320.
    HAL::DISPLAY_ROTATION = rotate0;
    HAL::DISPLAY_WIDTH = 240;
    HAL::DISPLAY_HEIGHT = 320;
}

// ---------------------------------------------------------------------------------------
// A table with every format, for sizes and for the packed format field.

alignas(4) const uint8_t pixels[512] = {};
// One alpha byte per pixel: 3x3 needs 9 bytes, which round up to the 12 that the size table
// expects.
alignas(4) const uint8_t alphaPlane[12] = {};
// Palette headers: entry format, compression, 16-bit entry count; the entries are zero.
alignas(4) const uint8_t paletteRGB565x16[4 + 2 * 16] = {Bitmap::CLUT_FORMAT_L8_RGB565, 0, 16, 0};
alignas(4) const uint8_t paletteARGB8888x3[4 + 4 * 3] = {Bitmap::CLUT_FORMAT_L8_ARGB8888, 0, 3, 0};
// 4 header bytes and 5 entries of 3 bytes make 19; the array has 20 because the palette's size is
// rounded up to a whole word.
alignas(4) const uint8_t paletteRGB888x5[20] = {Bitmap::CLUT_FORMAT_L8_RGB888, 0, 5, 0};
// The count is stored low byte first: 0x2C + 0x01 * 256 = 300. A reader that took only the low
// byte would see 44 entries and arrive at 136 bytes instead of 904.
alignas(4) const uint8_t paletteRGB888x300[4 + 3 * 300] = {Bitmap::CLUT_FORMAT_L8_RGB888, 0, 0x2C, 0x01};

// Builds a record in the member order of BitmapData, where the format is split: its upper bits sit
// between the solid width and height, its lower three bits come last. A format value of 11, for
// instance, is stored as 1 and 3. The casts are needed because braces refuse narrowing from int.
// Left at its default, the solid rectangle is empty and the bitmap counts as having transparent
// pixels.
Bitmap::BitmapData entry(Bitmap::BitmapFormat format, uint16_t w, uint16_t h, const uint8_t* extra = nullptr,
                         Rect solid = Rect())
{
    Bitmap::BitmapData d = {pixels,
                            extra,
                            w,
                            h,
                            static_cast<uint16_t>(solid.x),
                            static_cast<uint16_t>(solid.y),
                            static_cast<uint16_t>(solid.width),
                            static_cast<uint16_t>(format >> 3),
                            static_cast<uint16_t>(solid.height),
                            static_cast<uint16_t>(format & 7)};
    return d;
}

// A record and the sizes expected for it: dataSize covers the pixels, extraSize the alpha plane or
// the palette with its header, and totalSize both together, each in whole words.
struct SizeCase
{
    const char* what;
    Bitmap::BitmapData data;
    uint32_t dataSize; // 0xFFFFFFFF: not computable
    uint32_t extraSize;
    uint32_t totalSize;
};

// Marks rows whose data size must not be asked for, as getSizeOfBitmapData asserts on compressed
// formats. Their total is still defined: it is the size of the uncompressed pixels.
const uint32_t NOT_COMPUTABLE = 0xFFFFFFFF;

// A row's position is its bitmap id, and the cached tests below rely on rows 0, 1, 11 and the last
// three, so new rows must not shift them. Formats below one byte per pixel fill each line up to a
// whole byte before the total is rounded: BW 9x3 takes 2 bytes a line, 6 in all, stored as 8,
// where 27 packed bits would have fitted in 4.
const SizeCase SIZE_CASES[] = {
    {"RGB565 3x3", entry(Bitmap::RGB565, 3, 3), 20, 0, 20},
    {"RGB565 3x3 with alpha plane", entry(Bitmap::RGB565, 3, 3, alphaPlane), 20, 12, 32},
    {"RGB888 3x3", entry(Bitmap::RGB888, 3, 3), 28, 0, 28},
    {"ARGB8888 3x3", entry(Bitmap::ARGB8888, 3, 3), 36, 0, 36},
    {"BW 9x3", entry(Bitmap::BW, 9, 3), 8, 0, 8},
    {"GRAY2 5x3", entry(Bitmap::GRAY2, 5, 3), 8, 0, 8},
    {"GRAY4 3x3", entry(Bitmap::GRAY4, 3, 3), 8, 0, 8},
    {"A4 5x1", entry(Bitmap::A4, 5, 1), 4, 0, 4},
    {"ARGB2222 3x3", entry(Bitmap::ARGB2222, 3, 3), 12, 0, 12},
    {"BGRA2222 3x3", entry(Bitmap::BGRA2222, 3, 3), 12, 0, 12},
    {"L8 10x10, 16 RGB565 entries", entry(Bitmap::L8, 10, 10, paletteRGB565x16), 100, 36, 136},
    {"L8 3x3, 3 ARGB8888 entries", entry(Bitmap::L8, 3, 3, paletteARGB8888x3), 12, 16, 28},
    {"L8 3x3, 5 RGB888 entries", entry(Bitmap::L8, 3, 3, paletteRGB888x5), 12, 20, 32},
    {"L8 3x3, 300 RGB888 entries (count above one byte)", entry(Bitmap::L8, 3, 3, paletteRGB888x300), 12, 904,
     916},
    {"COMPRESSED_RGB565 3x3", entry(Bitmap::COMPRESSED_RGB565, 3, 3), NOT_COMPUTABLE, 0, 20},
    {"COMPRESSED_RGB888 3x3", entry(Bitmap::COMPRESSED_RGB888, 3, 3), NOT_COMPUTABLE, 0, 28},
    {"COMPRESSED_ARGB8888 3x3", entry(Bitmap::COMPRESSED_ARGB8888, 3, 3), NOT_COMPUTABLE, 0, 36},
};
const uint16_t NUMBER_OF_SIZE_CASES = sizeof(SIZE_CASES) / sizeof(SIZE_CASES[0]);

// Registers the rows of SIZE_CASES as one database, so that row i is bitmap id i. The table is a
// member and disappears with the fixture, hence the reset in TearDown.
class FormatTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (uint16_t i = 0; i < NUMBER_OF_SIZE_CASES; i++)
        {
            table[i] = SIZE_CASES[i].data;
        }
        BitmapTestAccess::reset();
        Bitmap::registerBitmapDatabase(table, NUMBER_OF_SIZE_CASES, 0, 0, 0);
    }
    void TearDown() override { BitmapTestAccess::reset(); }

    Bitmap::BitmapData table[NUMBER_OF_SIZE_CASES];
};

TEST_F(FormatTableTest, SizesAreWordAlignedAsInTheCache)
{
    for (uint16_t id = 0; id < NUMBER_OF_SIZE_CASES; id++)
    {
        const SizeCase& c = SIZE_CASES[id];
        SCOPED_TRACE(c.what);
        // Asking a compressed row for this size would end the process in an assertion; the other
        // two sizes are defined for it.
        if (c.dataSize != NOT_COMPUTABLE)
        {
            EXPECT_EQ(c.dataSize, Bitmap::getSizeOfBitmapData(id));
        }
        EXPECT_EQ(c.extraSize, Bitmap::getSizeOfBitmapExtraData(id));
        EXPECT_EQ(c.totalSize, Bitmap::getSizeOfBitmap(id));
    }
}

TEST_F(FormatTableTest, FormatSplitOverTwoWordsReadsBack)
{
    for (uint16_t id = 0; id < NUMBER_OF_SIZE_CASES; id++)
    {
        SCOPED_TRACE(SIZE_CASES[id].what);
        EXPECT_EQ(SIZE_CASES[id].data.getFormat(), Bitmap(id).getFormat());
        EXPECT_EQ(SIZE_CASES[id].data.extraData, Bitmap(id).getExtraData());
    }
    // Both sides of the loop's format check are unpacked from the same split fields; a named
    // constant also catches an error they would share.
    EXPECT_EQ(Bitmap::COMPRESSED_ARGB8888, Bitmap(NUMBER_OF_SIZE_CASES - 1).getFormat());
}

// A solid rectangle counts as covering when it reaches both far edges, and one larger than the 3x3
// bitmap does too. Missing a single line (3x2) or column (2x3) is enough for transparent pixels.
TEST(BitmapTransparency, SolidRectangleCoveringTheBitmapMeansNoTransparentPixels)
{
    struct Case
    {
        Rect solid;
        bool transparent;
    };
    const Case cases[] = {
        {Rect(0, 0, 3, 3), false},
        {Rect(0, 0, 4, 4), false},
        {Rect(0, 0, 3, 2), true},
        {Rect(0, 0, 2, 3), true},
        {Rect(), true},
    };
    for (const Case& c : cases)
    {
        // This table lives for one pass of the loop only, so every pass clears the old
        // registration before making its own.
        const Bitmap::BitmapData table[] = {entry(Bitmap::RGB565, 3, 3, nullptr, c.solid)};
        BitmapTestAccess::reset();
        Bitmap::registerBitmapDatabase(table, 1);
        EXPECT_EQ(c.transparent, Bitmap(0).hasTransparentPixels())
            << c.solid.x << ", " << c.solid.y << ", " << c.solid.width << ", " << c.solid.height;
        // The rectangle reads back as stored: 4x4 is not clipped to the bitmap's 3x3.
        EXPECT_EQ(c.solid, Bitmap(0).getSolidRect());
    }
    BitmapTestAccess::reset();
}

// ---------------------------------------------------------------------------------------
// Lookups follow the cache table and the dynamic bitmap records once they hold data.

class CachedAndDynamicTest : public FormatTableTest
{
protected:
    static const uint16_t DYNAMIC = 3;

    void SetUp() override
    {
        // The base set-up runs first because its reset forgets any cache, including one laid out
        // before it.
        FormatTableTest::SetUp();
        // A null data pointer in an entry means the bitmap is not cached, so a test starts with
        // nothing in the cache.
        std::memset(cacheTable, 0, sizeof(cacheTable));
        for (Bitmap::DynamicBitmapData& slot : slots)
        {
            slot = Bitmap::DynamicBitmapData();
        }
        BitmapTestAccess::layOutCache(cacheTable, slots, DYNAMIC, block + sizeof(block));
    }

    // With 17 generated rows, slot 0 is id 17 and slot 2 is id 19.
    BitmapId dynamicId(uint16_t slot) const { return static_cast<BitmapId>(NUMBER_OF_SIZE_CASES + slot); }

    Bitmap::CacheTableEntry cacheTable[NUMBER_OF_SIZE_CASES + DYNAMIC];
    Bitmap::DynamicBitmapData slots[DYNAMIC];
    alignas(4) uint8_t block[256];
};

TEST_F(CachedAndDynamicTest, CachedCompressedBitmapReadsAsItsPlainFormatFromTheCache)
{
    // The last three rows are compressed RGB565, RGB888 and ARGB8888 in that order, so subtracting
    // 1 or 2 from this id reaches the other two.
    const BitmapId compressedArgb = NUMBER_OF_SIZE_CASES - 1;
    EXPECT_EQ(Bitmap::COMPRESSED_ARGB8888, Bitmap(compressedArgb).getFormat());
    EXPECT_EQ(pixels, Bitmap(compressedArgb).getData());
    EXPECT_FALSE(Bitmap::cacheIsCached(compressedArgb));

    // Setting the pointer is all it takes to make a bitmap cached. From then on the format reads
    // as the plain one, since the cache holds decompressed pixels.
    cacheTable[compressedArgb].data = block;
    cacheTable[compressedArgb - 1].data = block + 64;
    cacheTable[compressedArgb - 2].data = block + 128;
    EXPECT_TRUE(Bitmap::cacheIsCached(compressedArgb));
    EXPECT_EQ(Bitmap::ARGB8888, Bitmap(compressedArgb).getFormat());
    EXPECT_EQ(Bitmap::RGB888, Bitmap(compressedArgb - 1).getFormat());
    EXPECT_EQ(Bitmap::RGB565, Bitmap(compressedArgb - 2).getFormat());
    EXPECT_EQ(block, Bitmap(compressedArgb).getData());
    EXPECT_EQ(block, Bitmap::cacheGetAddress(compressedArgb));
}

TEST_F(CachedAndDynamicTest, CachedExtraDataFollowsThePixelsWordAligned)
{
    const BitmapId rgb565Alpha = 1; // 3x3: 18 bytes of pixels, alpha plane at 20
    const BitmapId l8 = 11;         // 3x3: 9 indices, palette at 12
    // This record has no extra data, so the lookup must return null and not an address worked out
    // behind the pixels.
    const BitmapId rgb565 = 0;
    cacheTable[rgb565Alpha].data = block;
    cacheTable[l8].data = block + 64;
    cacheTable[rgb565].data = block + 128;
    EXPECT_EQ(block + 20, Bitmap(rgb565Alpha).getExtraData());
    EXPECT_EQ(block + 64 + 12, Bitmap(l8).getExtraData());
    EXPECT_EQ(nullptr, Bitmap(rgb565).getExtraData());
}

TEST_F(CachedAndDynamicTest, DynamicBitmapsReadTheirSlots)
{
    // The last field has two uses: for L8 it holds the number of palette entries less one, so 15
    // means 16, and for CUSTOM it is the subformat.
    slots[0] = {Rect(0, 0, 4, 2), 4, 2, Bitmap::RGB565, 1, 0, 0};
    slots[1] = {Rect(), 5, 3, Bitmap::L8, 1, Bitmap::CLUT_FORMAT_L8_RGB888, 15}; // 16 entries
    slots[2] = {Rect(), 8, 1, Bitmap::CUSTOM, 1, 0, 42};
    // Dynamic bitmaps find their pixels through the cache table, not through their slots. The
    // RGB565 one takes 4 * 2 * 2 = 16 bytes, so the L8 one can start at 16.
    cacheTable[dynamicId(0)].data = block;
    cacheTable[dynamicId(1)].data = block + 16;
    const uint32_t customSize = 24;
    std::memcpy(block + 128, &customSize, 4); // a custom block stores its size in front
    cacheTable[dynamicId(2)].data = block + 132;

    const Bitmap rgb(dynamicId(0)), l8(dynamicId(1)), custom(dynamicId(2));
    EXPECT_TRUE(Bitmap::isDynamicBitmap(dynamicId(0)));
    EXPECT_FALSE(Bitmap::isDynamicBitmap(dynamicId(DYNAMIC)));
    EXPECT_FALSE(Bitmap::isDynamicBitmap(NUMBER_OF_SIZE_CASES - 1));
    EXPECT_TRUE(Bitmap::isCustomDynamicBitmap(dynamicId(2)));
    EXPECT_FALSE(Bitmap::isCustomDynamicBitmap(dynamicId(1)));
    EXPECT_EQ(3, Bitmap::dynamicBitmapGetNumberOfBitmaps());
    EXPECT_EQ(42, Bitmap::dynamicBitmapGetCustomSubformat(dynamicId(2)));

    EXPECT_EQ(4, rgb.getWidth());
    EXPECT_EQ(2, rgb.getHeight());
    EXPECT_EQ(Rect(0, 0, 4, 2), rgb.getSolidRect());
    EXPECT_FALSE(rgb.hasTransparentPixels());
    EXPECT_TRUE(l8.hasTransparentPixels());
    EXPECT_EQ(Bitmap::L8, l8.getFormat());
    EXPECT_EQ(block, rgb.getData());
    EXPECT_EQ(block, Bitmap::dynamicBitmapGetAddress(dynamicId(0)));
    EXPECT_EQ(nullptr, Bitmap::dynamicBitmapGetAddress(0));
    EXPECT_EQ(nullptr, rgb.getExtraData());
    EXPECT_EQ(block + 16 + 16, l8.getExtraData()); // 15 indices, palette at 16
    // For a custom bitmap the extra data points into its slot, at the subformat itself.
    EXPECT_EQ(&slots[2].customSubformat, custom.getExtraData());

    EXPECT_EQ(16u, Bitmap::getSizeOfBitmap(dynamicId(0)));
    EXPECT_EQ(16u + 52u, Bitmap::getSizeOfBitmap(dynamicId(1))); // palette 4 + 3 * 16
    // This comes from the word in front of the data; the 8x1 dimensions play no part in it.
    EXPECT_EQ(24u, Bitmap::getSizeOfBitmap(dynamicId(2)));
    EXPECT_EQ(24u, Bitmap::getSizeOfBitmapData(dynamicId(2)));
}

// ---------------------------------------------------------------------------------------
// Programming errors.

TEST(BitmapDeathTest, AssertionTexts)
{
    const std::string notInitialized = "bitmaps && \"Bitmap database has not been initialized.\"";
    const std::string invalidId =
        "id < BITMAP_ANIMATION_STORAGE && \"Internal error, attempting to getSizeOfBitmap with invalid id\"";
    const std::string notCalculable = "false && \"Data size of BW_RLE and COMPRESSED cannot be calculated\"";
    const std::string notCacheable =
        "false && \"Caching/Dynamic bitmaps not supported for selected bitmap format\"";

    BitmapTestAccess::reset();
    // EXPECT_DEATH runs its statement in a child process, so these failing calls leave the state
    // of this process as it was.
    EXPECT_DEATH(Bitmap(0).getWidth(), literally(notInitialized));
    EXPECT_DEATH(Bitmap(0).getSolidRect(), literally(notInitialized));
    EXPECT_DEATH(Bitmap(0).getData(), literally(notInitialized));
    EXPECT_DEATH(Bitmap::getSizeOfBitmap(0), literally(notInitialized));

    // Neither entry has a computable data size, but only BW_RLE fails for the total as well, since
    // a compressed bitmap is sized by its plain format.
    static const Bitmap::BitmapData table[] = {entry(Bitmap::BW_RLE, 8, 8),
                                               entry(Bitmap::COMPRESSED_RGB565, 8, 8)};
    Bitmap::registerBitmapDatabase(table, 2);
    // The reserved ids assert here, whereas an ordinary id past the table merely gives size 0.
    EXPECT_DEATH(Bitmap::getSizeOfBitmap(BITMAP_ANIMATION_STORAGE), literally(invalidId));
    EXPECT_DEATH(Bitmap::getSizeOfBitmapData(BITMAP_INVALID), literally(invalidId));
    EXPECT_DEATH(Bitmap::getSizeOfBitmapExtraData(BITMAP_INVALID), literally(invalidId));
    EXPECT_DEATH(Bitmap::getSizeOfBitmap(0), literally(notCacheable));
    EXPECT_DEATH(Bitmap::getSizeOfBitmapData(0), literally(notCalculable));
    EXPECT_DEATH(Bitmap::getSizeOfBitmapData(1), literally(notCalculable));

    // A custom dynamic bitmap whose data pointer was lost.
    Bitmap::CacheTableEntry cache[3] = {};
    // Behind two generated entries this slot is id 2. It is in use while cache[2].data is null,
    // and a custom size is read from in front of the data, so the assertion has to come before
    // that read.
    Bitmap::DynamicBitmapData slot[1] = {{Rect(), 4, 4, Bitmap::CUSTOM, 1, 0, 0}};
    uint8_t freeData[4];
    BitmapTestAccess::layOutCache(cache, slot, 1, freeData);
    EXPECT_DEATH(Bitmap::getSizeOfBitmap(2), literally("data && \"Dynamic bitmap lost pixel pointer\""));
    // The cache table and the slot are locals, so the class-wide pointers to them must be dropped
    // before the test returns.
    BitmapTestAccess::reset();
}

} // namespace
} // namespace hmi
