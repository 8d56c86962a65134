// The decompressing blitters' contract with the driver: the palette format each operation
// expects, alpha 0, and what an unregistered decompressor means.

#include <gtest/gtest.h>

#include <bitmap/BitmapTestAccess.hpp>
#include <decompression/CompressedBitmaps.hpp>
#include <platform/driver/lcd/DecompressorL8_L4.hpp>
#include <platform/driver/lcd/DecompressorL8_LZW9.hpp>
#include <platform/driver/lcd/DecompressorL8_RLE.hpp>

namespace hmi
{
namespace
{
TEST(DecompressorDeathTest, EachOperationAssertsItsPaletteFormat)
{
    test::DecompressionRig rig(8, 8);
    static DecompressorL8_L4 l4;
    static DecompressorL8_RLE rle;
    static DecompressorL8_LZW9 lzw;
    DecompressorL8Base* const decompressors[] = {&l4, &rle, &lzw};
    alignas(4) const uint8_t data[8] = {};
    // Byte 0 is the format that the assertions look at. The method byte is 1 for all three
    // decompressors, so it plays no part in what is tested.
    alignas(4) const uint8_t argbPalette[12] = {Bitmap::CLUT_FORMAT_L8_ARGB8888, 1, 1, 0};
    alignas(4) const uint8_t rgb565Palette[12] = {Bitmap::CLUT_FORMAT_L8_RGB565, 1, 1, 0};
    const Rect source(0, 0, 2, 2);
    for (DecompressorL8Base* d : decompressors)
    {
        // Each operation gets a palette of another format than its own. The call runs in a child
        // process, so the loop goes on after the expected abort.
        EXPECT_DEATH(d->blitCopyRGB565(data, argbPalette, source, source, 255),
                     literally("clutData[0] == Bitmap::CLUT_FORMAT_L8_RGB565"));
        EXPECT_DEATH(d->blitCopyARGB8888(data, rgb565Palette, source, source, 255),
                     literally("clutData[0] == Bitmap::CLUT_FORMAT_L8_ARGB8888"));
        EXPECT_DEATH(d->blitCopyRGB888(data, rgb565Palette, source, source, 255),
                     literally("clutData[0] == Bitmap::CLUT_FORMAT_L8_RGB888"));
    }
}

TEST(Decompressor, AlphaZeroAndUnregisteredDecompressorsDrawNothing)
{
    std::mt19937 rng(3);
    const std::vector<uint8_t> indices = test::randomIndices(64, 16, rng);
    const std::vector<uint8_t> entries = test::randomPaletteEntries(Bitmap::CLUT_FORMAT_L8_RGB565, 16, rng);
    // Opaque pixels, so that even the ARGB8888 bitmap visibly changes the frame buffer when it is
    // drawn with alpha 255.
    const std::vector<uint32_t> pixels = test::randomPixels(64, false, rng);
    const test::OwnedBitmap bitmaps[] = {
        test::makeL8(indices, 8, 8, Bitmap::CLUT_FORMAT_L8_RGB565, imageconvert::L8Compression::L4, entries),
        test::makeL8(indices, 8, 8, Bitmap::CLUT_FORMAT_L8_RGB565, imageconvert::L8Compression::RLE, entries),
        test::makeL8(indices, 8, 8, Bitmap::CLUT_FORMAT_L8_RGB565, imageconvert::L8Compression::LZW9,
                     entries),
        test::makeTrueColour(pixels, 8, 8, Bitmap::RGB565, true),
        test::makeTrueColour(pixels, 8, 8, Bitmap::ARGB8888, true),
    };
    // The records point into the vectors of `bitmaps`, which must therefore outlive the
    // registration.
    Bitmap::BitmapData table[5];
    for (int i = 0; i < 5; i++)
    {
        table[i] = bitmaps[i].record();
    }
    BitmapTestAccess::reset();
    Bitmap::registerBitmapDatabase(table, 5);

    test::DecompressionRig rig(8, 8);
    rig.clear();
    const std::vector<uint16> background = rig.hal.buffer0;
    for (BitmapId id = 0; id < 5; id++)
    {
        SCOPED_TRACE(id);
        // draw() first restores the background from the same seed, so a frame buffer equal to
        // `background` means that nothing was drawn.
        EXPECT_EQ(background, rig.draw(id, 0, 0, Rect(0, 0, 8, 8), 0));
        // The counterpart with alpha 255 shows that the same bitmap can be drawn, so the unchanged
        // frame above is due to alpha 0.
        EXPECT_NE(background, rig.draw(id, 0, 0, Rect(0, 0, 8, 8), 255));
    }

    // A driver on which no decompressor was registered skips compressed bitmaps.
    test::RecordingDMA dma;
    // Unlike the driver in DecompressionRig, this one gets no enableDecompressor call. The bitmaps
    // are those that were just drawn successfully.
    LCD16bpp bare;
    test::ScriptedTouchController touch;
    test::TestHAL hal(dma, bare, touch, 8, 8);
    hal.useBuffers(false);
    std::fill(hal.buffer0.begin(), hal.buffer0.end(), 0x1234);
    for (BitmapId id = 0; id < 5; id++)
    {
        bare.drawPartialBitmap(Bitmap(id), 0, 0, Rect(0, 0, 8, 8), 255);
    }
    EXPECT_EQ(std::vector<uint16>(64, 0x1234), hal.buffer0);
    // Drops the registration before the local table and the bitmap bytes it refers to are
    // destroyed.
    BitmapTestAccess::reset();
}

} // namespace
} // namespace hmi
