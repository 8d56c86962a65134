// The shared pixel arithmetic against the per-channel model: the three-lane blends for every
// destination pixel, the wide fill at every alignment and length, the ARGB8888 line with its
// eight-pixel groups, and the per-format facts.

#include "LcdFixture.hpp"

#include <hmi/lcd/Pixel.hpp>
#include <hmi/lcd/PixelFormat.hpp>
#include <random>

namespace hmi
{
namespace test
{
namespace
{
TEST(PixelArithmetic, LaneBlendsEqualTheChannelModelForEveryDestination)
{
    // Sources at the channel ends and in between; alphas that reach every lane's largest sum.
    const uint32_t sources[] = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0x807F01, 0x13C5F7};
    const uint8_t alphas[] = {1, 2, 77, 128, 200, 254};
    for (uint32_t s : sources)
    {
        const Rgb8 s8 = argbColor(s);
        const uint16_t s565 = static_cast<uint16_t>(s ^ (s >> 8));
        for (uint8_t a : alphas)
        {
            for (uint32_t d = 0; d <= 0xFFFF; d++)
            {
                const uint16_t d16 = static_cast<uint16_t>(d);
                ASSERT_EQ(refBlend(s8, replicated(d16), a), pixel::blendOntoReplicated(s, d16, a))
                    << std::hex << "source " << s << " destination " << d << std::dec << " alpha " << int(a);
                ASSERT_EQ(refBlend(s8, replicated(d16), a), pixel::blendOntoReplicated32(s, d16, a))
                    << std::hex << "source " << s << " destination " << d << std::dec << " alpha " << int(a);
                ASSERT_EQ(refBlend(s8, shifted(d16), a),
                          pixel::blendOntoShifted(static_cast<uint8_t>(s8.r), static_cast<uint8_t>(s8.g),
                                                  static_cast<uint8_t>(s8.b), d16, a))
                    << std::hex << "source " << s << " destination " << d;
                ASSERT_EQ(refBlend(shifted(s565), shifted(d16), a), pixel::blend565(s565, d16, a))
                    << std::hex << "source " << s565 << " destination " << d;
                ASSERT_EQ(
                    refBlend(shifted(s565), shifted(d16), a),
                    pixel::blendShifted32(pixel::shiftedRedBlueOf(s565), pixel::shiftedGreenOf(s565), d16, a))
                    << std::hex << "source " << s565 << " destination " << d;
            }
        }
    }
}

TEST(PixelArithmetic, FillStoresExactlyCountPixelsAtAnyAlignment)
{
    const uint16_t GUARD = 0xAAAA;
    const uint16_t values[] = {0x0000, 0x1234, 0xFFFF};
    // The vector fill where the core has vectors, the word fill elsewhere: both are checked.
    for (auto fill : {pixel::fill565Vector, pixel::fill565Scalar})
        for (uint16_t value : values)
        {
            for (int start = 0; start < 8; start++)
            {
                for (uint32_t count = 0; count <= 140; count++)
                {
                    std::vector<uint16_t> memory(8 + 140 + 8, GUARD);
                    fill(memory.data() + start, count, value);
                    for (size_t i = 0; i < memory.size(); i++)
                    {
                        const bool inside = i >= static_cast<size_t>(start) && i < start + count;
                        ASSERT_EQ(inside ? value : GUARD, memory[i])
                            << "value " << value << " start " << start << " count " << count << " index "
                            << i;
                    }
                }
            }
        }
}

TEST(PixelArithmetic, ARGB8888LineMatchesThePixelModelAcrossRunsOfEveryKind)
{
    // Lines mixing transparent, opaque and partial runs of random lengths, so that runs start
    // and end at every offset of the eight-pixel groups, and lines end in every tail length.
    std::mt19937 random(12);
    const uint8_t alphas[] = {255, 128, 1};
    for (int line = 0; line < 400; line++)
    {
        std::vector<uint32_t> src;
        const size_t length = random() % 40;
        while (src.size() < length)
        {
            const uint32_t kind = random() % 3;
            const uint32_t run = 1 + random() % 9;
            for (uint32_t i = 0; i < run && src.size() < length; i++)
            {
                const uint32_t a = kind == 0 ? 0 : kind == 1 ? 255 : 1 + random() % 254;
                src.push_back((a << 24) | (random() & 0xFFFFFF));
            }
        }
        for (uint8_t alpha : alphas)
        {
            // Every third line over black, which the vector lanes blend without the destination.
            std::vector<uint16_t> dst(length + 1);
            for (uint16_t& d : dst)
            {
                d = line % 3 == 0 ? 0 : static_cast<uint16_t>(random());
            }
            const std::vector<uint16_t> before = dst;
            // The vector lanes where the core has them, the 32-bit words elsewhere.
            for (auto blend : {pixel::blendLineARGB8888Vector, pixel::blendLineARGB8888Scalar})
            {
                dst = before;
                blend(dst.data(), src.data(), static_cast<uint32_t>(length), alpha);
                for (size_t i = 0; i < length; i++)
                {
                    const uint16_t expected = argbModel(src[i], before[i], alpha);
                    ASSERT_EQ(expected, dst[i])
                        << "line " << line << " pixel " << i << " alpha " << int(alpha);
                }
                ASSERT_EQ(before[length], dst[length]) << "pixel behind the line written";
            }
        }
    }
}

TEST(PixelFormatFacts, RowsAndAddressesOfWholeAndPartialBytes)
{
    struct Case
    {
        Bitmap::BitmapFormat format;
        uint32 bytesFor10Pixels;
        int32 offsetOf7_2; ///< byte offset of pixel (7, 2) in rows of 100 bytes
        uint8 pixelInByteOf7;
    } cases[] = {
        {Bitmap::RGB565, 20, 214, 0}, {Bitmap::RGB888, 30, 221, 0}, {Bitmap::ARGB8888, 40, 228, 0},
        {Bitmap::L8, 10, 207, 0},     {Bitmap::BW, 2, 200, 7},      {Bitmap::GRAY2, 3, 201, 3},
        {Bitmap::GRAY4, 5, 203, 1},   {Bitmap::A4, 5, 203, 1},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.bytesFor10Pixels, pixelformat::bytesPerRow(c.format, 10)) << c.format;
        EXPECT_EQ(c.offsetOf7_2, pixelformat::pixelOffset(c.format, 100, 7, 2)) << c.format;
        EXPECT_EQ(c.pixelInByteOf7, pixelformat::pixelInByte(c.format, 7)) << c.format;
    }
    // Formats without a fixed pixel size, and values outside the enumeration, are no frame buffer.
    const Bitmap::BitmapFormat noPixels[] = {Bitmap::BW_RLE, Bitmap::CUSTOM, Bitmap::COMPRESSED_RGB565,
                                             Bitmap::COMPRESSED_ARGB8888,
                                             static_cast<Bitmap::BitmapFormat>(31)};
    for (Bitmap::BitmapFormat f : noPixels)
    {
        EXPECT_EQ(0, pixelformat::bitsPerPixel(f)) << f;
        EXPECT_FALSE(pixelformat::facts(f).frameBuffer) << f;
    }
}
} // namespace
} // namespace test
} // namespace hmi
