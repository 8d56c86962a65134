// The driver's colour conversions and pixel arithmetic, checked against independent
// definitions over their whole input ranges where that is cheap.

#include "LcdFixture.hpp"

#include <hmi/Color.hpp>

namespace hmi
{
namespace test
{
namespace
{
// Checks the 16-bit driver's static colour helpers without drawing anything: packing to RGB565,
// division by 255, scaling by alpha, and interpolation between two or four colours. Expected
// values come from plain integer arithmetic or from hand-worked constants, and loops cover whole
// input ranges where these are small. The last tests use the LCD fixture, because the steps
// through the frame buffer depend on its width. Death tests cover arguments that the assertions
// refuse.
TEST(LCD16bppColor, NativeColorTruncatesEachChannel)
{
    struct Case
    {
        uint32_t argb;
        uint16_t native;
    };
    const Case cases[] = {
        {0xFFFFFFFF, 0xFFFF}, {0xFF808080, 0x8410}, {0x00FF0000, 0xF800}, {0xFF00FF00, 0x07E0},
        {0xFF0000FF, 0x001F}, {0xFF070307, 0x0000}, {0x12F8FCF8, 0xFFFF}, {0xFF102030, 0x1106},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.native, LCD16bpp::getNativeColor(c.argb)) << std::hex << c.argb;
        EXPECT_EQ(c.native, LCD16bpp::getNativeColorFromRGB(static_cast<uint8_t>(c.argb >> 16),
                                                            static_cast<uint8_t>(c.argb >> 8),
                                                            static_cast<uint8_t>(c.argb)))
            << std::hex << c.argb;
    }
}

TEST(LCD16bppColor, NativeColorOfAReplicatedPixelIsThePixel)
{
    // The counter is wider than the pixel on purpose: a 16-bit one would wrap to 0 before reaching
    // 0x10000 and the loop would not end.
    for (uint32_t c = 0; c < 0x10000; c++)
    {
        const uint16_t p = static_cast<uint16_t>(c);
        // Widening a channel to eight bits must keep its own bits on top, since packing cuts the
        // lower ones off again.
        ASSERT_EQ(p, LCD16bpp::getNativeColorFromRGB(Color::getRedFromRGB565(p), Color::getGreenFromRGB565(p),
                                                     Color::getBlueFromRGB565(p)));
    }
}

TEST(LCD16bppArithmetic, Div255IsTheFloorOfTheQuotientForEveryProduct)
{
    // The largest product of two bytes is 65025, which still fits the 16-bit argument.
    for (uint32_t x = 0; x <= 255 * 255; x++)
    {
        ASSERT_EQ(x / 255, LCD::div255(static_cast<uint16_t>(x))) << x;
    }
    for (uint32_t v = 0; v < 256; v++)
    {
        EXPECT_EQ(v, LCD::div255(static_cast<uint16_t>(255 * v)));
    }
}

TEST(LCD16bppArithmetic, TwoChannelDivisionsMatchTheSingleOne)
{
    for (uint32_t a = 0; a < 256; a++)
    {
        for (uint32_t v = 0; v < 256; v++)
        {
            // Gives the second channel a value that generally differs from the first, so that
            // swapped or mixed channels show up.
            const uint32_t other = (v * 37 + a) & 0xFF;
            // The two channels sit 16 bits apart. Each product is at most 65025, so neither
            // carries into the other before the division.
            const uint32_t rb = LCD::div255rb(((v << 16) | other) * a);
            ASSERT_EQ(((v * a / 255) << 16) | (other * a / 255), rb) << v << " " << a;
            ASSERT_EQ((v * a / 255) << 8, LCD::div255g((v << 8) * a)) << v << " " << a;
        }
    }
}

TEST(LCD16bppArithmetic, Div255_888ScalesEachChannel)
{
    const uint32_t rgb = 0x12ABF0;
    for (uint32_t a = 0; a < 256; a++)
    {
        // At alpha 128 the channels 18, 171 and 240 become 9, 85 and 120, each rounded down, which
        // gives 0x095578.
        const uint32_t expected = ((0x12 * a / 255) << 16) | ((0xAB * a / 255) << 8) | (0xF0 * a / 255);
        EXPECT_EQ(expected, LCD16bpp::div255_888(rgb, static_cast<uint8_t>(a))) << a;
    }
    // At alpha 255 the checked variant must hand back the whole word, its top byte included.
    EXPECT_EQ(0xFFFFFFFFu, LCD16bpp::div255_888_FFcheck(0xFFFFFFFF, 255));
}

TEST(LCD16bppArithmetic, Div255_565KeepsThePixelAtFullAlphaAndClearsItAtZero)
{
    for (uint32_t c = 0; c < 0x10000; c++)
    {
        const uint16_t p = static_cast<uint16_t>(c);
        ASSERT_EQ(p, LCD16bpp::div255_565(p, 255));
        ASSERT_EQ(0, LCD16bpp::div255_565(p, 0));
        ASSERT_EQ(p, LCD16bpp::div255_565_FFcheck(p, 255));
    }
    // Red and blue are scaled by the alpha's top five bits, green by all eight.
    EXPECT_EQ(0x83F0, LCD16bpp::div255_565(0xFFFF, 128));
    EXPECT_EQ(LCD16bpp::div255_565(0x1234, 77), LCD16bpp::div255_565_FFcheck(0x1234, 77));
}

TEST(LCD16bppArithmetic, ExpandAndCompactRoundTripEveryPixel)
{
    for (uint32_t c = 0; c < 0x10000; c++)
    {
        const uint16_t p = static_cast<uint16_t>(c);
        const uint32_t e = LCD16bpp::expandRgb565(p);
        // The mask has green in bits 21 to 26, red in 11 to 15 and blue in 0 to 4. The gaps
        // between them leave room for multiplying all three channels at once.
        ASSERT_EQ(0u, e & ~0x07E0F81Fu) << "channels leave their lanes";
        ASSERT_EQ(p, LCD16bpp::compactRgb565(e));
    }
}

TEST(LCD16bppArithmetic, BilinearInterpolationWeighsTheCorners)
{
    // At fraction 0 the first corner comes through unchanged.
    EXPECT_EQ(200, LCD16bpp::bilinearInterpolate8(200, 10, 0));
    EXPECT_EQ(200, LCD16bpp::bilinearInterpolate8(200, 10, 30, 40, 0, 0));
    EXPECT_EQ(0xF81F, LCD16bpp::bilinearInterpolate565(0xF81F, 0x07E0, 0));
    EXPECT_EQ(0xF81F, LCD16bpp::bilinearInterpolate565(0xF81F, 0x07E0, 0x1234, 0x4321, 0, 0));
    EXPECT_EQ(0x123456u, LCD16bpp::bilinearInterpolate888(0x123456, 0, 0, 0, 0, 0));

    // Half way: (c00 * 128 + c10 * 128) >> 8; four corners at (8, 8) weigh 64 each.
    EXPECT_EQ(105, LCD16bpp::bilinearInterpolate8(200, 10, 8));
    // The sum is 240 * 64 = 15360, and dividing by 256 gives 60.
    EXPECT_EQ((100 * 64 + 20 * 64 + 40 * 64 + 80 * 64) >> 8,
              LCD16bpp::bilinearInterpolate8(100, 20, 40, 80, 8, 8));
    // Each channel is summed before the shift: red (255 + 1) * 64 / 256 = 64, green 255 * 64 / 256
    // rounded down to 63, blue (64 + 192) * 64 / 256 = 64.
    EXPECT_EQ(0x403F40u, LCD16bpp::bilinearInterpolate888(0xFF0000, 0x010040, 0x00FF00, 0x0000C0, 8, 8));

    // Equal corners give that colour at any fraction, the weights summing to one.
    for (uint8_t x = 0; x < 16; x++)
    {
        for (uint8_t y = 0; y < 16; y++)
        {
            ASSERT_EQ(0xFFFF, LCD16bpp::bilinearInterpolate565(0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, x, y));
            ASSERT_EQ(0xFFFFFFu,
                      LCD16bpp::bilinearInterpolate888(0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, x, y));
            ASSERT_EQ(255, LCD16bpp::bilinearInterpolate8(255, 255, 255, 255, x, y));
        }
        ASSERT_EQ(0xFFFF, LCD16bpp::bilinearInterpolate565(0xFFFF, 0xFFFF, x));
    }
}

TEST(LCD16bppArithmeticDeathTest, BilinearFractionsBelowSixteen)
{
    // Fractions count sixteenths, so 15 is the highest valid one and 16 the first refused. The
    // expected text is the asserted condition, so these tests need a build with assertions
    // enabled.
    EXPECT_DEATH(LCD16bpp::bilinearInterpolate8(1, 2, 16), "x < 16");
    EXPECT_DEATH(LCD16bpp::bilinearInterpolate565(1, 2, 16), "x < 16");
    EXPECT_DEATH(LCD16bpp::bilinearInterpolate8(1, 2, 3, 4, 0, 16), "x < 16 && y < 16");
    EXPECT_DEATH(LCD16bpp::bilinearInterpolate565(1, 2, 3, 4, 16, 0), "x < 16 && y < 16");
    EXPECT_DEATH(LCD16bpp::bilinearInterpolate888(1, 2, 3, 4, 0, 16), "x < 16 && y < 16");
}

TEST(LCD16bppArithmetic, A4AlphaReadsLowNibbleFirst)
{
    const uint16_t data[1] = {0x00F3}; // bytes 0xF3, 0x00 on a little-endian machine
    // Multiplying by 17 spreads the nibble values 0 to 15 evenly over 0 to 255: 3 becomes 51 and
    // 15 becomes 255.
    EXPECT_EQ(3 * 17, LCD::getAlphaFromA4(data, 0));
    EXPECT_EQ(255, LCD::getAlphaFromA4(data, 1));
    EXPECT_EQ(0, LCD::getAlphaFromA4(data, 2));
}

// Adds nothing to LcdTest; it only groups the tests that need its display set-up.
class LCD16bppGlyphSteps : public LcdTest
{
};

TEST_F(LCD16bppGlyphSteps, StepsFollowTextAndDisplayRotation)
{
    const int w = W;
    struct Case
    {
        TextRotation rotation;
        int pixel, pixelRotated, line, lineRotated;
    };
    // Steps are counted in pixels, so w means one row down. On a rotated display each text
    // rotation has the steps that the rotation listed before it has on an unrotated one, and the
    // first takes those of the last.
    const Case cases[] = {
        {TEXT_ROTATE_0, 1, -w, w, 1},
        {TEXT_ROTATE_90, w, 1, -1, w},
        {TEXT_ROTATE_180, -1, w, -w, -1},
        {TEXT_ROTATE_270, -w, -1, 1, -w},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.pixel, LCD16bpp::nextPixel(false, c.rotation)) << c.rotation;
        EXPECT_EQ(c.pixelRotated, LCD16bpp::nextPixel(true, c.rotation)) << c.rotation;
        EXPECT_EQ(c.line, LCD16bpp::nextLine(false, c.rotation)) << c.rotation;
        EXPECT_EQ(c.lineRotated, LCD16bpp::nextLine(true, c.rotation)) << c.rotation;
    }
}

TEST_F(LCD16bppGlyphSteps, StrideAndFormat)
{
    // A row of W pixels takes two bytes for each of them.
    EXPECT_EQ(2 * W, LCD16bpp::getFramebufferStride());
    EXPECT_EQ(2 * W, lcd.framebufferStride());
    EXPECT_EQ(16, lcd.bitDepth());
    EXPECT_EQ(Bitmap::RGB565, lcd.framebufferFormat());
    EXPECT_TRUE(lcd.supportDynamicBitmapDrawing(Bitmap::RGB565));
    EXPECT_FALSE(lcd.supportDynamicBitmapDrawing(Bitmap::ARGB8888));
}

TEST_F(LCD16bppGlyphSteps, DeathOnUnknownRotationAndUninitialisedHAL)
{
    // 4 is one past the last of the four rotations tested above.
    EXPECT_DEATH(LCD16bpp::nextPixel(false, static_cast<TextRotation>(4)),
                 "false && \"Unexpected text rotation\"");
    EXPECT_DEATH(LCD16bpp::nextLine(true, static_cast<TextRotation>(4)),
                 "false && \"Unexpected text rotation\"");
    // The statement runs in a child process, so setting the width to 0 does not reach the tests
    // that follow.
    EXPECT_DEATH(
        {
            HAL::FRAME_BUFFER_WIDTH = 0;
            LCD16bpp::getFramebufferStride();
        },
        "HAL::FRAME_BUFFER_WIDTH > 0 && \"HAL has not been initialized yet\"");
}
} // namespace
} // namespace test
} // namespace hmi
