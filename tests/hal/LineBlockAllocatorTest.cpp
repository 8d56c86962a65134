#include <gtest/gtest.h>
#include <hmi/hal/LineBlockAllocator.hpp>
#include <support/DeathText.hpp>
#include <vector>

using namespace hmi;
using hmi::test::literally;

namespace
{
// A transfer side like a DMA: it takes the oldest ready block when it is told of one and is
// idle, and completes it (sends it and frees the block) when the drawing side waits, as a
// board whose transfer runs beside the drawing would.
struct TransferSide : LineBlockAllocator::BlockTransferSide
{
    FrameBufferAllocator* allocator = nullptr;
    bool busy = false;
    Rect sending;
    const uint8* sendingPixels = nullptr;
    int signals = 0;
    int waits = 0;
    std::vector<Rect> sent;
    std::vector<const uint8*> sentPixels;

    void blockDrawn() override
    {
        signals++;
        startIfIdle();
    }
    void waitForTransfer() override
    {
        waits++;
        complete();
    }
    void startIfIdle()
    {
        if (!busy && allocator->hasBlockReadyForTransfer())
        {
            sendingPixels = allocator->getBlockForTransfer(sending);
            busy = true;
        }
    }
    void complete()
    {
        ASSERT_TRUE(busy) << "the allocator waits although nothing is being sent";
        sent.push_back(sending);
        sentPixels.push_back(sendingPixels);
        busy = false;
        allocator->freeBlockAfterTransfer();
        startIfIdle();
    }
};

// Two blocks of three lines of a 240-pixel display, RGB565.
typedef StaticLineBlockAllocator<2, 3, 240> TwoBlocks;

class LineBlockAllocatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        transfer.allocator = &allocator;
        allocator.setTransferSide(&transfer);
    }

    /// Hands out a block for the area and marks it drawn; returns the block.
    uint8* draw(uint16 x, uint16 y, uint16 width, uint16 height, uint16* lines = nullptr)
    {
        uint8* block = nullptr;
        const uint16 n = allocator.allocateBlock(x, y, width, height, block);
        if (lines)
        {
            *lines = n;
        }
        allocator.markBlockReadyForTransfer();
        return block;
    }

    TwoBlocks allocator;
    TransferSide transfer;
};

TEST_F(LineBlockAllocatorTest, BlocksHoldTheLinesOfTheAreaThatFit)
{
    static_assert(TwoBlocks::BYTES_PER_BLOCK == 3 * 240 * 2, "three display lines a block");
    struct Case
    {
        uint16 y, width, height, lines;
    };
    const Case cases[] = {
        {0, 240, 20, 3},   // a display-wide area: the block's own lines
        {318, 240, 2, 2},  // the display's bottom edge leaves two lines
        {319, 240, 1, 1},  // and then one
        {0, 100, 20, 7},   // a narrow area: 1440 bytes hold seven lines of 100 pixels
        {0, 100, 5, 5},    // all of a short narrow one
        {10, 1, 2000, 720} // a one-pixel column fills the block
    };
    for (const Case& c : cases)
    {
        uint16 lines = 0;
        draw(7, c.y, c.width, c.height, &lines);
        EXPECT_EQ(c.lines, lines) << "width " << c.width << ", height " << c.height;
        while (transfer.busy)
        {
            transfer.complete();
        }
        EXPECT_EQ(Rect(7, static_cast<int16>(c.y), static_cast<int16>(c.width), static_cast<int16>(c.lines)),
                  transfer.sent.back());
    }
}

TEST_F(LineBlockAllocatorTest, BlocksAreSentInDrawingOrderAndReusedOnlyOnceFreed)
{
    uint8* first = draw(0, 0, 240, 3);
    EXPECT_TRUE(transfer.busy); // the first block is being sent at once
    EXPECT_TRUE(allocator.hasEmptyBlock());
    uint8* second = draw(0, 3, 240, 3);
    EXPECT_NE(first, second);
    EXPECT_EQ(0, transfer.waits);
    // Both blocks are in use (one sent, one ready): the third waits until the first is freed.
    EXPECT_FALSE(allocator.hasEmptyBlock());
    Rect peeked;
    EXPECT_EQ(second, allocator.peekBlockForTransfer(peeked));
    EXPECT_EQ(Rect(0, 3, 240, 3), peeked);
    uint8* third = draw(0, 6, 240, 3);
    EXPECT_EQ(1, transfer.waits);
    EXPECT_EQ(first, third);
    uint8* fourth = draw(0, 9, 240, 2);
    EXPECT_EQ(second, fourth);
    while (transfer.busy)
    {
        transfer.complete();
    }
    EXPECT_EQ(4, transfer.signals);
    const std::vector<Rect> order = {Rect(0, 0, 240, 3), Rect(0, 3, 240, 3), Rect(0, 6, 240, 3),
                                     Rect(0, 9, 240, 2)};
    EXPECT_EQ(order, transfer.sent);
    EXPECT_EQ((std::vector<const uint8*>{first, second, first, second}), transfer.sentPixels);
    EXPECT_FALSE(allocator.hasBlockReadyForTransfer());
    EXPECT_EQ(nullptr, allocator.peekBlockForTransfer(peeked));
    EXPECT_TRUE(allocator.hasEmptyBlock());
}

TEST_F(LineBlockAllocatorTest, BlockGivenUpBeforeItWasDrawnIsHandedOutAgain)
{
    uint8* block = nullptr;
    allocator.allocateBlock(0, 0, 240, 3, block);
    uint8* again = nullptr;
    EXPECT_EQ(2, allocator.allocateBlock(0, 100, 240, 2, again));
    EXPECT_EQ(block, again);
    allocator.markBlockReadyForTransfer();
    EXPECT_EQ(1, transfer.signals);
    EXPECT_EQ(Rect(0, 100, 240, 2), transfer.sending);
}

TEST(LineBlockAllocatorDeathTest, OutOfOrderUseIsAProgrammingError)
{
    TwoBlocks allocator; // no transfer side: blocks marked ready stay ready
    Rect r;
    uint8* block = nullptr;
    EXPECT_DEATH(allocator.markBlockReadyForTransfer(),
                 literally("LineBlockAllocator: no block is being drawn"));
    EXPECT_DEATH(allocator.getBlockForTransfer(r),
                 literally("LineBlockAllocator: no block is ready for transfer"));
    EXPECT_DEATH(allocator.freeBlockAfterTransfer(),
                 literally("LineBlockAllocator: no block is being transferred"));
    EXPECT_DEATH(allocator.allocateBlock(0, 0, 721, 1, block),
                 literally("LineBlockAllocator: a line of the area is longer than a block"));
    for (int i = 0; i < 2; i++)
    {
        allocator.allocateBlock(0, 0, 240, 3, block);
        allocator.markBlockReadyForTransfer();
    }
    EXPECT_DEATH(allocator.allocateBlock(0, 6, 240, 3, block),
                 literally("LineBlockAllocator: every block is in use and no transfer side frees one"));
}
} // namespace
