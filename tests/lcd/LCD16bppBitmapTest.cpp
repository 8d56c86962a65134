// drawPartialBitmap for every format: which pixels take the plain copy (the solid rectangle)
// and which are blended, clipping, the decompressor hand-off and the formats it rejects.

#include "LcdFixture.hpp"
#include "TestBitmaps.hpp"

#include <platform/driver/lcd/DecompressorRGBBase.hpp>
#include <string>

namespace hmi
{
namespace test
{
namespace
{
// Draws the registered test bitmaps through drawPartialBitmap and compares the frame buffer with a
// model that gives the expected value from the pixel's index in the bitmap and the background
// value under it. expectDraw ties a bitmap, part and alpha to such a model, and inSolid and
// perPixelModel supply the expected values where a solid rectangle or an alpha plane is involved.
// The remaining tests look at the queued HAL operation, at the calls a recording decompressor
// receives, or at a frame buffer that must stay unchanged.
const int16 BX = 3; // where the bitmaps are drawn
const int16 BY = 1;
const Rect SOURCE(BX, BY, TBW, TBH);
const Rect SOLID(1, 1, 3, 2);

bool inSolid(int i)
{
    return SOLID.intersect(static_cast<int16>(i % TBW), static_cast<int16>(i / TBW));
}

class LCD16bppBitmap : public LcdTest
{
protected:
    LCD16bppBitmap() { registerTestBitmaps(); }

    void expectDraw(BitmapId id, const Rect& part, uint8_t alpha,
                    const std::function<uint16_t(int, uint16_t)>& model)
    {
        // The alpha is cast to int because a uint8_t would be printed as a character.
        SCOPED_TRACE(testing::Message() << "bitmap " << id << " part " << part.x << "," << part.y << ","
                                        << part.width << "," << part.height << " alpha " << int(alpha));
        expectDrawn([&] { lcd.drawPartialBitmap(Bitmap(id), BX, BY, part, alpha); }, model, SOURCE, part);
    }
};

// Parts: the whole bitmap (all four bands), one overlapping the solid rectangle's top-left
// corner, one inside it and one outside it.
const Rect PARTS[] = {Rect(0, 0, TBW, TBH), Rect(0, 0, 2, 2), Rect(1, 1, 2, 2), Rect(0, 3, TBW, 1),
                      Rect(3, 0, 2, 4)};

uint16_t perPixelModel(int i, uint16_t d, uint8_t alpha)
{
    // Integer division: a plane value of 128 at global alpha 100 gives 50, and a value of 1 gives
    // 0, which leaves the background. The result is 255 only when both factors are 255, and then
    // the pixel is copied unchanged.
    const int a = rgb565Alpha[i] * alpha / 255;
    if (a == 0)
    {
        return d;
    }
    return a == 255 ? rgb565Pixels[i] : refBlend(shifted(rgb565Pixels[i]), shifted(d), a);
}

TEST_F(LCD16bppBitmap, Rgb565WithAlphaPlaneCopiesTheSolidRectangleAndBlendsTheBands)
{
    for (const Rect& part : PARTS)
    {
        expectDraw(RGB565_ALPHA, part, 255,
                   [](int i, uint16_t d) { return inSolid(i) ? rgb565Pixels[i] : perPixelModel(i, d, 255); });
        expectDraw(RGB565_ALPHA, part, 100,
                   [](int i, uint16_t d) {
                       // Inside the solid rectangle the plane has no say: the global alpha of 100
                       // alone sets the blend.
                       return inSolid(i) ? refBlend(shifted(rgb565Pixels[i]), shifted(d), 100)
                                         : perPixelModel(i, d, 100);
                   });
    }
}

TEST_F(LCD16bppBitmap, Rgb565WithoutTransparencyOrPlaneIsCopied)
{
    for (BitmapId id : {RGB565_OPAQUE, RGB565_NO_PLANE})
    {
        for (const Rect& part : PARTS)
        {
            expectDraw(id, part, 255, [](int i, uint16_t) { return rgb565Pixels[i]; });
        }
    }
}

TEST_F(LCD16bppBitmap, Argb8888SolidRectangleIsWrittenWithoutBlendingAtFullAlpha)
{
    for (const Rect& part : PARTS)
    {
        expectDraw(ARGB8888_SOLID_CENTRE, part, 255,
                   [](int i, uint16_t d)
                   {
                       // Solid pixels must not depend on the background d at all; the others blend
                       // by their own alpha.
                       return inSolid(i) ? LCD16bpp::getNativeColor(argbCentrePixels[i])
                                         : argbModel(argbCentrePixels[i], d, 255);
                   });
        // Below full alpha every pixel blends, the solid rectangle included.
        expectDraw(ARGB8888_SOLID_CENTRE, part, 180,
                   [](int i, uint16_t d) { return argbModel(argbCentrePixels[i], d, 180); });
    }
    expectDraw(ARGB8888_OPAQUE, PARTS[0], 255,
               [](int i, uint16_t) { return LCD16bpp::getNativeColor(argbOpaquePixels[i]); });
}

TEST_F(LCD16bppBitmap, Argb8888GoesWhollyToTheHalWhenItCanCopyArgb8888)
{
    dma.setCaps(BLIT_OP_COPY_ARGB8888 | BLIT_OP_COPY_ARGB8888_WITH_ALPHA);
    lcd.drawPartialBitmap(Bitmap(ARGB8888_SOLID_CENTRE), BX, BY, PARTS[0], 255);
    // One operation of TBW by TBH pixels shows that the drawing was not split around the solid
    // rectangle, and the lock count of 0 that the processor did not draw.
    ASSERT_EQ(1u, dma.executed.size());
    EXPECT_EQ(TBW, dma.executed[0].nSteps);
    EXPECT_EQ(TBH, dma.executed[0].nLoops);
    EXPECT_EQ(0, hal.locks);
}

TEST_F(LCD16bppBitmap, Rgb888AndL8)
{
    expectDraw(RGB888_PLAIN, PARTS[4], 255,
               [](int i, uint16_t)
               {
                   // The bytes are stored blue, green, red, while the function takes red first,
                   // hence the descending offsets.
                   return LCD16bpp::getNativeColorFromRGB(rgb888Pixels[3 * i + 2], rgb888Pixels[3 * i + 1],
                                                          rgb888Pixels[3 * i]);
               });
    // A copy of the palette entries behind L8_RGB565_PLAIN; the two have to stay equal.
    const uint16_t entries[4] = {0xF800, 0x07E0, 0x001F, 0x8410};
    expectDraw(L8_RGB565_PLAIN, PARTS[4], 255, [&](int i, uint16_t) { return entries[l8Indices[i]]; });
}

TEST_F(LCD16bppBitmap, PartsReachingPastTheBitmapOrTheDisplayAreClipped)
{
    // A part larger than the bitmap draws the bitmap only.
    expectDrawn([&] { lcd.drawPartialBitmap(Bitmap(RGB565_OPAQUE), BX, BY, Rect(-2, -1, 20, 20), 255); },
                [](int i, uint16_t) { return rgb565Pixels[i]; }, SOURCE, Rect(0, 0, TBW, TBH));

    // A bitmap hanging over the bottom-right corner draws what lies on the display.
    const Rect corner(W - 2, H - 1, TBW, TBH);
    // Only two columns and one line are left on the display, so the visible part is (0, 0, 2, 1).
    expectDrawn([&]
                { lcd.drawPartialBitmap(Bitmap(RGB565_OPAQUE), corner.x, corner.y, Rect(0, 0, TBW, TBH)); },
                [](int i, uint16_t) { return rgb565Pixels[i]; }, corner, Rect(0, 0, 2, 1));

    // And one hanging over the top-left corner.
    const Rect topLeft(-3, -2, TBW, TBH);
    // Three columns and two lines fall off the display, so the first visible pixel is bitmap pixel
    // (3, 2), index 13 in lines of 5.
    expectDrawn([&]
                { lcd.drawPartialBitmap(Bitmap(RGB565_OPAQUE), topLeft.x, topLeft.y, Rect(0, 0, TBW, TBH)); },
                [](int i, uint16_t) { return rgb565Pixels[i]; }, topLeft, Rect(3, 2, 2, 2));
}

// Draws nothing and turns each call into a string. A wrong argument is appended to the format
// name, so one comparison of strings checks both the chosen method and what it was given.
class RecordingRGBDecompressor : public DecompressorRGBBase
{
public:
    virtual void blitCopyRGB565(const uint8_t* data, const Rect& source, const Rect& part, uint8_t alpha)
    {
        record("RGB565", data, source, part, alpha);
    }
    virtual void blitCopyARGB8888(const uint8_t* data, const Rect& source, const Rect& part, uint8_t alpha)
    {
        record("ARGB8888", data, source, part, alpha);
    }

    std::vector<std::string> calls;

private:
    void record(const char* what, const uint8_t* data, const Rect& source, const Rect& part, uint8_t alpha)
    {
        // The expected data, part and alpha are fixed here, so a test using this class must draw
        // PARTS[1] at alpha 66 from a bitmap whose data is l8Indices.
        calls.push_back(std::string(what) + (data == l8Indices ? "" : " wrong data") +
                        (source == SOURCE ? "" : " wrong source") + (part == PARTS[1] ? "" : " wrong part") +
                        (alpha == 66 ? "" : " wrong alpha"));
    }
};

TEST_F(LCD16bppBitmap, CompressedBitmapsGoToTheRegisteredDecompressor)
{
    fillFrameBufferPattern();
    const std::vector<uint16> before = hal.buffer0;
    lcd.drawPartialBitmap(Bitmap(COMPRESSED_565), BX, BY, PARTS[1], 66);
    lcd.drawPartialBitmap(Bitmap(COMPRESSED_8888), BX, BY, PARTS[1], 66);
    // With no decompressor registered, both calls have to return without drawing.
    EXPECT_EQ(before, hal.buffer0) << "drawn without a decompressor";

    RecordingRGBDecompressor rgb;
    lcd.setDecompressors(0, 0, 0, &rgb);
    lcd.drawPartialBitmap(Bitmap(COMPRESSED_565), BX, BY, PARTS[1], 66);
    lcd.drawPartialBitmap(Bitmap(COMPRESSED_8888), BX, BY, PARTS[1], 66);
    EXPECT_EQ((std::vector<std::string>{"RGB565", "ARGB8888"}), rgb.calls);
}

TEST_F(LCD16bppBitmap, AlphaZeroDrawsNothingAndChecksNothing)
{
    fillFrameBufferPattern();
    const std::vector<uint16> before = hal.buffer0;
    // Goes through the ids of formats that are rejected at alpha 255 as well, so the test for
    // alpha 0 has to come before the check of the format.
    for (int id = 0; id < NUMBER_OF_TEST_BITMAPS; id++)
    {
        lcd.drawPartialBitmap(Bitmap(static_cast<BitmapId>(id)), BX, BY, PARTS[0], 0);
    }
    EXPECT_EQ(before, hal.buffer0);
    EXPECT_EQ(0, hal.locks);
}

TEST_F(LCD16bppBitmap, FormatsWithoutADrawingPathAreProgrammingErrors)
{
    const char* message = "false && \"Unsupported bitmap format in LCD16bpp::blitCopy!\"";
    // EXPECT_DEATH runs the call in a child process and matches the error output against a regular
    // expression, so the assertion's text is passed through literally.
    EXPECT_DEATH(lcd.drawPartialBitmap(Bitmap(BW_UNSUPPORTED), BX, BY, PARTS[0], 255), literally(message));
    EXPECT_DEATH(lcd.drawPartialBitmap(Bitmap(COMPRESSED_888), BX, BY, PARTS[0], 255), literally(message));
}
} // namespace
} // namespace test
} // namespace hmi
