/*
 * Checks the line painters for RGB565, RGB888 and ARGB8888 targets, and the RGB565 canvas painter
 * built on the same blending, against pixel values worked out by hand or by the blend helpers.
 * Each format is fed solid colours and bitmap or palette sources at full, partial and zero alpha.
 * Most buffers end in a guard value that is compared together with the pixels, so writing past the
 * count fails the test. Palette painters take their colours from one shared palette pointer, which
 * has to be set before the call and is cleared again at the end of the test.
 */
#include "CanvasFixture.hpp"

#include <gtest/gtest.h>

#include <hmi/lcd/PaintARGB8888.hpp>
#include <hmi/lcd/PaintRGB565.hpp>
#include <hmi/lcd/PaintRGB888.hpp>
#include <hmi/widgets/canvas/PainterRGB565.hpp>

#include <array>
#include <vector>

using namespace hmi;
using namespace hmi::paint;

namespace
{
// A line with a guard pixel after it: painters must stop at count.
const uint16_t GUARD = 0x5A5A;

TEST(PaintRGB565, LineFromColor)
{
    struct Case
    {
        uint16_t color565, background;
        uint8_t alpha;
        uint16_t expected;
    } cases[] = {
        {0xFFFF, 0x0000, 255, 0xFFFF}, // opaque stores
        {0xF800, 0x0000, 128, 0x7800}, // ((0xF800 x 128) / 255) & 0xF800
        {0xFFFF, 0x0000, 128, 0x7BEF}, //
        {0x1234, 0xABCD, 0, 0xABCD},   // alpha 0 keeps the pixel
        {0x0000, 0xFFFF, 128, 0x7BEF}, // black over white: (0xF800 x 127 / 255) & 0xF800 etc.
    };
    for (const Case& c : cases)
    {
        std::array<uint16_t, 4> line = {c.background, c.background, c.background, GUARD};
        // The 32-bit colour is deliberately unrelated to color565: the expected values follow from
        // color565 alone, so a painter that used the other argument would fail.
        rgb565::lineFromColor(line.data(), 3, 0xDEADBEEF, c.alpha, c.color565);
        EXPECT_EQ((std::array<uint16_t, 4>{c.expected, c.expected, c.expected, GUARD}), line)
            << std::hex << c.color565 << " alpha " << std::dec << int(c.alpha);
    }
    uint16_t untouched = 0x1111;
    rgb565::lineFromColor(&untouched, 0, 0, 255, 0xFFFF); // an empty line paints nothing
    EXPECT_EQ(0x1111, untouched);
}

// The colour painter of the canvas widgets blends its edge pixels itself, with the colour widened
// once (when built and on every setColor): for every alpha, in a run of one alpha or in a run of
// its own alphas, it must give what the line painters give, and stop at its count.
class PainterRGB565Test : public test::CanvasFixture
{
};

TEST_F(PainterRGB565Test, BlendsLikeTheLinePaintersForEveryAlpha)
{
    const uint32_t colors[] = {0xFFFFFF, 0x000000, 0x12C4F0, 0xFF0080};
    const uint16_t backgrounds[] = {0x0000, 0xFFFF, 0xA5C3, 0x1F20};
    for (const uint32_t color : colors)
    {
        // The widened colour can be set on two paths, the constructor and setColor, and both must
        // paint identically. The second painter starts out grey, so a stale widened colour would
        // show up.
        PainterRGB565 built(color);
        PainterRGB565 recoloured(0x808080);
        recoloured.setColor(color);
        const uint16_t native = rgb565::getNativeColor(color);
        for (const PainterRGB565* painter : {&built, &recoloured})
        {
            for (const uint16_t background : backgrounds)
            {
                for (int alpha = 0; alpha <= 255; alpha++)
                {
                    std::array<uint16_t, 4> line = {GUARD, background, background, GUARD};
                    // The offset of 1 skips the leading guard and the count of 2 stops before the
                    // trailing one, so an error in either changes a guard or leaves a background
                    // pixel.
                    painter->paint(reinterpret_cast<uint8_t*>(line.data()), 1, 0, 0, 2,
                                   static_cast<uint8_t>(alpha));
                    const uint16_t expected =
                        alpha == 255 ? native
                                     : rgb565::alphaBlend(native, background, static_cast<uint8_t>(alpha));
                    // ASSERT ends the test at the first mismatch, since the loops make 4 x 2 x 4 x
                    // 256 = 8192 comparisons and one fault could otherwise flood the log.
                    ASSERT_EQ((std::array<uint16_t, 4>{GUARD, expected, expected, GUARD}), line)
                        << std::hex << color << " on " << background << std::dec << " alpha " << alpha;
                }
                // A run with its own alpha for each pixel: every alpha once, 0 leaving the pixel.
                std::array<uint8_t, 256> alphas;
                // 256 pixels between two guards, so the pixel painted with alpha a lies at run[1 +
                // a].
                std::array<uint16_t, 258> run;
                run.fill(background);
                run.front() = run.back() = GUARD;
                for (int alpha = 0; alpha <= 255; alpha++)
                {
                    alphas[alpha] = static_cast<uint8_t>(alpha);
                }
                painter->paintAlphas(reinterpret_cast<uint8_t*>(run.data()), 1, 0, 0, 256, alphas.data());
                ASSERT_EQ(GUARD, run.front());
                ASSERT_EQ(GUARD, run.back());
                for (int alpha = 0; alpha <= 255; alpha++)
                {
                    const uint16_t expected =
                        alpha == 255 ? native
                                     : rgb565::alphaBlend(native, background, static_cast<uint8_t>(alpha));
                    ASSERT_EQ(expected, run[1 + alpha])
                        << std::hex << color << " on " << background << std::dec << " run alpha " << alpha;
                }
            }
        }
    }
}

TEST(PaintRGB565, BlendHelpers)
{
    EXPECT_EQ(0xABCD, rgb565::alphaBlend(0x1234, 0xABCD, 0));
    EXPECT_EQ(0x1234, rgb565::alphaBlend(0x1234, 0xABCD, 255));
    EXPECT_EQ(0x7BEF, rgb565::alphaBlend(0xFFFF, 0x0000, 128));
    // The longer overload takes the source already split into its red, green and blue bits, still
    // at their RGB565 positions, and must agree with the packed one.
    EXPECT_EQ(rgb565::alphaBlend(0xF800, 0x07E0, 0x001F, 0x0000, 128),
              rgb565::alphaBlend(0xFFFF, 0x0000, 128));
    // 8-bit source, destination widened by repeating its top bits: white at 128 over black.
    EXPECT_EQ(0x8410, rgb565::alphaBlend24bit(255, 255, 255, 0x0000, 128));
    // The destination's 31 widens to (31 << 3) | (31 >> 2) = 255, so white over white remains 255
    // in the blend at any alpha.
    EXPECT_EQ(0xFFFF, rgb565::alphaBlend24bit(255, 255, 255, 0xFFFF, 77));
    EXPECT_EQ(0xFFFF, rgb565::getNativeColor(0xFFFFFFFF));
    // The top byte is ignored and the low bits are cut off: 0x80 becomes 16, 32 and 16 in 5, 6 and
    // 5 bits, which packs to 0x8410.
    EXPECT_EQ(0x8410, rgb565::getNativeColor(0xFF808080));
    EXPECT_EQ(0xF800, rgb565::getNativeColor(0xFFFF0000));
}

TEST(PaintRGB565, LineFromBitmapSources)
{
    const uint16_t rgb565[3] = {0xFFFF, 0xF800, 0x001F};
    std::array<uint16_t, 4> line = {0, 0, 0, GUARD};
    rgb565::lineFromRGB565(line.data(), rgb565, 3, 255);
    EXPECT_EQ((std::array<uint16_t, 4>{0xFFFF, 0xF800, 0x001F, GUARD}), line);
    line = {0, 0, 0, GUARD};
    // RGB565 sources blend on the packed channels, as lineFromColor does: blue is 31 x 128 / 255 =
    // 15, giving 0x000F.
    rgb565::lineFromRGB565(line.data(), rgb565, 3, 128);
    EXPECT_EQ((std::array<uint16_t, 4>{0x7BEF, 0x7800, 0x000F, GUARD}), line);

    // Per-pixel alpha: 0 leaves the pixel, 255 stores, otherwise 8-bit blending.
    const uint32_t argb[4] = {0x00FFFFFF, 0xFFFFFFFF, 0x80FFFFFF, 0xFF0000FF};
    std::array<uint16_t, 5> wide = {0x1234, 0, 0, 0, GUARD};
    rgb565::lineFromARGB8888(wide.data(), argb, 4, 255);
    // Half-transparent white gives 0x8410 here, not the 0x7BEF of the packed blend, because this
    // painter works in 8 bits per channel before it packs the result.
    EXPECT_EQ((std::array<uint16_t, 5>{0x1234, 0xFFFF, 0x8410, 0x001F, GUARD}), wide);
    wide = {0x1234, 0x1234, 0x1234, 0x1234, GUARD};
    // A line alpha of 0 overrides the source alpha, so even the opaque source pixels leave the
    // line as it was.
    rgb565::lineFromARGB8888(wide.data(), argb, 4, 0);
    EXPECT_EQ((std::array<uint16_t, 5>{0x1234, 0x1234, 0x1234, 0x1234, GUARD}), wide);
}

TEST(PaintRGB565, LineFromPalettes)
{
    // Three-byte entries: blue, green, red.
    const uint8_t rgbPalette[] = {0, 0, 0, 0x10, 0x20, 0xF0};
    const uint8_t indices[] = {1, 0, 1};
    setL8Palette(rgbPalette);
    // The setter keeps the pointer itself, so the palette array must outlive every L8 call that
    // reads it.
    EXPECT_EQ(rgbPalette, getL8Palette());
    std::array<uint16_t, 4> line = {0xFFFF, 0xFFFF, 0xFFFF, GUARD};
    rgb565::lineFromL8RGB888(line.data(), indices, 3, 255);
    // Entry 1 has red 0xF0, green 0x20 and blue 0x10, which cut down to 30, 8 and 2 and pack to
    // 0xF102.
    EXPECT_EQ((std::array<uint16_t, 4>{0xF102, 0x0000, 0xF102, GUARD}), line);
    line = {0xFFFF, 0xFFFF, 0xFFFF, GUARD};
    rgb565::lineFromL8RGB888(line.data(), indices, 3, 128); // div255 per 8-bit channel
    // Entry 1 over white: red (240 x 128 + 255 x 127) / 255 = 247, green 143 and blue 135. These
    // cut down to 30, 35 and 16, which is 0xF470.
    EXPECT_EQ((std::array<uint16_t, 4>{0xF470, 0x7BEF, 0xF470, GUARD}), line);

    // ARGB8888 entries, little-endian: transparent, opaque blue, half-transparent white.
    const uint8_t argbPalette[] = {0, 0, 0, 0, 0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x80};
    const uint8_t argbIndices[] = {0, 1, 2};
    setL8Palette(argbPalette);
    line = {0x1234, 0x1234, 0x0000, GUARD};
    rgb565::lineFromL8ARGB8888(line.data(), argbIndices, 3, 255);
    // The same half-transparent white that gave 0x8410 from an ARGB8888 bitmap gives 0x7BEF from a
    // palette. The two paths round differently, so they can't be swapped without changing pixels.
    EXPECT_EQ((std::array<uint16_t, 4>{0x1234, 0x001F, 0x7BEF, GUARD}), line);
    // The palettes are local arrays, so the shared pointer would dangle after the test. The checks
    // above use EXPECT, which lets a failing test still get here.
    setL8Palette(nullptr);
}

TEST(PaintRGB888, BlendsEachChannelWithDiv255)
{
    std::array<uint8_t, 7> line = {1, 2, 3, 4, 5, 6, 0x5A};
    rgb888::lineFromColor(line.data(), 2, 0x00FF8010, 255);
    // Bytes lie in memory as blue, green, red, the reverse of the hex notation 0xFF8010.
    EXPECT_EQ((std::array<uint8_t, 7>{0x10, 0x80, 0xFF, 0x10, 0x80, 0xFF, 0x5A}), line);

    line = {0, 0, 0, 255, 255, 255, 0x5A};
    rgb888::lineFromColor(line.data(), 2, 0x00FF0000, 128);
    // Over white the red channel adds up to 128 + 127 = 255, while blue and green keep only the
    // 127 of the background.
    EXPECT_EQ((std::array<uint8_t, 7>{0, 0, 128, 127, 127, 255, 0x5A}), line);

    const uint8_t source[6] = {10, 20, 30, 40, 50, 60};
    line = {0, 0, 0, 0, 0, 0, 0x5A};
    rgb888::lineFromRGB888(line.data(), source, 2, 255);
    EXPECT_EQ((std::array<uint8_t, 7>{10, 20, 30, 40, 50, 60, 0x5A}), line);

    // Effective alpha of an ARGB source: div255(source alpha x alpha); 0 leaves the pixel.
    const uint32_t argb[2] = {0x00FFFFFF, 0x80FFFFFF};
    line = {7, 7, 7, 0, 0, 0, 0x5A};
    rgb888::lineFromARGB8888(line.data(), argb, 2, 255);
    EXPECT_EQ((std::array<uint8_t, 7>{7, 7, 7, 128, 128, 128, 0x5A}), line);

    const uint8_t palette[] = {1, 2, 3, 0xFF, 0xFF, 0xFF};
    const uint8_t indices[] = {1, 0};
    setL8Palette(palette);
    line = {0, 0, 0, 0, 0, 0, 0x5A};
    rgb888::lineFromL8RGB888(line.data(), indices, 2, 255);
    EXPECT_EQ((std::array<uint8_t, 7>{0xFF, 0xFF, 0xFF, 1, 2, 3, 0x5A}), line);
    const uint8_t argbPalette[] = {0, 0, 0, 0, 0x30, 0x20, 0x10, 0xFF};
    setL8Palette(argbPalette);
    line = {9, 9, 9, 0, 0, 0, 0x5A};
    rgb888::lineFromL8ARGB8888(line.data(), indices, 2, 255);
    // Index 1 is opaque and stored as it is; index 0 has alpha 0 and leaves its pixel.
    EXPECT_EQ((std::array<uint8_t, 7>{0x30, 0x20, 0x10, 0, 0, 0, 0x5A}), line);
    setL8Palette(nullptr);
}

// One ARGB8888 pixel in memory order, which is a little-endian 0xAARRGGBB word read byte by byte.
struct Pixel
{
    uint8_t b, g, r, a;
};

// Lays pixels out as raw bytes and appends a guard byte. Input and expected lines are both built
// here, so each comparison also covers the byte behind the last pixel.
std::vector<uint8_t> bytes(std::initializer_list<Pixel> pixels)
{
    std::vector<uint8_t> out;
    for (const Pixel& p : pixels)
    {
        out.insert(out.end(), {p.b, p.g, p.r, p.a});
    }
    out.push_back(0x5A); // guard
    return out;
}

TEST(PaintARGB8888, CompositesOverTheDestinationAlpha)
{
    // Over a transparent pixel the colour is stored as it is, with the painter's alpha; over an
    // opaque one the result stays opaque and the channels blend.
    std::vector<uint8_t> line = bytes({{0, 0, 0, 0}, {0, 0, 0, 255}, {50, 50, 50, 100}});
    argb8888::lineFromColor(reinterpret_cast<uint32_t*>(line.data()), 3, 0x00FF8000, 128);
    // Pixel 3: A = 128 + 100 - div255(12800) = 178; red = (255 x 128 + 50 x 100 - 50 x 50) / 178.
    EXPECT_EQ(bytes({{0, 0x80, 0xFF, 128}, {0, 64, 128, 255}, {14, 106, 197, 178}}), line);

    line = bytes({{1, 2, 3, 4}});
    argb8888::lineFromColor(reinterpret_cast<uint32_t*>(line.data()), 1, 0x00102030, 255);
    // At alpha 255 the old pixel no longer counts, and its alpha of 4 is replaced too.
    EXPECT_EQ(bytes({{0x30, 0x20, 0x10, 255}}), line);

    const uint32_t argb[2] = {0x00FFFFFF, 0x80FFFFFF};
    line = bytes({{7, 7, 7, 7}, {0, 0, 0, 255}});
    argb8888::lineFromARGB8888(line.data(), argb, 2, 255);
    EXPECT_EQ(bytes({{7, 7, 7, 7}, {128, 128, 128, 255}}), line);

    const uint8_t rgb[3] = {10, 20, 30};
    line = bytes({{0, 0, 0, 0}});
    argb8888::lineFromRGB888(line.data(), rgb, 1, 255);
    EXPECT_EQ(bytes({{10, 20, 30, 255}}), line);

    const uint16_t rgb565[2] = {0xF800, 0x001F};
    line = bytes({{0, 0, 0, 0}, {0, 0, 0, 255}});
    argb8888::lineFromRGB565(line.data(), rgb565, 2, 128);
    // RGB565 has no alpha of its own, so the line alpha of 128 becomes that of the transparent
    // pixel. The 5-bit 31 is widened to 0xFF before it is stored or blended.
    EXPECT_EQ(bytes({{0, 0, 0xFF, 128}, {128, 0, 0, 255}}), line);
}

// Unlike lineFromColor, the L8 RGB888 painter mixes in the colour of a fully transparent
// destination: the result is 150, where compositing would store 200. Only the alpha is composited,
// giving 128.
TEST(PaintARGB8888, PaletteSourcesMixChannelsEvenOverTransparentPixels)
{
    const uint8_t palette[] = {200, 200, 200};
    const uint8_t index[] = {0};
    setL8Palette(palette);
    std::vector<uint8_t> line = bytes({{100, 100, 100, 0}});
    argb8888::lineFromL8RGB888(line.data(), index, 1, 128);
    EXPECT_EQ(bytes({{150, 150, 150, 128}}), line); // div255(200 x 128 + 100 x 127)

    const uint8_t argbPalette[] = {0, 0, 0, 0};
    setL8Palette(argbPalette);
    line = bytes({{1, 2, 3, 4}});
    argb8888::lineFromL8ARGB8888(line.data(), index, 1, 255);
    EXPECT_EQ(bytes({{1, 2, 3, 4}}), line); // alpha 0: untouched
    setL8Palette(nullptr);

    line = bytes({{1, 2, 3, 4}});
    // The count is signed, and a negative one must paint nothing; a loop that ran until the count
    // reached exactly zero would leave the buffer.
    argb8888::lineFromColor(reinterpret_cast<uint32_t*>(line.data()), -1, 0xFFFFFF, 255); // no pixels
    EXPECT_EQ(bytes({{1, 2, 3, 4}}), line);
}
} // namespace
