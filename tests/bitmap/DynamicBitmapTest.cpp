// Dynamic bitmaps: creation in every form, ids after the generated ones, fills, copies,
// deletion and the solid rectangle; drawing a drawable into one; the assertion texts.

#include <gtest/gtest.h>

#include <bitmap/BitmapTestAccess.hpp>
#include <hmi/Bitmap.hpp>
#include <hmi/widgets/Box.hpp>
#include <platform/driver/lcd/LCD16bpp.hpp>
#include <support/TestHAL.hpp>

#include <cstring>
#include <vector>

namespace hmi
{
namespace
{
// Not const, because SetUp writes the pattern that the copy test compares.
alignas(4) uint8_t plain565[24];                      // 4 x 3 RGB565
alignas(4) const uint8_t alpha565[12] = {};           // an alpha plane
// Six indices are in use; the last two bytes only pad the array to whole words.
alignas(4) uint8_t l8Indices[8] = {0, 1, 2, 1, 0, 2}; // 3 x 2
// The 4 header bytes and 3 entries of 3 bytes make 13 bytes, padded to 16. The copy test compares
// just those 13.
alignas(4) const uint8_t l8Palette[16] = {Bitmap::CLUT_FORMAT_L8_RGB888, 0, 3, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
// The second header byte is not zero, which marks the indices as compressed. The bitmap's format
// is still L8, so this byte alone tells it apart from INDEXED.
alignas(4) const uint8_t l4Palette[8] = {Bitmap::CLUT_FORMAT_L8_RGB565, 1, 2, 0, 1, 2, 3, 4};
alignas(4) const uint8_t compressed[12] = {5, 6, 5, 0, 0, 0, 0, 1, 0xC3};

// The solid rectangle is set to the whole bitmap. The format is split into its upper bits and its
// lower three, placed around the solid height as the record's member order demands.
Bitmap::BitmapData entry(const uint8_t* data, const uint8_t* extra, Bitmap::BitmapFormat f, uint16_t w,
                         uint16_t h)
{
    Bitmap::BitmapData d = {
        data, extra, w, h, 0, 0, w, static_cast<uint16_t>(f >> 3), h, static_cast<uint16_t>(f & 7)};
    return d;
}

// The enumerators are positions in TABLE and must keep its order. GENERATED is both the number of
// rows and the id of the first dynamic bitmap.
enum Ids : BitmapId
{
    PLAIN,
    WITH_ALPHA,
    INDEXED,
    INDEXED_L4,
    COMPRESSED,
    GENERATED
};

// The bound ties the table to the enum: a surplus row does not compile, but a missing one would
// leave a zeroed record at the end.
const Bitmap::BitmapData TABLE[GENERATED] = {
    entry(plain565, nullptr, Bitmap::RGB565, 4, 3),
    entry(plain565, alpha565, Bitmap::RGB565, 4, 3),
    entry(l8Indices, l8Palette, Bitmap::L8, 3, 2),
    entry(l8Indices, l4Palette, Bitmap::L8, 3, 2),
    entry(compressed, nullptr, Bitmap::COMPRESSED_RGB565, 1, 3),
};

// Small enough for a test to use up the slots with three creations while the cache memory still
// has room.
const uint16_t SLOTS = 3;

// Gives a test a cache with dynamic slots and a HAL with a 16-bit display, whose frame buffer
// format decides which bitmaps can be filled. Registration happens anew for every test, so ids
// start at GENERATED each time.
class DynamicBitmap : public ::testing::Test
{
protected:
    DynamicBitmap() : hal(dma, lcd, touch, 32, 24) {}

    void SetUp() override
    {
        for (size_t i = 0; i < sizeof(plain565); i++)
        {
            // The values run from 1 to 70 without repeating, so a byte copied to the wrong place
            // shows up in a comparison.
            plain565[i] = static_cast<uint8_t>(3 * i + 1);
        }
        hal.useBuffers(false);
        BitmapTestAccess::reset();
        // The cache is the fixture's own memory, 512 * 8 = 4096 bytes, and its size is passed in
        // bytes although the pointer is to 16-bit words.
        Bitmap::registerBitmapDatabase(TABLE, GENERATED, reinterpret_cast<uint16_t*>(memory), sizeof(memory),
                                       SLOTS);
    }
    void TearDown() override { BitmapTestAccess::reset(); }

    // Reads one 16-bit pixel, so it suits RGB565 bitmaps only, and x and y are not checked. In a
    // bitmap 4 wide, (2, 1) lies at byte 2 * (2 + 1 * 4) = 12. The address is looked up on every
    // call, because an allocation may move the block.
    uint16_t pixel(BitmapId id, int x, int y)
    {
        uint16_t p;
        std::memcpy(&p, Bitmap(id).getData() + 2 * (x + y * Bitmap(id).getWidth()), 2);
        return p;
    }

    // The HAL is constructed from the three members above it; members are built in the order they
    // are declared, so hal has to stay behind them.
    test::RecordingDMA dma;
    LCD16bpp lcd;
    test::ScriptedTouchController touch;
    test::TestHAL hal;
    alignas(8) uint64_t memory[512];
};

TEST(DynamicBitmapWithoutCache, NothingCanBeCreated)
{
    BitmapTestAccess::reset();
    // Without the cache arguments there are no slots either, so even the external form, which
    // brings its own pixels, is refused below.
    Bitmap::registerBitmapDatabase(TABLE, GENERATED);
    EXPECT_EQ(BITMAP_INVALID, Bitmap::dynamicBitmapCreate(2, 2, Bitmap::RGB565));
    EXPECT_EQ(BITMAP_INVALID, Bitmap::dynamicBitmapCreateL8(2, 2, Bitmap::CLUT_FORMAT_L8_RGB565, 4));
    EXPECT_EQ(BITMAP_INVALID, Bitmap::dynamicBitmapCreateCustom(2, 2, 0, 8));
    uint16_t pixels[4];
    EXPECT_EQ(BITMAP_INVALID, Bitmap::dynamicBitmapCreateExternal(2, 2, pixels, Bitmap::RGB565));
    EXPECT_EQ(0, Bitmap::dynamicBitmapGetNumberOfBitmaps());
    EXPECT_FALSE(Bitmap::dynamicBitmapDelete(GENERATED));
    BitmapTestAccess::reset();
}

TEST_F(DynamicBitmap, IdsFollowTheGeneratedOnesUntilTheSlotsRunOut)
{
    const BitmapId a = Bitmap::dynamicBitmapCreate(4, 2, Bitmap::RGB565);
    const BitmapId b = Bitmap::dynamicBitmapCreate(2, 2, Bitmap::ARGB8888);
    const BitmapId c = Bitmap::dynamicBitmapCreate(1, 1, Bitmap::RGB888);
    EXPECT_EQ(GENERATED, a);
    EXPECT_EQ(GENERATED + 1, b);
    EXPECT_EQ(GENERATED + 2, c);
    // The cache could still hold one more pixel; it is the slots that have run out.
    EXPECT_EQ(BITMAP_INVALID, Bitmap::dynamicBitmapCreate(1, 1, Bitmap::RGB565)) << "no slot left";
    EXPECT_EQ(3, Bitmap::dynamicBitmapGetNumberOfBitmaps());

    EXPECT_TRUE(Bitmap::isDynamicBitmap(a));
    EXPECT_FALSE(Bitmap::isDynamicBitmap(PLAIN));
    EXPECT_EQ(4, Bitmap(a).getWidth());
    EXPECT_EQ(Bitmap::RGB565, Bitmap(a).getFormat());
    EXPECT_EQ(Rect(0, 0, 4, 2), Bitmap(a).getSolidRect()) << "no alpha channel: opaque";
    EXPECT_EQ(Rect(), Bitmap(b).getSolidRect()) << "alpha channel: nothing known to be opaque";
    EXPECT_EQ(Bitmap::dynamicBitmapGetAddress(a), Bitmap(a).getData());

    EXPECT_TRUE(Bitmap::dynamicBitmapDelete(b));
    // The first call released the slot, so a second one finds nothing to delete and says so.
    EXPECT_FALSE(Bitmap::dynamicBitmapDelete(b));
    EXPECT_EQ(nullptr, Bitmap::dynamicBitmapGetAddress(b));
    // Despite its name this returns a slot index, not a bitmap id: slot 1 belongs to id GENERATED
    // + 1.
    EXPECT_EQ(1, Bitmap::firstFreeDynamicBitmapId());
    EXPECT_EQ(b, Bitmap::dynamicBitmapCreate(3, 3, Bitmap::RGB565)) << "the freed slot is taken again";
}

TEST_F(DynamicBitmap, ABitmapTheCacheCannotHoldIsNotCreated)
{
    // 100 * 100 * 2 = 20000 bytes do not fit into the 4096 of the cache.
    EXPECT_EQ(BITMAP_INVALID, Bitmap::dynamicBitmapCreate(100, 100, Bitmap::RGB565));
    EXPECT_EQ(0, Bitmap::dynamicBitmapGetNumberOfBitmaps()) << "the slot is given back";
    EXPECT_EQ(GENERATED, Bitmap::dynamicBitmapCreate(4, 4, Bitmap::RGB565));
}

TEST_F(DynamicBitmap, L8CarriesItsPaletteHeaderBehindTheIndices)
{
    const BitmapId rgb = Bitmap::dynamicBitmapCreateL8(5, 3, Bitmap::CLUT_FORMAT_L8_RGB565, 16);
    // Created without a palette size, an L8 bitmap gets the full 256 entries.
    const BitmapId argb = Bitmap::dynamicBitmapCreate(2, 2, Bitmap::L8, Bitmap::CLUT_FORMAT_L8_ARGB8888);
    ASSERT_NE(BITMAP_INVALID, rgb);
    ASSERT_NE(BITMAP_INVALID, argb);
    EXPECT_EQ(Bitmap::L8, Bitmap(rgb).getFormat());
    // 5x3 gives 15 indices, rounded up to 16 so that the palette starts on a whole word.
    EXPECT_EQ(Bitmap(rgb).getData() + 16, Bitmap(rgb).getExtraData());
    const uint8_t header[4] = {Bitmap::CLUT_FORMAT_L8_RGB565, 0, 16, 0};
    EXPECT_EQ(0, std::memcmp(header, Bitmap(rgb).getExtraData(), 4));
    EXPECT_EQ(16u + 4 + 2 * 16, Bitmap::getSizeOfBitmap(rgb));
    // Whether an L8 bitmap starts out opaque depends on its palette: RGB565 entries have no alpha,
    // ARGB8888 entries do.
    EXPECT_EQ(Rect(0, 0, 5, 3), Bitmap(rgb).getSolidRect());
    EXPECT_EQ(Rect(), Bitmap(argb).getSolidRect());
    // 256 is 0x0100, stored low byte first as 0 and 1.
    const uint8_t header256[4] = {Bitmap::CLUT_FORMAT_L8_ARGB8888, 0, 0, 1};
    EXPECT_EQ(0, std::memcmp(header256, Bitmap(argb).getExtraData(), 4)) << "256 entries";
}

TEST_F(DynamicBitmap, CustomDataKeepsItsSizeInFrontAndSurvivesCompaction)
{
    const BitmapId first = Bitmap::dynamicBitmapCreate(2, 2, Bitmap::RGB565);
    const BitmapId custom = Bitmap::dynamicBitmapCreateCustom(3, 1, 42, 10);
    ASSERT_NE(BITMAP_INVALID, custom);
    EXPECT_TRUE(Bitmap::isCustomDynamicBitmap(custom));
    EXPECT_EQ(42, Bitmap::dynamicBitmapGetCustomSubformat(custom));
    // The size given at creation comes back unrounded, although the block itself takes up whole
    // words.
    EXPECT_EQ(10u, Bitmap::getSizeOfBitmap(custom));
    EXPECT_EQ(42, *Bitmap(custom).getExtraData()) << "the extra data of a custom bitmap is its subformat";
    uint8_t* data = static_cast<uint8_t*>(Bitmap::dynamicBitmapGetAddress(custom));
    // The first bitmap takes 2 * 2 * 2 = 8 bytes and the size word 4, so the custom data starts 12
    // bytes behind it.
    EXPECT_EQ(Bitmap(first).getData() + 8 + 4, data) << "behind the first block and the size word";
    std::memcpy(data, "0123456789", 10);

    // A hole before it: the next allocation moves it down, size word and data together.
    EXPECT_TRUE(Bitmap::dynamicBitmapDelete(first));
    const BitmapId later = Bitmap::dynamicBitmapCreate(1, 2, Bitmap::RGB565);
    ASSERT_NE(BITMAP_INVALID, later);
    // The address has to be fetched again: the allocation closed the 8-byte hole, and the pointer
    // taken before it no longer points to this bitmap's data.
    uint8_t* moved = static_cast<uint8_t*>(Bitmap::dynamicBitmapGetAddress(custom));
    EXPECT_EQ(data - 8, moved);
    EXPECT_EQ(0, std::memcmp(moved, "0123456789", 10));
    EXPECT_EQ(10u, Bitmap::getSizeOfBitmap(custom));
    EXPECT_EQ(moved + 12, Bitmap(later).getData()) << "the data rounded up to whole words";

    // Deleting the custom one and the one after it frees both blocks, size word included.
    EXPECT_TRUE(Bitmap::dynamicBitmapDelete(custom));
    EXPECT_TRUE(Bitmap::dynamicBitmapDelete(later));
    const BitmapId again = Bitmap::dynamicBitmapCreate(2, 2, Bitmap::RGB565);
    // The new block starts where the custom one's size word was, 4 bytes in front of its data.
    EXPECT_EQ(moved - 4, Bitmap(again).getData());
}

TEST_F(DynamicBitmap, ExternalPixelsStayTheCallersAndTakeNoCache)
{
    alignas(4) uint16_t pixels[6] = {1, 2, 3, 4, 5, 6};
    const BitmapId ext = Bitmap::dynamicBitmapCreateExternal(3, 2, pixels, Bitmap::RGB565);
    ASSERT_NE(BITMAP_INVALID, ext);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(pixels), Bitmap(ext).getData());
    // RGB565 has no alpha, yet nothing is assumed to be opaque about pixels the caller supplied; a
    // bitmap made by dynamicBitmapCreate would start out fully solid.
    EXPECT_EQ(Rect(), Bitmap(ext).getSolidRect());
    const BitmapId next = Bitmap::dynamicBitmapCreate(2, 2, Bitmap::RGB565);
    ASSERT_NE(BITMAP_INVALID, next);
    EXPECT_TRUE(Bitmap::dynamicBitmapDelete(ext));
    EXPECT_EQ(1, pixels[0]);
    // The cache did not count the external pixels: a later allocation follows `next` directly.
    const BitmapId third = Bitmap::dynamicBitmapCreate(2, 2, Bitmap::RGB565);
    EXPECT_EQ(Bitmap(next).getData() + 8, Bitmap(third).getData());
}

TEST_F(DynamicBitmap, CopiesTakePixelsAndPaletteOfGeneratedAndDynamicBitmaps)
{
    const BitmapId copy = Bitmap::dynamicBitmapCreateCopy(PLAIN);
    ASSERT_NE(BITMAP_INVALID, copy);
    EXPECT_EQ(4, Bitmap(copy).getWidth());
    EXPECT_EQ(0, std::memcmp(plain565, Bitmap(copy).getData(), 24));

    const BitmapId indexed = Bitmap::dynamicBitmapCreateCopy(INDEXED);
    ASSERT_NE(BITMAP_INVALID, indexed);
    EXPECT_EQ(Bitmap::L8, Bitmap(indexed).getFormat());
    EXPECT_EQ(0, std::memcmp(l8Indices, Bitmap(indexed).getData(), 6));
    EXPECT_EQ(0, std::memcmp(l8Palette, Bitmap(indexed).getExtraData(), 13));

    // A dynamic bitmap serves as a source just like a generated one. This copy takes the last of
    // the three slots.
    const BitmapId second = Bitmap::dynamicBitmapCreateCopy(copy);
    ASSERT_NE(BITMAP_INVALID, second);
    EXPECT_EQ(0, std::memcmp(plain565, Bitmap(second).getData(), 24));
}

TEST_F(DynamicBitmap, FillsWriteNativePixelsInsideTheBitmapOnly)
{
    const BitmapId id = Bitmap::dynamicBitmapCreate(4, 3, Bitmap::RGB565);
    ASSERT_NE(BITMAP_INVALID, id);
    // Colours are given as 24-bit RGB and stored in the bitmap's own format: full red becomes
    // 0xF800, and full blue 0x001F below.
    Bitmap::dynamicBitmapFill(id, 0xFF0000, 255);
    for (int i = 0; i < 12; i++)
    {
        EXPECT_EQ(0xF800, pixel(id, i % 4, i / 4));
    }
    Bitmap::dynamicBitmapFillRect(id, Rect(2, 1, 10, 10), 0x0000FF, 255);
    EXPECT_EQ(0xF800, pixel(id, 1, 1));
    EXPECT_EQ(0x001F, pixel(id, 2, 1));
    EXPECT_EQ(0x001F, pixel(id, 3, 2));
    EXPECT_EQ(0xF800, pixel(id, 3, 0));
    // The next block is untouched by the clipped fill.
    const BitmapId next = Bitmap::dynamicBitmapCreate(1, 2, Bitmap::RGB565);
    // With two equal bytes a pixel reads as 0x5A5A in either byte order.
    std::memset(const_cast<uint8_t*>(Bitmap(next).getData()), 0x5A, 4);
    Bitmap::dynamicBitmapFillRect(id, Rect(-5, -5, 50, 50), 0x00FF00, 255);
    EXPECT_EQ(0x5A5A, pixel(next, 0, 0));
}

// Adding a rectangle keeps a single one known to be opaque. The call returns true when the added
// area ends up inside the result, which includes the case where it already was.
TEST_F(DynamicBitmap, SolidRectangleGrowsOnlyOverOpaquePixels)
{
    struct Case
    {
        const char* what;
        Rect solid, add;
        bool taken;
        Rect result;
    };
    const Case cases[] = {
        {"empty: the first rectangle is taken", Rect(), Rect(1, 1, 2, 2), true, Rect(1, 1, 2, 2)},
        {"already inside", Rect(0, 0, 4, 4), Rect(1, 1, 2, 2), true, Rect(0, 0, 4, 4)},
        {"covers the old one", Rect(1, 1, 1, 1), Rect(0, 0, 3, 3), true, Rect(0, 0, 3, 3)},
        {"touching below, same columns", Rect(0, 0, 4, 2), Rect(0, 2, 4, 3), true, Rect(0, 0, 4, 5)},
        {"touching on the left, same lines", Rect(2, 0, 2, 3), Rect(0, 0, 2, 3), true, Rect(0, 0, 4, 3)},
        {"overlapping, same columns", Rect(0, 0, 4, 3), Rect(0, 2, 4, 3), true, Rect(0, 0, 4, 5)},
        {"a gap between: the larger one only", Rect(0, 0, 4, 2), Rect(0, 3, 4, 3), true, Rect(0, 3, 4, 3)},
        {"a gap, the new one smaller", Rect(0, 0, 4, 3), Rect(0, 4, 4, 1), false, Rect(0, 0, 4, 3)},
        {"elsewhere and larger", Rect(0, 0, 1, 1), Rect(2, 2, 2, 2), true, Rect(2, 2, 2, 2)},
        {"elsewhere and no larger", Rect(0, 0, 2, 2), Rect(2, 2, 2, 2), false, Rect(0, 0, 2, 2)},
        {"empty rectangle", Rect(0, 0, 2, 2), Rect(1, 1, 0, 3), false, Rect(0, 0, 2, 2)},
    };
    const BitmapId id = Bitmap::dynamicBitmapCreate(8, 8, Bitmap::ARGB8888);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Setting the rectangle replaces what the previous case left, so the cases do not depend
        // on their order.
        EXPECT_TRUE(Bitmap::dynamicBitmapSetSolidRect(id, c.solid));
        EXPECT_EQ(c.taken, Bitmap::dynamicBitmapAddSolidRect(id, c.add));
        EXPECT_EQ(c.result, Bitmap(id).getSolidRect());
    }
    EXPECT_FALSE(Bitmap::dynamicBitmapSetSolidRect(PLAIN, Rect(0, 0, 1, 1)));
    EXPECT_FALSE(Bitmap::dynamicBitmapAddSolidRect(PLAIN, Rect(0, 0, 1, 1)));
}

TEST_F(DynamicBitmap, ADrawableIsDrawnIntoTheBitmapAndLeftAsItWas)
{
    const BitmapId id = Bitmap::dynamicBitmapCreate(6, 4, Bitmap::RGB565);
    ASSERT_NE(BITMAP_INVALID, id);
    Bitmap::dynamicBitmapFill(id, 0, 255);
    // A marker value in the frame buffer shows whether drawing leaks onto the display.
    std::fill(hal.buffer0.begin(), hal.buffer0.end(), 0x1234);

    Box box;
    // The box lies away from the origin, is taller than the bitmap and is invisible. It must still
    // be drawn from the bitmap's top left corner, filling 4 of the 6 columns and cut off after 4
    // lines.
    box.setPosition(10, 7, 4, 10);
    box.setColor(0x00FF00);
    box.setVisible(false);
    hal.drawDrawableInDynamicBitmap(box, id);

    for (int y = 0; y < 4; y++)
    {
        for (int x = 0; x < 6; x++)
        {
            EXPECT_EQ(x < 4 ? 0x07E0 : 0x0000, pixel(id, x, y)) << x << ", " << y;
        }
    }
    EXPECT_EQ(std::vector<uint16>(hal.buffer0.size(), 0x1234), hal.buffer0) << "the display is untouched";
    // Drawing has to place and show the box for a moment and redirect the HAL, so both are checked
    // for their former values.
    EXPECT_EQ(10, box.getX());
    EXPECT_EQ(7, box.getY());
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(32, HAL::DISPLAY_WIDTH);
    EXPECT_EQ(32, HAL::FRAME_BUFFER_WIDTH);

    // Limited to a rectangle, and shown afterwards like any RGB565 bitmap.
    box.setColor(0xFF0000);
    hal.drawDrawableInDynamicBitmap(box, id, Rect(1, 1, 2, 2));
    EXPECT_EQ(0xF800, pixel(id, 2, 2));
    EXPECT_EQ(0x07E0, pixel(id, 3, 3));
    lcd.drawPartialBitmap(Bitmap(id), 0, 0, Rect(0, 0, 6, 4), 255);
    // Pixel (1, 1) of a buffer 32 wide. Index 5 below is column 5 of the first line, which the box
    // did not reach.
    EXPECT_EQ(0xF800, hal.buffer0[1 * 32 + 1]);
    EXPECT_EQ(0x0000, hal.buffer0[5]);

    // A generated id or a deleted bitmap has no pixels to draw into.
    hal.drawDrawableInDynamicBitmap(box, PLAIN);
    EXPECT_TRUE(Bitmap::dynamicBitmapDelete(id));
    hal.drawDrawableInDynamicBitmap(box, id);
    // Column 31 lies outside the six columns drawn above, so it must still hold the marker after
    // both calls.
    EXPECT_EQ(0x1234, hal.buffer0[31]);
}

TEST_F(DynamicBitmap, AssertionTexts)
{
    EXPECT_DEATH(
        Bitmap::dynamicBitmapCreate(2, 2, Bitmap::CUSTOM),
        literally(
            "false && \"Dynamic Bitmap Create not supported for CUSTOM and COMPRESSED bitmap format\""));
    EXPECT_DEATH(
        Bitmap::dynamicBitmapCreate(2, 2, Bitmap::COMPRESSED_ARGB8888),
        literally(
            "false && \"Dynamic Bitmap Create not supported for CUSTOM and COMPRESSED bitmap format\""));
    const std::string paletteSize =
        "clutSize > 0 && clutSize <= 256 && \"Palette size must be between 1 and 256\"";
    // 0 and 257 are the nearest values on either side of the permitted range.
    EXPECT_DEATH(Bitmap::dynamicBitmapCreateL8(2, 2, Bitmap::CLUT_FORMAT_L8_RGB565, 0),
                 literally(paletteSize));
    EXPECT_DEATH(Bitmap::dynamicBitmapCreateL8(2, 2, Bitmap::CLUT_FORMAT_L8_RGB565, 257),
                 literally(paletteSize));

    const std::string copyCompressed =
        "false && \"Dynamic Bitmap Create Copy not supported for CUSTOM and COMPRESSED bitmap format\"";
    EXPECT_DEATH(Bitmap::dynamicBitmapCreateCopy(BITMAP_INVALID),
                 literally("id != BITMAP_INVALID && \"Cannot copy BITMAP_INVALID\""));
    // With 5 generated bitmaps and 3 slots, id 8 is the first one past the end.
    EXPECT_DEATH(Bitmap::dynamicBitmapCreateCopy(GENERATED + SLOTS),
                 literally("id < (numberOfBitmaps + numberOfDynamicBitmaps) && \"Illegal BitmapId\""));
    // This id is in range but its slot is unused, as nothing has been created yet. The check
    // therefore has to stay ahead of the custom bitmap below, which takes that slot.
    EXPECT_DEATH(
        Bitmap::dynamicBitmapCreateCopy(GENERATED),
        literally("(!isDynamicBitmap(id) || dynBitmaps[id - numberOfBitmaps].inuse) && \"Cannot copy from "
                  "deleted dynamic bitmap\""));
    EXPECT_DEATH(Bitmap::dynamicBitmapCreateCopy(COMPRESSED), literally(copyCompressed));
    EXPECT_DEATH(Bitmap::dynamicBitmapCreateCopy(INDEXED_L4), literally(copyCompressed));
    // Compressed indices cannot be copied into the cache either (their plain size would read
    // past the data): they are decompressed into it.
    EXPECT_DEATH(Bitmap::cache(INDEXED_L4),
                 literally("false && \"Caching not supported for selected bitmap format\""));
    const BitmapId custom = Bitmap::dynamicBitmapCreateCustom(1, 1, 0, 4);
    EXPECT_DEATH(Bitmap::dynamicBitmapCreateCopy(custom), literally(copyCompressed));
    // Extra data on a bitmap that is not L8 is an alpha plane, for which a dynamic bitmap has no
    // place.
    EXPECT_DEATH(Bitmap::dynamicBitmapCreateCopy(WITH_ALPHA),
                 literally("!bitmap.getExtraData() && \"Alpha channel not supported for dynamic bitmaps\""));

    EXPECT_DEATH(Bitmap::dynamicBitmapFill(PLAIN, 0),
                 literally("isDynamicBitmap(id) && \"Can only fill dynamic bitmaps\""));
    // The display here is 16-bit, so ARGB8888 is not its native format and the fill is refused.
    const BitmapId argb = Bitmap::dynamicBitmapCreate(1, 1, Bitmap::ARGB8888);
    EXPECT_DEATH(
        Bitmap::dynamicBitmapFillRect(argb, Rect(0, 0, 1, 1), 0),
        literally("bitmap.getFormat() == HAL::lcd().framebufferFormat() && \"Can only fill native bitmap "
                  "formats\""));
}

} // namespace
} // namespace hmi
