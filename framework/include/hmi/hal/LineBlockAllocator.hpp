#ifndef HMI_HAL_LINEBLOCKALLOCATOR_HPP
#define HMI_HAL_LINEBLOCKALLOCATOR_HPP

#include <hmi/hal/FrameBufferAllocator.hpp>

namespace hmi
{
/// The frame-buffer allocator of a display that keeps its own memory (an SPI or parallel
/// panel): a few blocks of lines in RAM, drawn one after the other and sent to the panel in
/// the order they were drawn.
///
/// A block goes round empty -> drawn into (allocateBlock) -> ready (markBlockReadyForTransfer)
/// -> being sent (getBlockForTransfer) -> empty (freeBlockAfterTransfer), and the blocks are
/// used in turn, so at most one block is drawn into at a time and the oldest ready block is
/// sent first. A block handed out again before it was marked ready (its drawer gave it up) is
/// the same block, drawn anew. A block holds as many lines of an area as fit: more of a narrow
/// area than of one as wide as the display. Every block marked ready is announced to the transfer side
/// (BlockTransferSide::blockDrawn), and when the next block is not empty allocateBlock waits
/// (BlockTransferSide::waitForTransfer) until the transfer side has freed it.
///
/// Made for one thread of drawing and a transfer side that runs in the same thread (a
/// synchronous copy, or a DMA whose completion is handled when the drawing side waits); the
/// state is not guarded against a transfer side on another thread.
class LineBlockAllocator : public FrameBufferAllocator
{
public:
    /// The side that sends the allocator's blocks: told of each block marked ready, and asked to
    /// complete a transfer when the drawing side needs the block it holds. (On a platform that
    /// has the free functions of FrameBufferAllocator.hpp, these would forward to them.)
    class BlockTransferSide
    {
    public:
        virtual ~BlockTransferSide() {}
        virtual void blockDrawn() = 0;
        /// Returns once at least one block taken for transfer has been freed.
        virtual void waitForTransfer() = 0;
    };

    static const uint8 MAX_BLOCKS = 4;

    /// Blocks of bytesPerBlock bytes each, back to back at memory (numberOfBlocks of them,
    /// 1 to MAX_BLOCKS); pixels of bytesPerPixel bytes.
    LineBlockAllocator(uint8* memory, uint8 numberOfBlocks, uint32 bytesPerBlock, uint8 bytesPerPixel);

    uint16 allocateBlock(const uint16 x, const uint16 y, const uint16 width, const uint16 height,
                         uint8*& block) override;
    void markBlockReadyForTransfer() override;
    bool hasBlockReadyForTransfer() override;
    const uint8* getBlockForTransfer(Rect& rect) override;
    const uint8* peekBlockForTransfer(Rect& rect) override;
    bool hasEmptyBlock() override;
    void freeBlockAfterTransfer() override;

    /// The transfer side the allocator tells and waits for (none at first).
    void setTransferSide(BlockTransferSide* side) { transferSide = side; }

    uint8 getNumberOfBlocks() const { return numberOfBlocks; }
    uint32 getBytesPerBlock() const { return bytesPerBlock; }
    /// The memory of block index (0 to getNumberOfBlocks() - 1).
    uint8* getBlock(uint8 index) const { return address(index); }

private:
    enum BlockState
    {
        EMPTY,
        DRAWING,
        READY,
        SENDING
    };

    uint8* address(uint8 index) const { return memory + index * bytesPerBlock; }
    uint8 after(uint8 index) const { return static_cast<uint8>(index + 1 == numberOfBlocks ? 0 : index + 1); }

    uint8* const memory;
    BlockTransferSide* transferSide;
    const uint32 bytesPerBlock;
    const uint8 numberOfBlocks;
    const uint8 bytesPerPixel;
    uint8 state[MAX_BLOCKS];
    Rect area[MAX_BLOCKS];
    uint8 nextToDraw; ///< the block the next allocateBlock hands out
    uint8 nextToSend; ///< the oldest block drawn and not yet taken for sending
    uint8 nextToFree; ///< the oldest block taken for sending and not yet freed
    uint8 drawing;    ///< the block handed out and not yet marked ready, or none
};

/// A LineBlockAllocator with its blocks inside: BLOCKS blocks of LINES lines of WIDTH pixels
/// of BYTES_PER_PIXEL bytes, sized when the program is built. Declare it as a static object
/// and the blocks are part of the program's zeroed data, nothing is allocated at run time.
template <uint8 BLOCKS, uint16 LINES, uint16 WIDTH, uint8 BYTES_PER_PIXEL = 2>
class StaticLineBlockAllocator : public LineBlockAllocator
{
public:
    static_assert(BLOCKS >= 1 && BLOCKS <= MAX_BLOCKS, "a line-block allocator has 1 to 4 blocks");
    static_assert(LINES >= 1 && WIDTH >= 1, "a block holds at least one line of one pixel");
    static const uint32 BYTES_PER_BLOCK = static_cast<uint32>(LINES) * WIDTH * BYTES_PER_PIXEL;

    StaticLineBlockAllocator() : LineBlockAllocator(blocks, BLOCKS, BYTES_PER_BLOCK, BYTES_PER_PIXEL) {}

private:
    // Word-aligned, so that fills and copies of whole pixel pairs may use word stores.
    alignas(4) uint8 blocks[BLOCKS * BYTES_PER_BLOCK];
};
} // namespace hmi

#endif
