// The software blitters, pixel for pixel against the per-channel model of LcdFixture.hpp, on a
// background where every pixel differs (so that shift and replicating widening give different
// results), and the choice between the HAL blit path and software drawing.

#include "LcdFixture.hpp"

#include <cstring>
#include <functional>
#include <platform/driver/lcd/DecompressorL8Base.hpp>
#include <platform/driver/lcd/DecompressorRGBBase.hpp>
#include <string>

namespace hmi
{
namespace test
{
namespace
{
// A 4 x 3 bitmap placed at (2, 1); the part (1, 1, 3, 2) reaches its right edge and its last
// line, so the source pointer advance and both strides are exercised.
const int BW = 4;
const int BH = 3;
const Rect SOURCE(2, 1, BW, BH);
const Rect PART(1, 1, 3, 2);

class LCD16bppBlit : public LcdTest
{
protected:
    // The queue must stay empty: this shows that the compared pixels come from the software
    // blitter and not from a HAL operation.
    void expectBlit(const std::function<void()>& blit, const std::function<uint16_t(int, uint16_t)>& model)
    {
        expectDrawn(blit, model, SOURCE, PART);
        EXPECT_TRUE(dma.executed.empty());
    }

    // 0 must draw nothing and 255 is the opaque case; 1 and 254 lie right beside them and must
    // still be blended.
    const uint8_t alphas[5] = {0, 1, 128, 254, 255};
};

// The values are mostly distinct bit patterns, so a wrong start offset or line stride brings in
// pixels the model does not expect.
const uint16_t RGB565_PIXELS[BW * BH] = {0xFFFF, 0x0000, 0xF800, 0x07E0, 0x001F, 0x8410,
                                         0x1234, 0xFEDC, 0x7BEF, 0x0841, 0xA5A5, 0x5A5A};

TEST_F(LCD16bppBlit, WhiteOntoBlackAtHalfAlpha)
{
    const uint16_t white[4] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    // The background is black because nothing has been drawn yet; the test does not fill the frame
    // buffer itself.
    lcd.blitCopy(white, Rect(3, 2, 2, 2), Rect(0, 0, 2, 2), 128, false);
    // div255(248 * 128) = 124 for red and blue, div255(252 * 128) = 126 for green.
    EXPECT_EQ(0x7BEF, px(3, 2));
    EXPECT_EQ(0x7BEF, px(4, 3));
    EXPECT_EQ(0, px(2, 2));
}

TEST_F(LCD16bppBlit, Rgb565BlendsWithShiftWideningOfBoth)
{
    for (uint8_t alpha : alphas)
    {
        SCOPED_TRACE(alpha);
        expectBlit([&] { lcd.blitCopy(RGB565_PIXELS, SOURCE, PART, alpha, false); },
                   [&](int i, uint16_t d) -> uint16_t
                   {
                       if (alpha == 0)
                       {
                           return d;
                       }
                       // Between the two ends, source and background are both widened by shifting,
                       // so a full 5-bit channel counts as 248 and not 255.
                       return alpha == 255 ? RGB565_PIXELS[i]
                                           : refBlend(shifted(RGB565_PIXELS[i]), shifted(d), alpha);
                   });
    }
}

// A bitmap as wide as the frame buffer: its full lines lie back to back in both, so the part
// of two of its rows goes in one block copy.
TEST_F(LCD16bppBlit, OpaqueRgb565AsWideAsTheFrameBufferIsOneBlockCopy)
{
    std::vector<uint16_t> wide(W * 4);
    for (size_t i = 0; i < wide.size(); i++)
    {
        // An odd multiplier gives a different 16-bit value for every index here, so a copy that
        // starts at the wrong line or column cannot match.
        wide[i] = static_cast<uint16_t>(i * 0x3C1Du + 7);
    }
    const Rect source(0, 1, W, 4);
    const Rect part(0, 1, W, 2);
    expectDrawn([&] { lcd.blitCopy(wide.data(), source, part, 255, false); },
                [&](int i, uint16_t) -> uint16_t { return wide[i]; }, source, part);
    EXPECT_EQ(1, hal.blockCopies);
}

TEST_F(LCD16bppBlit, OpaqueRgb565CopiesLinesAndIgnoresTheTransparencyFlag)
{
    lcd.blitCopy(RGB565_PIXELS, SOURCE, PART, 255, true);
    // PART is narrower than the frame buffer, so its lines are not adjacent there and each of the
    // two takes its own block copy.
    EXPECT_EQ(PART.height, hal.blockCopies);
    // The first and the last pixel of the part, indices 5 and 11, are enough to show the start
    // offset and the advance from line to line.
    EXPECT_EQ(RGB565_PIXELS[1 + 1 * BW], px(SOURCE.x + 1, SOURCE.y + 1));
    EXPECT_EQ(RGB565_PIXELS[3 + 2 * BW], px(SOURCE.x + 3, SOURCE.y + 2));
}

TEST_F(LCD16bppBlit, AlphaZeroAndEmptyPartsDoNotTouchTheFrameBuffer)
{
    const uint8_t bytes[64] = {};
    const uint8_t palette565[8] = {Bitmap::CLUT_FORMAT_L8_RGB565, 0, 1, 0};
    // There are two ways to have nothing to draw: alpha 0 with a normal part, and full alpha with
    // a part of zero width or zero height.
    const std::function<void()> calls[] = {
        [&] { lcd.blitCopy(RGB565_PIXELS, SOURCE, PART, 0, false); },
        [&] { lcd.blitCopyRGB888(bytes, SOURCE, PART, 0); },
        [&] { lcd.blitCopyL8_RGB565(bytes, palette565, SOURCE, PART, 0); },
        [&] { lcd.blitCopy(RGB565_PIXELS, SOURCE, Rect(1, 1, 0, 2), 255, false); },
        [&] { lcd.blitCopyAlphaPerPixel(RGB565_PIXELS, bytes, SOURCE, Rect(1, 1, 2, 0), 255); },
    };
    fillFrameBufferPattern();
    const std::vector<uint16> before = hal.buffer0;
    for (const auto& call : calls)
    {
        call();
    }
    EXPECT_EQ(before, hal.buffer0);
    // Unchanged pixels alone would not show this: the blitters have to return before they even
    // lock the frame buffer.
    EXPECT_EQ(0, hal.locks);
}

// The pixels inside PART have the alphas 0x7F, 0x00, 0xFE, 0x40, 0xC0 and 0x00, so skipped and
// blended pixels lie side by side. 0x00ABCDEF has a colour but must still leave the background
// alone.
const uint32_t ARGB_PIXELS[BW * BH] = {0x00FFFFFF, 0xFF123456, 0x80FF8000, 0x01FFFFFF,
                                       0xFFFFFFFF, 0x7F00FF00, 0x00000000, 0xFE0000FF,
                                       0xFF80C040, 0x40FFFFFF, 0xC0102030, 0x00ABCDEF};

TEST_F(LCD16bppBlit, Argb8888BlendsByOwnAndGlobalAlphaWithReplicatingWidening)
{
    for (uint8_t alpha : alphas)
    {
        SCOPED_TRACE(alpha);
        expectBlit([&] { lcd.blitCopyARGB8888(ARGB_PIXELS, SOURCE, PART, alpha); },
                   [&](int i, uint16_t d) { return argbModel(ARGB_PIXELS[i], d, alpha); });
    }
}

TEST_F(LCD16bppBlit, SolidArgb8888IgnoresThePixelAlpha)
{
    // Here 0x00ABCDEF is written in its colour and 0x00000000 as black, where blitCopyARGB8888
    // would keep the background. The caller vouches for the pixels being opaque.
    expectBlit([&] { lcd.blitCopyARGB8888Solid(ARGB_PIXELS, SOURCE, PART); },
               [&](int i, uint16_t) { return LCD16bpp::getNativeColor(ARGB_PIXELS[i]); });
}

// Three bytes a pixel, blue first. Pixel 5, the first one in PART, is FF 00 00 and so pure blue;
// reading the bytes in the wrong order would turn it red.
const uint8_t BGR_PIXELS[BW * BH * 3] = {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x10, 0x80, 0xF0,
                                         0x07, 0x03, 0x07, 0x12, 0x34, 0x56, 0xFF, 0x00, 0x00,
                                         0x00, 0xFF, 0x00, 0x00, 0x00, 0xFF, 0x80, 0x80, 0x80,
                                         0xAB, 0xCD, 0xEF, 0x01, 0x02, 0x03, 0xFE, 0xFD, 0xFC};

TEST_F(LCD16bppBlit, Rgb888ReadsBlueGreenRedAndBlendsWithReplicatingWidening)
{
    for (uint8_t alpha : alphas)
    {
        SCOPED_TRACE(alpha);
        expectBlit([&] { lcd.blitCopyRGB888(BGR_PIXELS, SOURCE, PART, alpha); },
                   [&](int i, uint16_t d) -> uint16_t
                   {
                       const Rgb8 s = {BGR_PIXELS[3 * i + 2], BGR_PIXELS[3 * i + 1], BGR_PIXELS[3 * i]};
                       if (alpha == 0)
                       {
                           return d;
                       }
                       // The source already has 8 bits a channel. Only the background is widened,
                       // by replicating its bits, unlike the RGB565 blend above, which shifts.
                       return alpha == 255 ? pack(s.r, s.g, s.b) : refBlend(s, replicated(d), alpha);
                   });
    }
}

// Inside PART the values are 0, 77, 254, 255, 0 and 13, so one part holds pixels that are skipped,
// blended and, at full global alpha, copied.
const uint8_t ALPHA_PLANE[BW * BH] = {0, 255, 1, 128, 255, 0, 77, 254, 200, 255, 0, 13};

TEST_F(LCD16bppBlit, AlphaPlaneScalesByGlobalAlphaWithShiftWidening)
{
    for (uint8_t alpha : alphas)
    {
        SCOPED_TRACE(alpha);
        expectBlit([&] { lcd.blitCopyAlphaPerPixel(RGB565_PIXELS, ALPHA_PLANE, SOURCE, PART, alpha); },
                   [&](int i, uint16_t d) -> uint16_t
                   {
                       // The product is divided by 255 and rounded down: 13 at global alpha 1
                       // gives 0 and keeps the background, while 254 at global alpha 255 stays 254
                       // and is blended, not copied.
                       const int a = ALPHA_PLANE[i] * alpha / 255;
                       if (a == 0)
                       {
                           return d;
                       }
                       return a == 255 ? RGB565_PIXELS[i]
                                       : refBlend(shifted(RGB565_PIXELS[i]), shifted(d), a);
                   });
    }
}

// L8: indices into small palettes of each entry format.
const uint8_t INDICES[BW * BH] = {0, 1, 2, 3, 3, 2, 1, 0, 2, 2, 1, 3};

// Holds the same four-entry palette layout in three entry formats, each with a 4-byte header in
// front, next to the plain entries the models read. The raw arrays start at offsets 0, 20 and 36,
// so in an object aligned to 4 bytes the entries behind each header are aligned as well.
struct Palettes
{
    uint8_t argb[4 + 4 * 4];
    uint8_t rgb888[4 + 3 * 4];
    uint8_t rgb565[4 + 2 * 4];
    const uint32_t argbEntries[4] = {0x00FFFFFF, 0xFF204060, 0x80F0F0F0, 0xFFFFFFFF};
    const uint8_t bgrEntries[12] = {0x10, 0x20, 0x30, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x81, 0x42, 0xC3};
    const uint16_t rgb565Entries[4] = {0xF800, 0x07E0, 0x001F, 0x8410};

    Palettes()
    {
        // A header is the entry format, the compression method (0 for none) and the number of
        // entries, low byte first: here 4, 0.
        const uint8_t head[3][4] = {{Bitmap::CLUT_FORMAT_L8_ARGB8888, 0, 4, 0},
                                    {Bitmap::CLUT_FORMAT_L8_RGB888, 0, 4, 0},
                                    {Bitmap::CLUT_FORMAT_L8_RGB565, 0, 4, 0}};
        // The entry members have their initial values before this body runs, so they can be copied
        // from here. On a little-endian processor 0xFF204060 lies in memory as 60 40 20 FF, blue
        // first like the RGB888 entries.
        std::memcpy(argb, head[0], 4);
        std::memcpy(argb + 4, argbEntries, sizeof(argbEntries));
        std::memcpy(rgb888, head[1], 4);
        std::memcpy(rgb888 + 4, bgrEntries, sizeof(bgrEntries));
        std::memcpy(rgb565, head[2], 4);
        std::memcpy(rgb565 + 4, rgb565Entries, sizeof(rgb565Entries));
    }
};

TEST_F(LCD16bppBlit, L8PalettesOfEveryEntryFormat)
{
    alignas(4) Palettes p;
    for (uint8_t alpha : alphas)
    {
        SCOPED_TRACE(alpha);
        // PART covers the indices 2, 1, 0, 2, 1 and 3, so every palette entry is drawn. Entry 0 is
        // transparent and entry 2 about half opaque, which is why the model applies the entry's
        // alpha together with the global one.
        expectBlit([&] { lcd.blitCopyL8(INDICES, p.argb, SOURCE, PART, alpha); },
                   [&](int i, uint16_t d) { return argbModel(p.argbEntries[INDICES[i]], d, alpha); });
        expectBlit([&] { lcd.blitCopyL8(INDICES, p.rgb888, SOURCE, PART, alpha); },
                   [&](int i, uint16_t d) -> uint16_t
                   {
                       // An entry takes three bytes, blue first: index 3 starts at byte 9 and
                       // gives red 0xC3, green 0x42 and blue 0x81.
                       const uint8_t* e = p.bgrEntries + 3 * INDICES[i];
                       const Rgb8 s = {e[2], e[1], e[0]};
                       if (alpha == 0)
                       {
                           return d;
                       }
                       return alpha == 255 ? pack(s.r, s.g, s.b) : refBlend(s, replicated(d), alpha);
                   });
        expectBlit([&] { lcd.blitCopyL8(INDICES, p.rgb565, SOURCE, PART, alpha); },
                   [&](int i, uint16_t d) -> uint16_t
                   {
                       const uint16_t e = p.rgb565Entries[INDICES[i]];
                       if (alpha == 0)
                       {
                           return d;
                       }
                       // The entry format decides the widening: RGB565 entries shift like an
                       // RGB565 bitmap, while RGB888 entries blend over a replicated background.
                       return alpha == 255 ? e : refBlend(shifted(e), shifted(d), alpha);
                   });
    }
}

/// Records which decompressing blit was asked for.
class RecordingDecompressor : public DecompressorL8Base, public DecompressorRGBBase
{
public:
    // The two base classes use the same method names; the overloads with a second data pointer,
    // the palette, belong to the L8 base. The "L8" prefix keeps the two kinds apart in the
    // recorded calls.
    virtual void blitCopyRGB565(const uint8_t* data, const uint8_t*, const Rect&, const Rect& part, uint8_t a)
    {
        record("L8 RGB565", data, part, a);
    }
    virtual void blitCopyARGB8888(const uint8_t* data, const uint8_t*, const Rect&, const Rect& part,
                                  uint8_t a)
    {
        record("L8 ARGB8888", data, part, a);
    }
    virtual void blitCopyRGB888(const uint8_t* data, const uint8_t*, const Rect&, const Rect& part, uint8_t a)
    {
        record("L8 RGB888", data, part, a);
    }
    virtual void blitCopyRGB565(const uint8_t* data, const Rect&, const Rect& part, uint8_t a)
    {
        record("RGB565", data, part, a);
    }
    virtual void blitCopyARGB8888(const uint8_t* data, const Rect&, const Rect& part, uint8_t a)
    {
        record("ARGB8888", data, part, a);
    }
    // Leaves no trace in calls, so a blit that went through decode instead of a blitCopy method
    // would fail the count of calls.
    virtual void decode(const uint8_t*, const uint8_t*, const streams::DecompressorArea&,
                        streams::L8PixelWriter&)
    {
    }

    std::vector<std::string> calls;

private:
    // Compares with fixed values, so callers have to pass INDICES, PART and alpha 99. A deviation
    // shows up as extra text after the method's name; the source rectangle and the palette are not
    // checked.
    void record(const char* what, const uint8_t* data, const Rect& part, uint8_t alpha)
    {
        calls.push_back(std::string(what) + (data == INDICES ? "" : " wrong data") +
                        (part == PART ? "" : " wrong part") + (alpha == 99 ? "" : " wrong alpha"));
    }
};

TEST_F(LCD16bppBlit, CompressedL8GoesToTheDecompressorOfItsMethod)
{
    // One recorder for each method, so that a call reaching the wrong one can be seen.
    RecordingDecompressor l4, rle, lzw9;
    lcd.setDecompressors(&l4, &rle, &lzw9, 0);
    struct Case
    {
        uint8_t format, compression;
        RecordingDecompressor* expected;
        const char* call;
    };
    // The last two cases share the entry format and differ in the method, which shows that the
    // compression byte picks the decompressor and the format byte only the function called on it.
    const Case cases[] = {
        {Bitmap::CLUT_FORMAT_L8_ARGB8888, Bitmap::COMPRESSION_L8_L4, &l4, "L8 ARGB8888"},
        {Bitmap::CLUT_FORMAT_L8_RGB888, Bitmap::COMPRESSION_L8_RLE, &rle, "L8 RGB888"},
        {Bitmap::CLUT_FORMAT_L8_RGB565, Bitmap::COMPRESSION_L8_LZW9, &lzw9, "L8 RGB565"},
        {Bitmap::CLUT_FORMAT_L8_RGB565, Bitmap::COMPRESSION_L8_L4, &l4, "L8 RGB565"},
    };
    for (const Case& c : cases)
    {
        // All three are cleared, not just the expected one, because the sum below must count the
        // calls of this case alone.
        l4.calls.clear();
        rle.calls.clear();
        lzw9.calls.clear();
        const uint8_t palette[8] = {c.format, c.compression, 1, 0};
        lcd.blitCopyL8(INDICES, palette, SOURCE, PART, 99);
        // Has to be an ASSERT: the next line reads calls[0], which does not exist if nothing was
        // called.
        ASSERT_EQ(1u, c.expected->calls.size()) << int(c.format) << " " << int(c.compression);
        EXPECT_EQ(c.call, c.expected->calls[0]);
        // With one call already found in the expected recorder, a total of 1 means that the other
        // two received none.
        EXPECT_EQ(1u, l4.calls.size() + rle.calls.size() + lzw9.calls.size());
    }
}

TEST_F(LCD16bppBlit, UnregisteredDecompressorOrUnknownPaletteDrawsNothing)
{
    fillFrameBufferPattern();
    const std::vector<uint16> before = hal.buffer0;
    const uint8_t compressed[8] = {Bitmap::CLUT_FORMAT_L8_RGB565, Bitmap::COMPRESSION_L8_RLE, 1, 0};
    // 3 is none of the palette formats. That is passed over in silence, while an unknown
    // compression method within a known format is an assertion failure, as
    // ProgrammingErrorsAreReportedWithTheirTexts checks.
    const uint8_t unknownFormat[8] = {3, 0, 1, 0};
    lcd.blitCopyL8(INDICES, compressed, SOURCE, PART, 255);
    lcd.blitCopyL8(INDICES, unknownFormat, SOURCE, PART, 255);
    EXPECT_EQ(before, hal.buffer0);
}

TEST_F(LCD16bppBlit, ByteBlitCopyDispatchesByFormat)
{
    // This overload takes untyped bytes and a format, so the 16-bit and 32-bit pixels are cast.
    // The expected pixels are the same as for the typed blitters.
    expectBlit(
        [&] {
            lcd.blitCopy(reinterpret_cast<const uint8_t*>(RGB565_PIXELS), Bitmap::RGB565, SOURCE, PART, 255,
                         false);
        },
        [&](int i, uint16_t) { return RGB565_PIXELS[i]; });
    expectBlit([&] { lcd.blitCopy(BGR_PIXELS, Bitmap::RGB888, SOURCE, PART, 255, false); },
               [&](int i, uint16_t) {
                   return LCD16bpp::getNativeColorFromRGB(BGR_PIXELS[3 * i + 2], BGR_PIXELS[3 * i + 1],
                                                          BGR_PIXELS[3 * i]);
               });
    expectBlit(
        [&] {
            lcd.blitCopy(reinterpret_cast<const uint8_t*>(ARGB_PIXELS), Bitmap::ARGB8888, SOURCE, PART, 200,
                         true);
        },
        [&](int i, uint16_t d) { return argbModel(ARGB_PIXELS[i], d, 200); });
}

TEST_F(LCD16bppBlit, ProgrammingErrorsAreReportedWithTheirTexts)
{
    alignas(4) Palettes p;
    struct Case
    {
        std::function<void()> call;
        const char* message;
    };
    // The compression cases need only a 4-byte header, since the method is rejected before an
    // entry is read. The last three hand a palette to the function of another format; the check
    // reads the first two header bytes as one 16-bit number, so it requires the right format and,
    // on a little-endian processor, a compression byte of 0.
    const Case cases[] = {
        {[&] { lcd.blitCopy(INDICES, Bitmap::L8, SOURCE, PART, 255, false); },
         "false && \"Unsupported bitmap format in LCD16::blitCopy!\""},
        {[&]
         {
             const uint8_t palette[4] = {Bitmap::CLUT_FORMAT_L8_ARGB8888, 4, 1, 0};
             lcd.blitCopyL8(INDICES, palette, SOURCE, PART, 255);
         },
         "false && \"Unknown L8_ARGB8888 compression algorithm!\""},
        {[&]
         {
             const uint8_t palette[4] = {Bitmap::CLUT_FORMAT_L8_RGB888, 9, 1, 0};
             lcd.blitCopyL8(INDICES, palette, SOURCE, PART, 255);
         },
         "false && \"Unknown L8_RGB888 compression algorithm!\""},
        {[&]
         {
             const uint8_t palette[4] = {Bitmap::CLUT_FORMAT_L8_RGB565, 255, 1, 0};
             lcd.blitCopyL8(INDICES, palette, SOURCE, PART, 255);
         },
         "false && \"Unknown L8_RGB565 compression algorithm!\""},
        {[&] { lcd.blitCopyL8_ARGB8888(INDICES, p.rgb565, SOURCE, PART, 255); },
         "*reinterpret_cast<const uint16_t*>(clutData) == Bitmap::CLUT_FORMAT_L8_ARGB8888"},
        {[&] { lcd.blitCopyL8_RGB888(INDICES, p.argb, SOURCE, PART, 255); },
         "*reinterpret_cast<const uint16_t*>(clutData) == Bitmap::CLUT_FORMAT_L8_RGB888"},
        {[&] { lcd.blitCopyL8_RGB565(INDICES, p.rgb888, SOURCE, PART, 255); },
         "*reinterpret_cast<const uint16_t*>(clutData) == Bitmap::CLUT_FORMAT_L8_RGB565"},
    };
    for (const Case& c : cases)
    {
        // The call runs in a child process, so the assertion ends that process and the loop goes
        // on with the next case.
        EXPECT_DEATH(c.call(), literally(c.message)) << c.message;
    }
}

// The capability mask decides between the HAL blit path and software drawing.
TEST_F(LCD16bppBlit, CapabilityMaskRoutesToTheHalExactlyWhenItAllows)
{
    alignas(4) Palettes p;
    const uint32_t ALL = 0xFFFF;
    struct Case
    {
        const char* name;
        uint32_t caps;
        std::function<void()> call;
        uint32_t queued; ///< the expected operation, 0 for software drawing
    };
    // Opaque and blended operations do not stand in for each other: a fill at alpha 255 is drawn
    // in software when only the alpha fill is offered. ARGB8888 pixels need the WITH_ALPHA
    // capability even at global alpha 255, because they carry their own alpha. Cases with ALL and
    // 0 stay in software whatever the HAL offers: RGB565 with the transparency flag, solid
    // ARGB8888, L8 with RGB565 entries and the alpha plane.
    const Case cases[] = {
        {"rgb565 opaque", BLIT_OP_COPY, [&] { lcd.blitCopy(RGB565_PIXELS, SOURCE, PART, 255, false); },
         BLIT_OP_COPY},
        {"rgb565 opaque, flag set", ALL, [&] { lcd.blitCopy(RGB565_PIXELS, SOURCE, PART, 255, true); }, 0},
        {"rgb565 alpha, copy only", BLIT_OP_COPY,
         [&] { lcd.blitCopy(RGB565_PIXELS, SOURCE, PART, 128, false); }, 0},
        {"rgb565 alpha", BLIT_OP_COPY_WITH_ALPHA,
         [&] { lcd.blitCopy(RGB565_PIXELS, SOURCE, PART, 128, false); }, BLIT_OP_COPY_WITH_ALPHA},
        {"argb opaque", BLIT_OP_COPY_ARGB8888 | BLIT_OP_COPY_ARGB8888_WITH_ALPHA,
         [&] { lcd.blitCopyARGB8888(ARGB_PIXELS, SOURCE, PART, 255); }, BLIT_OP_COPY_ARGB8888_WITH_ALPHA},
        {"argb opaque, opaque cap only", BLIT_OP_COPY_ARGB8888,
         [&] { lcd.blitCopyARGB8888(ARGB_PIXELS, SOURCE, PART, 255); }, 0},
        {"argb alpha, opaque cap only", BLIT_OP_COPY_ARGB8888,
         [&] { lcd.blitCopyARGB8888(ARGB_PIXELS, SOURCE, PART, 100); }, 0},
        {"argb alpha", BLIT_OP_COPY_ARGB8888_WITH_ALPHA,
         [&] { lcd.blitCopyARGB8888(ARGB_PIXELS, SOURCE, PART, 100); }, BLIT_OP_COPY_ARGB8888_WITH_ALPHA},
        {"argb solid", ALL, [&] { lcd.blitCopyARGB8888Solid(ARGB_PIXELS, SOURCE, PART); }, 0},
        {"rgb888 opaque", BLIT_OP_COPY, [&] { lcd.blitCopyRGB888(BGR_PIXELS, SOURCE, PART, 255); },
         BLIT_OP_COPY},
        {"rgb888 alpha", BLIT_OP_COPY_WITH_ALPHA, [&] { lcd.blitCopyRGB888(BGR_PIXELS, SOURCE, PART, 9); },
         BLIT_OP_COPY_WITH_ALPHA},
        {"l8 argb", BLIT_OP_COPY_L8, [&] { lcd.blitCopyL8(INDICES, p.argb, SOURCE, PART, 255); },
         BLIT_OP_COPY_L8},
        {"l8 rgb888", BLIT_OP_COPY_L8, [&] { lcd.blitCopyL8(INDICES, p.rgb888, SOURCE, PART, 50); },
         BLIT_OP_COPY_L8},
        {"l8 rgb565", ALL, [&] { lcd.blitCopyL8(INDICES, p.rgb565, SOURCE, PART, 255); }, 0},
        {"alpha plane", ALL,
         [&] { lcd.blitCopyAlphaPerPixel(RGB565_PIXELS, ALPHA_PLANE, SOURCE, PART, 255); }, 0},
        {"fill opaque", BLIT_OP_FILL, [&] { lcd.fillRect(Rect(1, 1, 3, 2), 0xFF00FF00, 255); }, BLIT_OP_FILL},
        {"fill alpha, opaque cap only", BLIT_OP_FILL, [&] { lcd.fillRect(Rect(1, 1, 3, 2), 0xFF00FF00, 40); },
         0},
        {"fill alpha", BLIT_OP_FILL_WITH_ALPHA, [&] { lcd.fillRect(Rect(1, 1, 3, 2), 0xFF00FF00, 40); },
         BLIT_OP_FILL_WITH_ALPHA},
        {"fill opaque, alpha cap only", BLIT_OP_FILL_WITH_ALPHA,
         [&] { lcd.fillRect(Rect(1, 1, 3, 2), 0xFF00FF00, 255); }, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // All cases share one fixture, so the queue, the lock count and the pixels are reset;
        // otherwise the locks of an earlier software case would fail a later HAL case.
        dma.executed.clear();
        dma.setCaps(c.caps);
        hal.locks = 0;
        fillFrameBufferPattern();
        const std::vector<uint16> before = hal.buffer0;
        c.call();
        if (c.queued)
        {
            ASSERT_EQ(1u, dma.executed.size());
            EXPECT_EQ(c.queued, dma.executed[0].operation);
            // The test's HAL only records the operation, so a changed pixel can only come from
            // software drawing on top of it.
            EXPECT_EQ(before, hal.buffer0) << "the processor drew as well";
            EXPECT_EQ(0, hal.locks);
        }
        else
        {
            EXPECT_TRUE(dma.executed.empty());
            // An empty queue alone would also fit a call that did nothing, so the pixels must have
            // changed too.
            EXPECT_NE(before, hal.buffer0) << "nothing drawn in software";
        }
    }
}

TEST_F(LCD16bppBlit, QueuedCopyDescribesThePart)
{
    dma.setCaps(BLIT_OP_COPY | BLIT_OP_COPY_L8);
    lcd.blitCopy(RGB565_PIXELS, SOURCE, PART, 255, false);
    alignas(4) Palettes p;
    lcd.blitCopyL8(INDICES, p.argb, SOURCE, PART, 77);
    ASSERT_EQ(2u, dma.executed.size());

    const BlitOp& copy = dma.executed[0];
    // 1 + 1 * 4 = 5: the operation starts at the first pixel of the part, not at the start of the
    // bitmap.
    EXPECT_EQ(RGB565_PIXELS + PART.x + PART.y * BW, copy.pSrc);
    EXPECT_EQ(&px(SOURCE.x + PART.x, SOURCE.y + PART.y), copy.pDst);
    EXPECT_EQ(PART.width, copy.nSteps);
    EXPECT_EQ(PART.height, copy.nLoops);
    // The strides are whole line widths in pixels, 4 for the bitmap and 10 for the frame buffer,
    // not the gap left after each line of the part.
    EXPECT_EQ(BW, copy.srcLoopStride);
    EXPECT_EQ(W, copy.dstLoopStride);
    EXPECT_EQ(255, copy.alpha);

    const BlitOp& l8 = dma.executed[1];
    // L8 pixels are single bytes, so the offset of 5 is added before the cast; added to a 16-bit
    // pointer it would move 10 bytes.
    EXPECT_EQ(reinterpret_cast<const uint16_t*>(INDICES + PART.x + PART.y * BW), l8.pSrc);
    // The operation gets the palette from its header on, not from its first entry.
    EXPECT_EQ(p.argb, l8.pClut);
    EXPECT_EQ(Bitmap::L8, l8.srcFormat);
    EXPECT_EQ(Bitmap::RGB565, l8.dstFormat);
    EXPECT_EQ(77, l8.alpha);
}

TEST_F(LCD16bppBlit, RotatedDisplayMapsBitmapsAndFillsIntoTheFrameBuffer)
{
    // The 10 x 6 frame buffer shown as a 6 x 10 display: display (x, y) is frame-buffer
    // (y, 6 - x - 1). A bitmap for a rotated display is stored turned like the frame buffer,
    // so a 4 x 3 bitmap's data holds lines of 3 pixels.
    HAL::DISPLAY_ROTATION = rotate90;
    // Width and height have to be swapped together with the rotation, so that clipping works on
    // the 6 x 10 display the coordinates refer to.
    HAL::DISPLAY_WIDTH = H;
    HAL::DISPLAY_HEIGHT = W;
    // Display columns 1 and 2 of the bitmap at display (1, 2) are display x 2 and 3, that is
    // frame-buffer lines 3 and 2, which are data lines 1 and 2.
    const Rect source(1, 2, BW, BH);
    lcd.blitCopy(RGB565_PIXELS, source, Rect(1, 0, 2, 3), 255, false);
    for (int y = 0; y < H; y++)
    {
        for (int x = 0; x < W; x++)
        {
            const bool inside = x >= 2 && x < 5 && y >= 2 && y < 4;
            ASSERT_EQ(inside ? RGB565_PIXELS[(x - 2) + (y - 1) * 3] : 0, px(x, y)) << x << "," << y;
        }
    }

    // Clears the bitmap's pixels so that the checks below see the fill alone.
    fill(0);
    lcd.fillRect(Rect(0, 0, 1, 3), 0xFFFFFFFF);
    EXPECT_EQ(0xFFFF, px(0, H - 1));
    EXPECT_EQ(0xFFFF, px(2, H - 1));
    EXPECT_EQ(0, px(3, H - 1));
    EXPECT_EQ(0, px(0, H - 2));
}
} // namespace
} // namespace test
} // namespace hmi
