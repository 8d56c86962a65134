/*
 * Checks the operations that the HAL's blit calls produce, the bytes that blockCopy moves, and the
 * queue and execution order of the DMA engine. The fixture connects a HAL to a recording engine; a
 * test makes a blit call and then compares the fields of the last executed BlitOp with the
 * arguments. The blockCopy tests compare whole buffers instead, so stray writes show up as well.
 * The queue is tested alone, first in one thread and then between two. Finally, an engine that
 * completes work only on request shows when queued operations start.
 */
#include <cstring>
#include <string>
#include <thread>
#include <gtest/gtest.h>
#include <hmi/Application.hpp>
#include <hmi/hal/HAL.hpp>
#include <platform/driver/lcd/LCD16bpp.hpp>
#include <support/TestHAL.hpp>
#include <vector>

using namespace hmi;
using hmi::test::RecordingDMA;
using hmi::test::ScriptedTouchController;
using hmi::test::TestHAL;

namespace
{
// With every capability bit set, the operation chosen depends on the arguments alone and no blit
// fails the capability check.
const uint32_t ALL_CAPS = 0xFFFFFFFFu;

// The HAL is built on references to dma, lcd and touch, so it must remain the last member.
class BlitTest : public ::testing::Test
{
protected:
    BlitTest() : dma(ALL_CAPS), hal(dma, lcd, touch)
    {
        hal.initialize();
        hal.useBuffers(true);
    }

    // Needs at least one executed operation. Call it again after each blit to get the new record.
    const BlitOp& last() const { return dma.executed.back(); }
    // Takes bytes, not pixels, so that it also serves formats wider than the frame buffer's 16-bit
    // pointer type, such as RGB888.
    uint8* client(uint32 byteOffset)
    {
        return reinterpret_cast<uint8*>(hal.getClientFrameBuffer()) + byteOffset;
    }

    RecordingDMA dma;
    LCD16bpp lcd;
    ScriptedTouchController touch;
    TestHAL hal;
};

struct CopyKindCase
{
    Bitmap::BitmapFormat srcFormat;
    uint8_t alpha;
    bool transparentPixels;
    uint32_t expected;
};
} // namespace

TEST_F(BlitTest, CopyKindFollowsSourceFormatAlphaAndTransparency)
{
    // Alpha below 255 or transparent pixels each suffice to select the blending form for RGB565
    // and ARGB8888. L8 keeps a single operation in the case with both.
    const CopyKindCase cases[] = {
        {Bitmap::RGB565, 255, false, BLIT_OP_COPY},
        {Bitmap::RGB565, 128, false, BLIT_OP_COPY_WITH_ALPHA},
        {Bitmap::RGB565, 255, true, BLIT_OP_COPY_WITH_ALPHA}, // never WITH_TRANSPARENT_PIXELS
        {Bitmap::ARGB8888, 255, false, BLIT_OP_COPY_ARGB8888},
        {Bitmap::ARGB8888, 255, true, BLIT_OP_COPY_ARGB8888_WITH_ALPHA},
        {Bitmap::ARGB8888, 10, false, BLIT_OP_COPY_ARGB8888_WITH_ALPHA},
        {Bitmap::L8, 100, true, BLIT_OP_COPY_L8},
    };
    uint16_t src[4] = {};
    for (const CopyKindCase& c : cases)
    {
        hal.blitCopy(src, nullptr, 1, 2, 3, 4, 5, c.alpha, c.transparentPixels, 240, c.srcFormat,
                     Bitmap::RGB565, true);
        EXPECT_EQ(c.expected, last().operation) << c.srcFormat << " alpha " << int(c.alpha);
    }
}

TEST_F(BlitTest, CopyRecordDescribesTheRectangle)
{
    uint16_t src[4] = {};
    const uint8_t clut[4] = {};
    // The position, size and strides are all different numbers, so two swapped fields cannot go
    // unnoticed.
    hal.blitCopy(src, clut, 3, 2, 7, 5, 11, 200, false, 100, Bitmap::L8, Bitmap::RGB888, true);
    const BlitOp& op = last();
    EXPECT_EQ(src, op.pSrc);
    EXPECT_EQ(clut, op.pClut);
    EXPECT_EQ(7, op.nSteps);
    EXPECT_EQ(5, op.nLoops);
    EXPECT_EQ(11, op.srcLoopStride);
    EXPECT_EQ(100, op.dstLoopStride);
    EXPECT_EQ(200, op.alpha);
    // The destination follows the given width and format, not the display's own: (3 + 2 * 100) * 3
    // is byte 609, at three bytes per RGB888 pixel.
    EXPECT_EQ(reinterpret_cast<uint16_t*>(client((3 + 2 * 100) * 3)), op.pDst);
    EXPECT_EQ(Bitmap::L8, op.srcFormat);
    EXPECT_EQ(Bitmap::RGB888, op.dstFormat);
    EXPECT_TRUE(op.replaceBgAlpha);
    EXPECT_FALSE(op.replaceFgAlpha);

    // The ARGB8888 form always blends, even at alpha 255.
    hal.blitCopyARGB8888(src, 0, 0, 1, 1, 1, 255, false);
    EXPECT_EQ(BLIT_OP_COPY_ARGB8888_WITH_ALPHA, last().operation);
    // No destination width was passed, so lines are spaced by the frame buffer's width.
    EXPECT_EQ(HAL::FRAME_BUFFER_WIDTH, last().dstLoopStride);
}

TEST_F(BlitTest, FillsWordsAndGlyphs)
{
    hal.blitFill(colortype(0xFF112233), 4, 5, 6, 7, 255, false);
    EXPECT_EQ(BLIT_OP_FILL, last().operation);
    EXPECT_EQ(0xFF112233u, last().color.color);
    EXPECT_EQ(nullptr, last().pSrc);
    EXPECT_EQ(0, last().srcLoopStride);
    // Pixel 4 + 5 * 240 = 1204 lies at byte 2408 in a 16-bit buffer.
    EXPECT_EQ(reinterpret_cast<uint16_t*>(client((4 + 5 * 240) * 2)), last().pDst);
    // Alpha 254 is the value next to opaque, so only 255 may select the plain fill.
    hal.blitFill(colortype(0), 0, 0, 1, 1, 254, false);
    EXPECT_EQ(BLIT_OP_FILL_WITH_ALPHA, last().operation);

    hal.blitFillWord(0xBEEF, 2, 3, 4, 5, 50);
    EXPECT_EQ(BLIT_OP_FILL_16BIT, last().operation);
    EXPECT_EQ(0xBEEFu, last().color.color);
    // This pointer counts 16-bit pixels, so no factor of two is needed: 2 + 3 * 50 = 152 pixels,
    // using the stride passed in.
    EXPECT_EQ(hal.getClientFrameBuffer() + 2 + 3 * 50, last().pDst);

    uint16_t words[2] = {};
    hal.blitCopyWord(words, 1, 1, 2, 1, 2, 60);
    EXPECT_EQ(BLIT_OP_COPY_16BIT, last().operation);
    EXPECT_EQ(hal.getClientFrameBuffer() + 1 + 60, last().pDst);

    const uint8_t glyph[4] = {};
    hal.blitCopyGlyph(glyph, 1, 2, 3, 4, 3, colortype(0xFFFFFF), 77, BLIT_OP_COPY_A4, false);
    EXPECT_EQ(BLIT_OP_COPY_A4, last().operation);
    EXPECT_EQ(reinterpret_cast<const uint16_t*>(glyph), last().pSrc);
    EXPECT_EQ(0xFFFFFFu, last().color.color);
    EXPECT_EQ(HAL::FRAME_BUFFER_WIDTH, last().dstLoopStride);
}

TEST_F(BlitTest, BufferCopiesGoFromTheShownBufferToTheTarget)
{
    std::vector<uint16> storage(240 * 320);
    hal.setAnimationStorage(storage.data());
    EXPECT_EQ(storage.data(), hal.copyFBRegionToMemory(Rect(2, 3, 4, 5)));
    const BlitOp& op = last();
    EXPECT_EQ(BLIT_OP_COPY, op.operation);
    // The source is the shown buffer, at pixel 2 + 3 * 240 = 722.
    EXPECT_EQ(hal.getTFTFrameBuffer() + 2 + 3 * 240, op.pSrc);
    // The region lands at the start of the animation storage, lines FRAME_BUFFER_WIDTH apart.
    EXPECT_EQ(storage.data(), op.pDst);
    EXPECT_EQ(240, op.dstLoopStride);
    EXPECT_EQ(240, op.srcLoopStride);
    EXPECT_EQ(255, op.alpha);
    EXPECT_TRUE(op.replaceBgAlpha);
    EXPECT_TRUE(op.replaceFgAlpha);
    EXPECT_EQ(4, op.nSteps);
    EXPECT_EQ(5, op.nLoops);

    // Unlike the copy to storage, this one keeps the region's position: both addresses are 241
    // pixels into their buffers.
    hal.copyFromTFTToClientBuffer(Rect(1, 1, 2, 2));
    EXPECT_EQ(hal.getTFTFrameBuffer() + 1 + 240, last().pSrc);
    EXPECT_EQ(hal.getClientFrameBuffer() + 1 + 240, last().pDst);
    EXPECT_EQ(240, last().dstLoopStride);
}

TEST_F(BlitTest, NoDMAAdvertisesNothingAndDisablingAccelerationHidesCaps)
{
    EXPECT_EQ(ALL_CAPS, hal.getBlitCaps());
    // The engine still has its full mask; the HAL itself answers 0 while acceleration is off.
    hal.enableDMAAcceleration(false);
    EXPECT_EQ(0u, hal.getBlitCaps());
}

// ---------------------------------------------------------------------------------------
// blockCopy chooses its unit by the alignment of both addresses; every case must copy
// exactly the bytes asked for and nothing beyond.

TEST_F(BlitTest, BlockCopyCopiesExactlyTheBytesAtEveryAlignment)
{
    // The aligned arrays make each offset from 0 to 3 an exact alignment. Copies start at least 8
    // bytes in and end by byte 30, leaving guard bytes on both sides.
    alignas(8) uint8_t src[64];
    alignas(8) uint8_t dst[64];
    for (int i = 0; i < 64; i++)
    {
        // These 64 values are all different and none equals the filler 0xEE, so a shifted, missing
        // or extra byte is detected.
        src[i] = static_cast<uint8_t>(i * 7 + 1);
    }
    for (int srcOffset = 0; srcOffset < 4; srcOffset++)
    {
        for (int dstOffset = 0; dstOffset < 4; dstOffset++)
        {
            for (uint32_t n = 0; n < 20; n++)
            {
                std::memset(dst, 0xEE, sizeof(dst));
                ASSERT_TRUE(hal.blockCopy(dst + 8 + dstOffset, src + 8 + srcOffset, n));
                for (int i = 0; i < 64; i++)
                {
                    // Position relative to the start of the copy. With dstOffset 2 and n 3, bytes
                    // 10 to 12 give 0 to 2 and must hold source bytes; all others must still be
                    // 0xEE.
                    const int rel = i - 8 - dstOffset;
                    const uint8_t want =
                        (rel >= 0 && rel < static_cast<int>(n)) ? src[8 + srcOffset + rel] : 0xEE;
                    ASSERT_EQ(want, dst[i])
                        << "src+" << srcOffset << " dst+" << dstOffset << " n=" << n << " i=" << i;
                }
            }
        }
    }
}

// Within one buffer: a copy onto itself changes nothing, and a copy to a lower address over
// its own source moves the bytes as memmove does (front to back reads each byte before it is
// overwritten), at every alignment.
TEST_F(BlitTest, BlockCopyWithinOneBufferMovesTheBytesDown)
{
    alignas(8) uint8_t buffer[64];
    alignas(8) uint8_t expected[64];
    // Here srcOffset is the distance from destination to source, not an alignment. The furthest
    // byte read is 3 + 8 + 38 = 49, inside the buffer.
    for (int srcOffset = 1; srcOffset < 9; srcOffset++)
    {
        for (int dstOffset = 0; dstOffset < 4; dstOffset++)
        {
            for (uint32_t n = 0; n < 40; n++)
            {
                for (int i = 0; i < 64; i++)
                {
                    buffer[i] = expected[i] = static_cast<uint8_t>(i * 5 + 3);
                }
                ASSERT_TRUE(hal.blockCopy(buffer + dstOffset, buffer + dstOffset, n));
                ASSERT_EQ(0, std::memcmp(buffer, expected, sizeof(buffer)));
                // The reference result comes from memmove because the regions overlap whenever n
                // exceeds srcOffset, where memcpy would be undefined.
                std::memmove(expected + dstOffset, expected + dstOffset + srcOffset, n);
                ASSERT_TRUE(hal.blockCopy(buffer + dstOffset, buffer + dstOffset + srcOffset, n));
                ASSERT_EQ(0, std::memcmp(buffer, expected, sizeof(buffer)))
                    << "src+" << srcOffset << " dst+" << dstOffset << " n=" << n;
            }
        }
    }
}

// ---------------------------------------------------------------------------------------
// The DMA engine's queue and execution.

TEST(DMAQueueTest, RingOfCapacityNHoldsNMinusOne)
{
    // One slot always stays unused, so four slots take three operations.
    BlitOp slots[4];
    LockFreeDMA_Queue q(slots, 4);
    EXPECT_TRUE(q.isEmpty());
    for (int i = 0; i < 3; i++)
    {
        ASSERT_FALSE(q.isFull());
        BlitOp op;
        op.operation = 1u << i;
        q.pushCopyOf(op);
    }
    EXPECT_TRUE(q.isFull());
    for (int i = 0; i < 3; i++)
    {
        EXPECT_EQ(1u << i, q.first()->operation);
        q.pop();
    }
    EXPECT_TRUE(q.isEmpty());
    // Indices wrap around the end of the storage.
    for (int round = 0; round < 10; round++)
    {
        BlitOp op;
        op.operation = static_cast<uint32_t>(round);
        q.pushCopyOf(op);
        EXPECT_EQ(static_cast<uint32_t>(round), q.first()->operation);
        q.pop();
    }

    BlitOp one;
    LockFreeDMA_Queue single(&one, 1);
    EXPECT_TRUE(single.isFull());
}

// One thread only pushes and the other only pops, without a lock. With room for just four
// operations, both sides can run into the full and empty states during the 20000 transfers.
TEST(DMAQueueTest, ProducerAndConsumerThreadsSeeEveryOperationInOrder)
{
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the web build has one thread";
#endif
    BlitOp slots[5];
    LockFreeDMA_Queue q(slots, 5);
    const uint32_t total = 20000;
    std::vector<uint32_t> seen;
    seen.reserve(total);
    std::thread consumer(
        [&]
        {
            while (seen.size() < total)
            {
                if (!q.isEmpty())
                {
                    // The operation must be read before pop(), which gives the slot back to the
                    // producer for overwriting.
                    seen.push_back(q.first()->operation);
                    q.pop();
                }
            }
        });
    for (uint32_t i = 0; i < total; i++)
    {
        // Pushing into a full queue is an assertion failure, so the producer spins until a slot is
        // free.
        while (q.isFull())
        {
        }
        BlitOp op;
        op.operation = i;
        q.pushCopyOf(op);
    }
    // Only the consumer touches seen until this join, which makes reading it afterwards free of
    // races.
    consumer.join();
    for (uint32_t i = 0; i < total; i++)
    {
        ASSERT_EQ(i, seen[i]);
    }
}

namespace
{
// An engine that leaves operations running until the test completes them.
class ManualDMA : public DMA_Interface
{
public:
    // The base class is constructed before slots and ring, so it can only bind to the ring here,
    // not use it yet. The slots must stay declared before the ring.
    ManualDMA() : DMA_Interface(ring), ring(slots, 4) {}
    uint32_t getBlitCaps() override { return 0xFFFFFFFFu; }
    // Plays the hardware's completion interrupt: the running operation counts as finished only
    // when the test calls this.
    void signalDMAInterrupt() override { executeCompleted(); }
    void flush() override {}
    void enableAlpha(uint8_t alpha) override { calls.push_back("alpha " + std::to_string(alpha)); }
    void disableAlpha() override { calls.push_back("noalpha"); }
    void setupDataCopy(const BlitOp& op) override { calls.push_back("copy " + std::to_string(op.operation)); }
    void setupDataFill(const BlitOp& op) override { calls.push_back("fill " + std::to_string(op.operation)); }
    std::vector<std::string> calls;

private:
    BlitOp slots[4];
    LockFreeDMA_Queue ring;
};
} // namespace

TEST(DMAInterfaceTest, ExecutesOnlyWhenAllowedAndChainsOnCompletion)
{
    ManualDMA dma;
    LCD16bpp lcd;
    ScriptedTouchController touch;
    TestHAL hal(dma, lcd, touch);
    hal.initialize();

    BlitOp fill;
    fill.operation = BLIT_OP_FILL_WITH_ALPHA;
    fill.alpha = 9;
    BlitOp copy;
    copy.operation = BLIT_OP_COPY;
    dma.addToQueue(fill);
    dma.addToQueue(copy);
    EXPECT_TRUE(dma.calls.empty()); // not allowed yet

    // Permission starts the first queued operation only. The copy has to wait, since the fill has
    // not completed, and the alpha is set up before the fill itself.
    hal.allowDMATransfers();
    const std::vector<std::string> first = {"alpha 9", "fill 8"};
    EXPECT_EQ(first, dma.calls);
    // Completing the fill starts the copy at once, without a further call. The copy is opaque, so
    // alpha is switched off first.
    dma.signalDMAInterrupt();
    const std::vector<std::string> both = {"alpha 9", "fill 8", "noalpha", "copy 1"};
    EXPECT_EQ(both, dma.calls);
    // This completes the copy, the last operation, and leaves the queue empty. The extra signal
    // that follows must not reach pop(), which asserts on an empty queue.
    dma.signalDMAInterrupt();
    EXPECT_TRUE(dma.isDmaQueueEmpty());
    // Completion on an empty queue pops nothing.
    dma.signalDMAInterrupt();
    EXPECT_TRUE(dma.isDmaQueueEmpty());
}
