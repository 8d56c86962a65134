// Glyph blending of the 16-bit driver, bit for bit against an independent per-channel model,
// for every bit depth with byte-aligned and packed rows; clipping; the glyph masks handed to
// the DMA engine; rotations on a turned display.

#include <gtest/gtest.h>

#include "TextFixture.hpp"

#include <support/PixelModel.hpp>

#include <hmi/hal/BlitOp.hpp>

namespace hmi
{
namespace test
{
namespace
{
// The three colour channels differ, so a swapped channel shows up in the compared pixels. The
// model reads only these channels; opacity comes from the alpha argument. Drawn opaque, the colour
// packs to 0x441E.
const uint32_t COLOR = 0xFF4080F0;

// A synthetic glyph: its metrics, its packed mask, and value() as the formula the mask was filled
// from. The checks ask value() for a pixel rather than unpacking data, so they don't repeat the
// driver's bit reading.
struct Glyph
{
    GlyphNode node;
    std::vector<uint8_t> data;
    int bpp;
    int maxValue() const { return (1 << bpp) - 1; }
    /// With runs, rows of nothing, of full coverage and of both in stretches, besides the
    /// pattern, so whole bytes of 0 and of all ones occur.
    bool runs = false;
    /// A value of every size, 0 included, in a pattern that differs between rows.
    int value(int x, int y) const
    {
        // With runs, rows repeat in fours: empty, full, alternating stretches of six empty and six
        // full pixels, then the plain pattern.
        if (runs && y % 4 != 3)
        {
            return y % 4 == 0 ? 0 : y % 4 == 1 ? maxValue() : ((x / 6) % 2 == 0 ? 0 : maxValue());
        }
        // The modulus keeps the value within the bit depth: at 2 bits, pixel (1, 2) gives (3 + 10
        // + 1) % 4 = 2. At 1 bit the pattern is a checkerboard.
        return (x * 3 + y * 5 + 1) % (maxValue() + 1);
    }
};

// Builds the mask from value(). The aligned flag must match the one later passed to drawGlyph,
// because it decides where each row starts in the data.
Glyph makeGlyph(int width, int height, int bpp, bool aligned, int8_t left = 0, bool runs = false)
{
    Glyph g;
    g.runs = runs;
    g.node = GlyphNode();
    g.node._width = static_cast<uint8_t>(width);
    g.node._height = static_cast<uint8_t>(height);
    g.node.setTop(static_cast<int16_t>(height));
    g.node.left = left;
    g.node._advance = static_cast<uint8_t>(width + 1);
    g.bpp = bpp;
    // Aligned rows are rounded up to whole bytes, packed rows follow each other without a gap.
    // Width 5 at 2 bits takes 16 bits per row aligned and 10 packed, so four rows need 8 or 5
    // bytes.
    const int rowBits = aligned ? (width * bpp + 7) / 8 * 8 : width * bpp;
    g.data.assign((rowBits * height + 7) / 8, 0);
    for (int y = 0; y < height; y++)
    {
        for (int x = 0; x < width; x++)
        {
            const int bit = y * rowBits + x * bpp;
            // The first pixel goes into the lowest bits of a byte; at 4 bits, pixel 1 lands in the
            // high half. A value never straddles two bytes, since the depths used here (1, 2, 4,
            // 8) divide 8 and every bit position is a multiple of the depth. The bytes must start
            // at 0 because values are only ORed in.
            g.data[bit / 8] = static_cast<uint8_t>(g.data[bit / 8] | (g.value(x, y) << (bit % 8)));
        }
    }
    return g;
}

/// The blended pixel: coverage v * 255 / max, a = alpha * coverage / 255, every channel
/// (colour * a + background * (255 - a)) / 255 on backgrounds widened by replication.
uint16_t model(uint16_t old, int v, int maxValue, int alpha)
{
    if (v == 0)
    {
        return old;
    }
    // The division is exact for the depths 1, 2, 4 and 8, with factors 255, 85, 17 and 1, so the
    // highest value always reaches 255. At 4 bits, value 8 gives coverage 136, and with alpha 100
    // the blend runs at 13600 / 255 = 53.
    const int coverage = v * (255 / maxValue);
    const Rgb8 c = argbColor(COLOR);
    if (coverage == 255 && alpha == 255)
    {
        return pack(c.r, c.g, c.b);
    }
    return refBlend(c, replicated(old), alpha * coverage / 255);
}

// Holds a display of 16 x 12 pixels whose frame buffer is refilled with a known pattern before the
// blends, so that each result depends on a background the model can read back.
class GlyphBlend : public ::testing::Test
{
protected:
    GlyphBlend() : display(16, 12) { pattern(); }

    void pattern()
    {
        for (size_t i = 0; i < display.hal.buffer0.size(); i++)
        {
            // The multiplier is odd, so the 16-bit values do not repeat within 65536 pixels. A
            // pixel blended with the wrong neighbour's background is therefore likely to differ
            // from the model.
            display.hal.buffer0[i] = static_cast<uint16>(i * 0x9E37u + 0x1234u);
        }
    }

    /// Draws g with its pen at (x, y) of widget and checks every pixel of the frame buffer:
    /// inside the glyph and the visible part of the invalidated area the model, elsewhere the
    /// old pixel.
    void expectBlended(const Glyph& g, const Rect& widget, int x, int y, const Rect& inv, int alpha,
                       bool aligned)
    {
        pattern();
        // The copy has to be taken between the refill and the draw, as the model needs the
        // background that the blend overwrites.
        const std::vector<uint16> before = display.hal.buffer0;
        display.lcd.drawGlyph(0, widget, static_cast<int16_t>(x), static_cast<int16_t>(y), 0, 0, inv, &g.node,
                              g.data.data(), aligned, COLOR, static_cast<uint8_t>(g.bpp),
                              static_cast<uint8_t>(alpha), TEXT_ROTATE_0);
        for (int py = 0; py < display.H; py++)
        {
            for (int px = 0; px < display.W; px++)
            {
                const int tx = px - widget.x; // text coordinates = widget coordinates at rotation 0
                const int ty = py - widget.y;
                // Steps back from widget coordinates to the glyph's own column. With the widget at
                // 2, the pen at 3 and no left offset, glyph column 0 is expected at display column
                // 5.
                const int gx = tx - x - g.node.left;
                const int gy = ty - y;
                // The invalidated area is in widget coordinates and may reach outside the widget,
                // so the widget's bounds are tested separately. Pixels outside the glyph are
                // compared too, which catches writes that spill into a neighbouring row.
                const bool drawn = gx >= 0 && gx < g.node.width() && gy >= 0 && gy < g.node.height() &&
                                   inv.intersect(static_cast<int16>(tx), static_cast<int16>(ty)) && tx >= 0 &&
                                   ty >= 0 && tx < widget.width && ty < widget.height;
                const uint16_t old = before[px + py * display.W];
                const uint16_t expected = drawn ? model(old, g.value(gx, gy), g.maxValue(), alpha) : old;
                // A mismatch leaves this helper at the first wrong pixel, but the caller's loops
                // go on to the next combination.
                ASSERT_EQ(expected, display.px(px, py)) << "at " << px << "," << py << " bpp " << g.bpp
                                                        << " aligned " << aligned << " alpha " << alpha;
            }
        }
    }

    TextDisplay display;
};

TEST_F(GlyphBlend, EveryBitDepthBlendsExactly)
{
    for (const int bpp : {1, 2, 4, 8})
    {
        for (const bool aligned : {true, false})
        {
            // Alpha 255 lets full coverage take the opaque case, and 100 always blends. At 1 the
            // integer division gives a = 0 for any coverage below 255, so only fully covered
            // pixels are mixed at all.
            for (const int alpha : {255, 100, 1})
            {
                // Width 5: rows of 5 pixels end inside a byte for every depth but 8.
                const Glyph g = makeGlyph(5, 4, bpp, aligned);
                expectBlended(g, Rect(2, 1, 12, 10), 3, 2, Rect(0, 0, 12, 10), alpha, aligned);
                // Width 19 with runs of empty and full bytes, drawn whole and cut on the left
                // inside a byte.
                const Glyph wide = makeGlyph(19, 8, bpp, aligned, 0, true);
                expectBlended(wide, Rect(2, 1, 30, 12), 3, 2, Rect(0, 0, 30, 12), alpha, aligned);
                // The area starts at 8 and the pen at 3, so drawing begins at glyph column 5. In
                // byte-aligned rows that is bit 5, 10 or 20 for 1, 2 or 4 bits, each inside a
                // byte. On the right, the display edge cuts the glyph as well.
                expectBlended(wide, Rect(2, 1, 30, 12), 3, 2, Rect(8, 0, 22, 12), alpha, aligned);
            }
        }
    }
}

TEST_F(GlyphBlend, ClipsToTheInvalidatedAreaAndTheWidget)
{
    struct Case
    {
        const char* name;
        Rect widget;
        int x, y;
        int8_t left;
        Rect inv;
    };
    // The glyph is 7 x 5 in each case. For the negative offset, columns 0 and 1 fall left of the
    // widget and column 2 is the first one drawn. For the widget at (-3, -2), drawing starts at
    // column 3 and row 2 in the display's corner.
    const Case cases[] = {
        {"inside", Rect(0, 0, 16, 12), 4, 3, 0, Rect(0, 0, 16, 12)},
        {"columns cut on the left", Rect(0, 0, 16, 12), 4, 3, 0, Rect(6, 0, 10, 12)},
        {"rows cut at the top and bottom", Rect(0, 0, 16, 12), 4, 3, 0, Rect(0, 4, 16, 3)},
        {"one pixel", Rect(0, 0, 16, 12), 4, 3, 0, Rect(7, 5, 1, 1)},
        {"left offset", Rect(0, 0, 16, 12), 4, 3, 3, Rect(0, 0, 16, 12)},
        {"negative left offset at the widget edge", Rect(2, 0, 14, 12), 0, 3, -2, Rect(0, 0, 14, 12)},
        {"glyph beyond the widget", Rect(0, 0, 8, 6), 5, 4, 0, Rect(0, 0, 8, 6)},
        {"invalidated area beyond the widget", Rect(0, 0, 8, 6), 5, 4, 0, Rect(-4, -4, 30, 30)},
        {"widget beyond the display", Rect(10, 8, 20, 20), 2, 1, 0, Rect(0, 0, 20, 20)},
        {"above and left of the display", Rect(-3, -2, 10, 10), 0, 0, 0, Rect(0, 0, 10, 10)},
        {"nothing visible", Rect(0, 0, 16, 12), 4, 3, 0, Rect(0, 0, 2, 2)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (const int bpp : {2, 4})
        {
            Glyph g = makeGlyph(7, 5, bpp, true, c.left);
            // Alpha 200 keeps every covered pixel on the blending path, where the result depends
            // on the old pixel.
            expectBlended(g, c.widget, c.x, c.y, c.inv, 200, true);
        }
    }
}

TEST_F(GlyphBlend, SkipsRowsAndColumnsBeforeTheOffsets)
{
    const Glyph g = makeGlyph(6, 4, 8, false);
    pattern();
    const std::vector<uint16> before = display.hal.buffer0;
    // The two numbers after the pen position are the columns and rows to skip, here 2 and 1.
    // Skipping does not move the rest: glyph column 2 still lands at display column 4.
    display.lcd.drawGlyph(0, Rect(0, 0, 16, 12), 2, 2, 2, 1, Rect(0, 0, 16, 12), &g.node, g.data.data(), 0,
                          COLOR, 8, 255, TEXT_ROTATE_0);
    for (int y = 0; y < 4; y++)
    {
        for (int x = 0; x < 6; x++)
        {
            const uint16_t old = before[(2 + x) + (2 + y) * display.W];
            const bool skipped = x < 2 || y < 1;
            EXPECT_EQ(skipped ? old : model(old, g.value(x, y), 255, 255), display.px(2 + x, 2 + y))
                << x << "," << y;
        }
    }
}

TEST_F(GlyphBlend, DrawsNothingForEmptyGlyphsMissingDataOrAlphaZero)
{
    const Glyph g = makeGlyph(4, 4, 4, true);
    Glyph empty = makeGlyph(4, 4, 4, true);
    empty.node._width = 0;
    pattern();
    const std::vector<uint16> before = display.hal.buffer0;
    const Rect all(0, 0, 16, 12);
    display.lcd.drawGlyph(0, all, 1, 1, 0, 0, all, &empty.node, empty.data.data(), 1, COLOR, 4, 255,
                          TEXT_ROTATE_0);
    display.lcd.drawGlyph(0, all, 1, 1, 0, 0, all, &g.node, 0, 1, COLOR, 4, 255, TEXT_ROTATE_0);
    display.lcd.drawGlyph(0, all, 1, 1, 0, 0, all, &g.node, g.data.data(), 1, COLOR, 4, 0, TEXT_ROTATE_0);
    display.lcd.drawGlyph(0, all, 1, 1, 0, 0, all, 0, g.data.data(), 1, COLOR, 4, 255, TEXT_ROTATE_0);
    display.lcd.drawGlyph(0, all, 1, 1, 0, 0, all, &g.node, g.data.data(), 1, COLOR, 3, 255, TEXT_ROTATE_0);
    // One comparison covers all five calls, since nothing refills the buffer between them: zero
    // width, null data, alpha 0, null glyph and the unsupported depth of 3 bits.
    EXPECT_EQ(before, display.hal.buffer0);
}

TEST_F(GlyphBlend, HandsA4AndA8MasksToTheDmaEngine)
{
    struct Case
    {
        const char* name;
        uint32_t caps;
        int bpp;
        bool aligned;
        TextRotation rotation;
        Rect inv;
        bool queued;
        // With the pen at 3, an area starting at 5 cuts at column 2, which is bit 8 of an A4 row
        // and can be addressed as a byte. Starting at 4 cuts at bit 4, which a source pointer
        // cannot express, so the processor draws it.
        int firstColumn; // of the queued mask
    };
    const Case cases[] = {
        {"A4", BLIT_OP_COPY_A4, 4, true, TEXT_ROTATE_0, Rect(0, 0, 16, 12), true, 0},
        {"A4 cut on a whole byte", BLIT_OP_COPY_A4, 4, true, TEXT_ROTATE_0, Rect(5, 0, 11, 12), true, 2},
        {"A4 cut inside a byte", BLIT_OP_COPY_A4, 4, true, TEXT_ROTATE_0, Rect(4, 0, 12, 12), false, 0},
        {"A4 needs byte-aligned rows", BLIT_OP_COPY_A4, 4, false, TEXT_ROTATE_0, Rect(0, 0, 16, 12), false,
         0},
        {"A8", BLIT_OP_COPY_A8, 8, false, TEXT_ROTATE_0, Rect(4, 0, 12, 12), true, 1},
        {"A8 capability does not take A4", BLIT_OP_COPY_A8, 4, true, TEXT_ROTATE_0, Rect(0, 0, 16, 12), false,
         0},
        {"2 bits per pixel", BLIT_OP_COPY_A4 | BLIT_OP_COPY_A8, 2, true, TEXT_ROTATE_0, Rect(0, 0, 16, 12),
         false, 0},
        {"turned text", BLIT_OP_COPY_A4 | BLIT_OP_COPY_A8, 8, true, TEXT_ROTATE_90, Rect(0, 0, 16, 12), false,
         0},
    };
    for (const Case& c : cases)
    {
        display.dma.executed.clear();
        display.dma.setCaps(c.caps);
        const Glyph g = makeGlyph(5, 3, c.bpp, c.aligned);
        pattern();
        const std::vector<uint16> before = display.hal.buffer0;
        display.lcd.drawGlyph(0, Rect(0, 0, 16, 12), 3, 2, 0, 0, c.inv, &g.node, g.data.data(), c.aligned,
                              COLOR, static_cast<uint8_t>(c.bpp), 200, c.rotation);
        // This must stop the test on a mismatch, because the code below reads the first recorded
        // operation. The recording engine stores operations without drawing, so a queued glyph
        // leaves the frame buffer unchanged.
        ASSERT_EQ(c.queued ? 1u : 0u, display.dma.executed.size()) << c.name;
        EXPECT_EQ(c.queued, before == display.hal.buffer0) << c.name << ": drawn by exactly one of them";
        if (!c.queued)
        {
            continue;
        }
        const BlitOp& op = display.dma.executed[0];
        const int rowBytes = c.aligned ? (5 * c.bpp + 7) / 8 : 5 * c.bpp / 8;
        EXPECT_EQ(c.bpp == 4 ? BLIT_OP_COPY_A4 : BLIT_OP_COPY_A8, op.operation) << c.name;
        EXPECT_EQ(reinterpret_cast<const uint16_t*>(g.data.data() + c.firstColumn * c.bpp / 8), op.pSrc)
            << c.name;
        EXPECT_EQ(display.hal.buffer0.data() + (3 + c.firstColumn) + 2 * display.W, op.pDst) << c.name;
        EXPECT_EQ(5 - c.firstColumn, op.nSteps) << c.name;
        EXPECT_EQ(3, op.nLoops) << c.name;
        // The source stride counts pixels, padding included: an aligned A4 row of 5 pixels takes 3
        // bytes and gives 6, while the A8 row gives 5.
        EXPECT_EQ(rowBytes * 8 / c.bpp, op.srcLoopStride) << c.name;
        EXPECT_EQ(COLOR, op.color.color) << c.name;
        EXPECT_EQ(200, op.alpha) << c.name;
    }
    display.dma.setCaps(0);
}

TEST_F(GlyphBlend, DrawsIntoAGivenBufferWithoutTheDmaEngine)
{
    display.dma.setCaps(BLIT_OP_COPY_A4);
    std::vector<uint16_t> own(display.W * display.H, 0);
    const Glyph g = makeGlyph(4, 3, 4, true);
    display.lcd.drawGlyph(own.data(), Rect(0, 0, 16, 12), 1, 1, 0, 0, Rect(0, 0, 16, 12), &g.node,
                          g.data.data(), 1, COLOR, 4, 255, TEXT_ROTATE_0);
    EXPECT_TRUE(display.dma.executed.empty());
    // The buffer has the display's row length. Glyph pixel (1, 0) has value 4 and lands at column
    // 2 of row 1; coverage 68 over black gives 0x1108.
    EXPECT_EQ(model(0, g.value(1, 0), 15, 255), own[2 + 1 * display.W]);
    display.dma.setCaps(0);
}

// On a display turned by 90 degrees, text turned by 90 runs along frame-buffer lines just
// as unturned text does on an unturned display: both give the same frame buffer.
TEST_F(GlyphBlend, TurnedTextOnATurnedDisplayMatchesTheUnturnedCase)
{
    const Glyph g = makeGlyph(5, 4, 4, true);
    display.fill(0);
    display.lcd.drawGlyph(0, Rect(0, 0, 16, 12), 3, 2, 0, 0, Rect(1, 1, 12, 10), &g.node, g.data.data(), 1,
                          COLOR, 4, 170, TEXT_ROTATE_0);
    const std::vector<uint16> unturned = display.hal.buffer0;

    // These are statics shared by the whole program, so they are put back below before the
    // comparison; otherwise later tests would run on a turned display. Width and height swap along
    // with the rotation.
    HAL::DISPLAY_ROTATION = rotate90;
    HAL::DISPLAY_WIDTH = display.H;
    HAL::DISPLAY_HEIGHT = display.W;
    display.fill(0);
    // The whole turned display as the widget: its text coordinates are the frame buffer's.
    const Rect widget(0, 0, static_cast<int16>(display.H), static_cast<int16>(display.W));
    display.lcd.drawGlyph(0, widget, 3, 2, 0, 0, Rect(1, 1, 12, 10), &g.node, g.data.data(), 1, COLOR, 4, 170,
                          TEXT_ROTATE_90);
    const std::vector<uint16> turned = display.hal.buffer0;
    HAL::DISPLAY_ROTATION = rotate0;
    HAL::DISPLAY_WIDTH = display.W;
    HAL::DISPLAY_HEIGHT = display.H;
    EXPECT_EQ(unturned, turned);
}
} // namespace
} // namespace test
} // namespace hmi
