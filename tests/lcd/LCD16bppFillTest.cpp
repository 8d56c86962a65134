// Fills: the opaque path with its column peeling for 32-bit stores, the blended path (direct
// and table-driven) against the per-channel model, and fillRect's early exits and clipping.

#include "LcdFixture.hpp"

#include <hmi/Color.hpp>

namespace hmi
{
namespace test
{
namespace
{
const uint16_t GUARD = 0xAAAA;

struct FillCase
{
    uint16_t stride;  ///< line length in pixels
    int16 x, y, w, h; ///< the rectangle
    int startPixel;   ///< the buffer starts this many pixels after a 4-byte boundary
};

class LCD16bppFill : public LcdTest
{
};

TEST_F(LCD16bppFill, OpaqueFillCoversExactlyTheRectangleForAnyAlignment)
{
    const FillCase cases[] = {
        {8, 1, 0, 4, 3, 0}, // odd start, even width: a single column at each side, words between
        {8, 0, 0, 4, 2, 0}, // aligned, even width: words only
        {8, 0, 1, 3, 2, 0}, // aligned, odd width: trailing column
        {8, 1, 1, 1, 2, 0}, // one misaligned column
        {8, 2, 0, 1, 3, 0}, // one aligned column
        {8, 3, 2, 5, 2, 0}, // odd start, odd width: leading column only
        {8, 0, 0, 5, 2, 1}, // buffer itself off a word boundary
        {7, 1, 1, 4, 3, 0}, // odd line length: every pixel stored singly
        {7, 0, 0, 7, 4, 1}, {1, 0, 0, 1, 5, 0}, {40, 2, 1, 36, 2, 1}, // lines long enough for bytewise stores
    };
    // Black and white are pixels of two equal bytes, which whole or long lines may store bytewise.
    const colortype colors[] = {0xFF204080, 0xFF000000, 0xFFFFFFFF};
    for (const colortype color : colors)
        for (const FillCase& c : cases)
        {
            SCOPED_TRACE(testing::Message()
                         << "stride " << c.stride << " rect " << c.x << "," << c.y << "," << c.w << "," << c.h
                         << " start " << c.startPixel << " colour " << std::hex << color.color);
            alignas(4) uint16_t memory[2 + 40 * 3 + 2];
            for (uint16_t& m : memory)
            {
                m = GUARD;
            }
            uint16_t* const buffer = memory + 2 + c.startPixel;
            lcd.fillBuffer(reinterpret_cast<uint8_t*>(buffer), c.stride, Rect(c.x, c.y, c.w, c.h), color,
                           255);
            const uint16_t native = LCD16bpp::getNativeColor(color);
            for (int i = 0; i < static_cast<int>(sizeof(memory) / sizeof(memory[0])); i++)
            {
                const int offset = i - 2 - c.startPixel;
                const int x = offset % c.stride;
                const int y = offset / c.stride;
                const bool inside = offset >= 0 && x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h;
                ASSERT_EQ(inside ? native : GUARD, memory[i]) << "memory index " << i;
            }
        }
}

TEST_F(LCD16bppFill, WordStoresAreCheckedForAlignment)
{
    // A buffer on an odd address cannot be brought to a word boundary by peeling a pixel.
    alignas(4) uint8_t memory[64] = {};
    EXPECT_DEATH(lcd.fillBuffer(memory + 1, 8, Rect(0, 0, 4, 2), 0xFFFFFFFF, 255),
                 test::literallyOrUndefinedBehaviour("(reinterpret_cast<uintptr_t>(wbuf32) & 3) == 0"));
}

TEST_F(LCD16bppFill, BlendedFillUsesReplicatingWideningOfTheDestination)
{
    // 12 pixels go through the direct blend, 192 through the per-channel tables.
    const Rect rects[] = {Rect(3, 2, 4, 3), Rect(0, 0, 16, 12)};
    const uint8_t alphas[] = {1, 77, 128, 254};
    const colortype colors[] = {0xFFFFFFFF, 0xFF000000, 0x00C08040, 0xFF07F3A9};
    for (const Rect& r : rects)
    {
        for (uint8_t alpha : alphas)
        {
            for (colortype color : colors)
            {
                SCOPED_TRACE(testing::Message() << "area " << r.area() << " alpha " << int(alpha)
                                                << " colour " << std::hex << color.color);
                uint16_t buffer[16 * 12];
                for (int i = 0; i < 16 * 12; i++)
                {
                    buffer[i] = static_cast<uint16_t>(i * 0x9E37u + 0x0421u);
                }
                uint16_t before[16 * 12];
                std::copy(buffer, buffer + 16 * 12, before);
                lcd.fillBuffer(reinterpret_cast<uint8_t*>(buffer), 16, r, color, alpha);
                for (int i = 0; i < 16 * 12; i++)
                {
                    const bool inside = r.intersect(static_cast<int16>(i % 16), static_cast<int16>(i / 16));
                    const uint16_t expected =
                        inside ? refBlend(argbColor(color), replicated(before[i]), alpha) : before[i];
                    ASSERT_EQ(expected, buffer[i]) << "pixel " << i;
                }
            }
        }
    }
}

TEST_F(LCD16bppFill, WorkedValuesOnBlack)
{
    lcd.fillRect(Rect(0, 0, 1, 1), 0xFFFFFFFF, 128);
    EXPECT_EQ(0x8410, px(0, 0));
    lcd.fillRect(Rect(1, 0, 1, 1), Color::getColorFromRGB(0x80, 0x80, 0x80));
    EXPECT_EQ(0x8410, px(1, 0));
}

TEST_F(LCD16bppFill, AlphaZeroOrEmptyRectangleLeavesTheBufferAndDoesNotLock)
{
    fillFrameBufferPattern();
    const std::vector<uint16> before = hal.buffer0;
    lcd.fillRect(Rect(1, 1, 3, 3), 0xFFFFFFFF, 0);
    lcd.fillRect(Rect(1, 1, 0, 3), 0xFFFFFFFF, 255);
    lcd.fillRect(Rect(1, 1, 3, -1), 0xFFFFFFFF, 255);
    lcd.fillRect(Rect(W, 0, 3, 3), 0xFFFFFFFF, 255); // wholly outside the display
    lcd.fillBuffer(reinterpret_cast<uint8_t*>(hal.buffer0.data()), W, Rect(0, 0, 2, 2), 0xFFFFFFFF, 0);
    EXPECT_EQ(before, hal.buffer0);
    EXPECT_EQ(0, hal.locks);
}

TEST_F(LCD16bppFill, FillRectLocksOnceAndStaysInsideTheDisplay)
{
    fillFrameBufferPattern();
    const std::vector<uint16> before = hal.buffer0;
    lcd.fillRect(Rect(-2, -3, 5, 5), 0xFFFFFFFF);
    EXPECT_EQ(1, hal.locks);
    EXPECT_EQ(1, hal.unlocks);
    expectUntouchedOutside(Rect(0, 0, 3, 2), before);
    EXPECT_EQ(0xFFFF, px(0, 0));
    EXPECT_EQ(0xFFFF, px(2, 1));

    lcd.fillRect(Rect(W - 1, H - 1, 100, 100), 0xFF000000);
    EXPECT_EQ(0, px(W - 1, H - 1));
    EXPECT_EQ(0xFFFF, px(0, 0));
}

TEST_F(LCD16bppFill, QueuedFillDescribesTheRectangle)
{
    dma.setCaps(BLIT_OP_FILL_WITH_ALPHA);
    lcd.fillRect(Rect(2, 1, 3, 4), 0xFF123456, 200);
    ASSERT_EQ(1u, dma.executed.size());
    const BlitOp& op = dma.executed[0];
    EXPECT_EQ(BLIT_OP_FILL_WITH_ALPHA, op.operation);
    EXPECT_EQ(0xFF123456u, op.color.color);
    EXPECT_EQ(&px(2, 1), op.pDst);
    EXPECT_EQ(3, op.nSteps);
    EXPECT_EQ(4, op.nLoops);
    EXPECT_EQ(W, op.dstLoopStride);
    EXPECT_EQ(200, op.alpha);
}
} // namespace
} // namespace test
} // namespace hmi
