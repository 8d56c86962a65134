#ifndef HMI_HAL_FRAMEBUFFERALLOCATOR_HPP
#define HMI_HAL_FRAMEBUFFERALLOCATOR_HPP

#include <hmi/hal/Types.hpp>

namespace hmi
{
/// Hands out blocks of a partial frame buffer to the drawing side and finished blocks to the
/// transfer side. The application supplies one when it selects the partial strategy.
class FrameBufferAllocator
{
public:
    virtual ~FrameBufferAllocator() {}
    /// Reserves a block for the area starting at (x, y); returns the number of lines it covers
    /// and stores the block's first pixel in block.
    virtual uint16 allocateBlock(const uint16 x, const uint16 y, const uint16 width, const uint16 height,
                                 uint8*& block) = 0;
    virtual void markBlockReadyForTransfer() = 0;
    virtual bool hasBlockReadyForTransfer() = 0;
    virtual const uint8* getBlockForTransfer(Rect& rect) = 0;
    virtual const uint8* peekBlockForTransfer(Rect& rect) = 0;
    virtual bool hasEmptyBlock() = 0;
    virtual void freeBlockAfterTransfer() = 0;
};

/// Called by an allocator on the drawing side: waits until the transfer side has copied a block.
void FrameBufferAllocatorWaitOnTransfer();
/// Called by an allocator when a block has been drawn and may be transferred.
void FrameBufferAllocatorSignalBlockDrawn();
} // namespace hmi

#endif
