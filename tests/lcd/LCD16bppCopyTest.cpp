// Copies out of the shown frame buffer: into memory images and bitmaps, and back into the
// drawing buffer.

#include "LcdFixture.hpp"
#include "TestBitmaps.hpp"

#include <algorithm>

namespace hmi
{
namespace test
{
namespace
{
// Marks pixels that a copy must leave alone. Every destination is filled with it first, so a write
// outside the expected rectangle shows up.
const uint16_t GUARD = 0xAAAA;

class LCD16bppCopy : public LcdTest
{
protected:
    // Runs anew for each test, so each starts with a patterned frame buffer and an image full of
    // guard values.
    LCD16bppCopy()
    {
        registerTestBitmaps();
        fillFrameBufferPattern();
        std::fill(image, image + sizeof(image) / sizeof(image[0]), GUARD);
    }

    uint8_t* imageBytes() { return reinterpret_cast<uint8_t*>(image); }

    /// Expects image (imageWidth pixels per line) to hold the frame buffer's pixels for the
    /// copied rectangle (image coordinates, its top-left at origin in the frame buffer) and the
    /// guard value elsewhere.
    void expectImage(int imageWidth, int imageHeight, const Rect& copied, int originX, int originY)
    {
        for (int y = 0; y < imageHeight; y++)
        {
            for (int x = 0; x < imageWidth; x++)
            {
                const bool inside = copied.intersect(static_cast<int16>(x), static_cast<int16>(y));
                // The frame buffer is read only for pixels inside the rectangle. Outside it the
                // coordinates may leave the display: with the origin at x = 8, image column 2
                // would be frame-buffer column 10.
                ASSERT_EQ(inside ? px(originX + x, originY + y) : GUARD, image[x + y * imageWidth])
                    << "image pixel " << x << "," << y;
            }
        }
    }

    // Room for 60 pixels, which the rotated copy of the whole display fills exactly. A new case
    // must keep its image width times height within that.
    uint16_t image[W * H];
};

TEST_F(LCD16bppCopy, CopiesTheVisiblePartOfTheRegionIntoTheImage)
{
    struct Case
    {
        const char* name;
        Rect visible, absolute;
        int16 imageWidth, imageHeight;
        Rect copied; ///< in image coordinates
        int blockCopies;
    };
    const Case cases[] = {
        {"all of it, line by line", Rect(0, 0, W, H), Rect(2, 1, 4, 3), 4, 3, Rect(0, 0, 4, 3), 3},
        {"cut by the visible region", Rect(3, 2, 20, 20), Rect(2, 1, 4, 3), 4, 3, Rect(1, 1, 3, 2), 2},
        {"cut by the image size", Rect(0, 0, W, H), Rect(2, 1, 6, 4), 3, 2, Rect(0, 0, 3, 2), 2},
        {"cut by the display", Rect(0, 0, 100, 100), Rect(8, 4, 4, 3), 4, 3, Rect(0, 0, 2, 2), 2},
        {"full lines in one block", Rect(0, 0, W, H), Rect(0, 1, W, 3), W, 3, Rect(0, 0, W, 3), 1},
        {"full lines into a wider image", Rect(0, 0, W, H), Rect(0, 1, W, 2), 12, 2, Rect(0, 0, W, 2), 2},
        {"nothing visible", Rect(0, 0, 2, 2), Rect(4, 4, 3, 2), 3, 2, Rect(), 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Both the image and the counter keep what the previous case left, so they are reset here.
        std::fill(image, image + W * H, GUARD);
        hal.blockCopies = 0;
        const Rect copied = lcd.copyFrameBufferRegionToMemory(c.visible, c.absolute, imageBytes(),
                                                              c.imageWidth, c.imageHeight);
        EXPECT_EQ(c.copied, copied);
        // Uses the expected rectangle rather than the returned one, so a wrong return value cannot
        // hide wrong pixels.
        expectImage(c.imageWidth, c.imageHeight, c.copied, c.absolute.x, c.absolute.y);
        EXPECT_EQ(c.blockCopies, hal.blockCopies);
    }
}

TEST_F(LCD16bppCopy, RotatedDisplayCopiesIntoAnImageTurnedLikeTheFrameBuffer)
{
    // The 10 x 6 frame buffer shown as a 6 x 10 display: display (x, y) is frame-buffer
    // (y, 6 - x - 1). The image is stored turned the same way: its display pixel (x, y) lies at
    // y + (imageWidth - 1 - x) * imageHeight.
    HAL::DISPLAY_ROTATION = rotate90;
    // Width and height change places with the rotation; the frame buffer itself stays 10 x 6.
    HAL::DISPLAY_WIDTH = H;
    HAL::DISPLAY_HEIGHT = W;
    struct Case
    {
        const char* name;
        Rect absolute; ///< the image's place on the display; the visible region is the display
        int blockCopies;
    };
    // Blocks are counted in frame-buffer lines, which are display columns here. An image at x = 4
    // that is 3 wide keeps columns 4 and 5 of the 6, hence 2 blocks.
    const Case cases[] = {
        {"line by line", Rect(1, 2, 3, 4), 3},
        {"cut by the display", Rect(4, 7, 3, 4), 2},
        {"the whole display in one block", Rect(0, 0, H, W), 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::fill(image, image + W * H, GUARD);
        hal.blockCopies = 0;
        const int16 iw = c.absolute.width;
        const int16 ih = c.absolute.height;
        const Rect copied =
            lcd.copyFrameBufferRegionToMemory(Rect(0, 0, H, W), c.absolute, imageBytes(), iw, ih);
        // The display moved into image coordinates and cut with the image. For the image at (4, 7)
        // that is (0, 0, 3, 4) & (-4, -7, 6, 10) = (0, 0, 2, 3).
        const Rect expected = Rect(0, 0, iw, ih) & Rect(static_cast<int16>(-c.absolute.x),
                                                        static_cast<int16>(-c.absolute.y), H, W);
        EXPECT_EQ(expected, copied);
        for (int y = 0; y < ih; y++)
        {
            for (int x = 0; x < iw; x++)
            {
                const int displayX = c.absolute.x + x;
                const int displayY = c.absolute.y + y;
                const uint16_t want = expected.intersect(static_cast<int16>(x), static_cast<int16>(y))
                                          ? px(displayY, H - 1 - displayX)
                                          : GUARD;
                // The first display column is the last stored line: in a 3 x 4 image, pixel (0, 0)
                // lies at 0 + 2 * 4 = 8 and pixel (2, 0) at 0.
                ASSERT_EQ(want, image[y + (iw - 1 - x) * ih]) << "image pixel " << x << "," << y;
            }
        }
        EXPECT_EQ(c.blockCopies, hal.blockCopies);
    }
}

TEST_F(LCD16bppCopy, BitmapFormCopiesIntoTheBitmapsPixels)
{
    // These pixels belong to the test bitmaps, not to the fixture, so the constructor's guard fill
    // does not reach them.
    std::fill(writablePixels, writablePixels + 12, GUARD);
    uint16_t* result = lcd.copyFrameBufferRegionToMemory(Rect(0, 0, W, H), Rect(5, 2, 4, 3), RGB565_WRITABLE);
    // This overload returns the address of the bitmap's pixels instead of the copied rectangle.
    EXPECT_EQ(writablePixels, result);
    for (int i = 0; i < 12; i++)
    {
        // Lines of 4 pixels: i = 5 is the second pixel of the second line and comes from
        // frame-buffer (6, 3).
        ASSERT_EQ(px(5 + i % 4, 2 + i / 4), writablePixels[i]) << i;
    }
}

TEST_F(LCD16bppCopy, QueuedCopyTargetsTheImage)
{
    dma.setCaps(BLIT_OP_COPY);
    // The same region as the case cut by the visible region, so the copy starts at frame-buffer
    // (3, 2) and at image pixel (1, 1), index 5.
    lcd.copyFrameBufferRegionToMemory(Rect(3, 2, 20, 20), Rect(2, 1, 4, 3), imageBytes(), 4, 3);
    ASSERT_EQ(1u, dma.executed.size());
    const BlitOp& op = dma.executed[0];
    EXPECT_EQ(BLIT_OP_COPY, op.operation);
    EXPECT_EQ(&px(3, 2), op.pSrc);
    EXPECT_EQ(image + 1 + 1 * 4, op.pDst);
    EXPECT_EQ(3, op.nSteps);
    EXPECT_EQ(2, op.nLoops);
    EXPECT_EQ(4, op.dstLoopStride);
    // Index 5 is the first pixel the operation would write. The test DMA only records, so the
    // guard must still be there.
    EXPECT_EQ(GUARD, image[5]) << "the processor copied as well";
}

TEST_F(LCD16bppCopy, ProgrammingErrorsAreReportedWithTheirTexts)
{
    EXPECT_DEATH(
        lcd.copyFrameBufferRegionToMemory(Rect(0, 0, W, H), Rect(0, 0, 2, 2), 0, 2, 2),
        literally("(dst != (void*)0) && \"A correct destination memory pointer must be provided!\""));
    EXPECT_DEATH(
        lcd.copyFrameBufferRegionToMemory(Rect(0, 0, W, H), Rect(0, 0, 2, 2), ARGB8888_OPAQUE),
        literally("(bmp.getFormat() == framebufferFormat()) && \"The given bitmap has an invalid format\""));
    EXPECT_DEATH(lcd.copyFrameBufferRegionToMemory(Rect(0, 0, W, H), Rect(0, 0, 2, 2), BITMAP_INVALID),
                 literally("(bmp_data != 0) && \"No memory allocated for the given Bitmap\""));

    // The two literals join into one string, the complete text expected from both overloads.
    const char* partial =
        "(HAL::getInstance()->getFrameRefreshStrategy() != HAL::REFRESH_STRATEGY_PARTIAL_FRAMEBUFFER) "
        "&& \"Copy framebuffer region to memory is not supported in Partial Framebuffer mode!\"";
    // Set in the test's own process, so it holds for both death tests that follow. The checks
    // above have to come first, as they expect other texts.
    hal.setFrameRefreshStrategy(HAL::REFRESH_STRATEGY_PARTIAL_FRAMEBUFFER);
    EXPECT_DEATH(lcd.copyFrameBufferRegionToMemory(Rect(0, 0, W, H), Rect(0, 0, 2, 2), imageBytes(), 2, 2),
                 literally(partial));
    EXPECT_DEATH(lcd.copyFrameBufferRegionToMemory(Rect(0, 0, W, H), Rect(0, 0, 2, 2), RGB565_WRITABLE),
                 literally(partial));
}

class LCD16bppCopyToClient : public LcdTest
{
protected:
    LCD16bppCopyToClient()
    {
        hal.useBuffers(true); // shows buffer0, draws into buffer1
        fillFrameBufferPattern();
        // With two buffers in use, px reads the shown one, while the copies must arrive in
        // buffer1.
        std::fill(hal.buffer1.begin(), hal.buffer1.end(), GUARD);
    }
};

TEST_F(LCD16bppCopyToClient, CopiesTheRegionFromTheShownBufferToTheSamePlace)
{
    lcd.copyAreaFromTFTToClientBuffer(Rect(2, 1, 3, 4));
    lcd.copyAreaFromTFTToClientBuffer(Rect(W - 1, H - 1, 5, 5)); // clipped to the display
    for (int y = 0; y < H; y++)
    {
        for (int x = 0; x < W; x++)
        {
            const bool inside = Rect(2, 1, 3, 4).intersect(static_cast<int16>(x), static_cast<int16>(y)) ||
                                (x == W - 1 && y == H - 1);
            ASSERT_EQ(inside ? px(x, y) : GUARD, hal.buffer1[x + y * W]) << x << "," << y;
        }
    }
    // One lock and one unlock for each of the two calls, so the frame buffer is released again
    // after a copy.
    EXPECT_EQ(2, hal.locks);
    EXPECT_EQ(2, hal.unlocks);
}

TEST_F(LCD16bppCopyToClient, RotatedDisplayCopiesTheTurnedRegion)
{
    HAL::DISPLAY_ROTATION = rotate90;
    HAL::DISPLAY_WIDTH = H;
    HAL::DISPLAY_HEIGHT = W;
    const Rect region(1, 2, 3, 4); // display coordinates
    lcd.copyAreaFromTFTToClientBuffer(region);
    // Only display pixel (5, 9) remains, which is frame-buffer (9, 0).
    lcd.copyAreaFromTFTToClientBuffer(Rect(H - 1, W - 1, 5, 5)); // clipped to the display
    for (int y = 0; y < H; y++)
    {
        for (int x = 0; x < W; x++)
        {
            // Frame-buffer (x, y) shows display (H - 1 - y, x).
            const int displayX = H - 1 - y;
            const int displayY = x;
            const bool inside =
                region.intersect(static_cast<int16>(displayX), static_cast<int16>(displayY)) ||
                (displayX == H - 1 && displayY == W - 1);
            ASSERT_EQ(inside ? px(x, y) : GUARD, hal.buffer1[x + y * W]) << x << "," << y;
        }
    }
}

TEST_F(LCD16bppCopyToClient, QueuedWhenTheDmaCanCopy)
{
    dma.setCaps(BLIT_OP_COPY);
    lcd.copyAreaFromTFTToClientBuffer(Rect(2, 1, 3, 4));
    ASSERT_EQ(1u, dma.executed.size());
    // Source and destination have the same offset, 2 + 1 * 10 = 12 pixels, each in its own buffer.
    EXPECT_EQ(&px(2, 1), dma.executed[0].pSrc);
    EXPECT_EQ(&hal.buffer1[2 + 1 * W], dma.executed[0].pDst);
    // Queuing must not lock the frame buffer, unlike the copy by the processor.
    EXPECT_EQ(0, hal.locks);
}
} // namespace
} // namespace test
} // namespace hmi
