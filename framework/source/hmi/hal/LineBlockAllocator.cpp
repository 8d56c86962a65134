#include <hmi/hal/Assert.hpp>
#include <hmi/hal/LineBlockAllocator.hpp>

namespace hmi
{
namespace
{
const uint8 NONE = 0xFF;
}

LineBlockAllocator::LineBlockAllocator(uint8* blockMemory, uint8 blocks, uint32 blockBytes, uint8 pixelBytes)
    : memory(blockMemory), transferSide(nullptr), bytesPerBlock(blockBytes), numberOfBlocks(blocks),
      bytesPerPixel(pixelBytes), state(), area(), nextToDraw(0), nextToSend(0), nextToFree(0), drawing(NONE)
{
    HMI_ASSERT(blocks >= 1 && blocks <= MAX_BLOCKS && "LineBlockAllocator has 1 to 4 blocks");
}

uint16 LineBlockAllocator::allocateBlock(const uint16 x, const uint16 y, const uint16 width,
                                         const uint16 height, uint8*& block)
{
    HMI_ASSERT(width > 0 && "LineBlockAllocator: an area without pixels");
    const uint32 fit = bytesPerBlock / (static_cast<uint32>(width) * bytesPerPixel);
    HMI_ASSERT(fit > 0 && "LineBlockAllocator: a line of the area is longer than a block");
    // A block handed out and never marked ready was given up by its drawer: it is drawn anew.
    if (drawing == NONE)
    {
        while (state[nextToDraw] != EMPTY)
        {
            HMI_ASSERT(transferSide &&
                       "LineBlockAllocator: every block is in use and no transfer side frees one");
            transferSide->waitForTransfer();
        }
        drawing = nextToDraw;
        nextToDraw = after(nextToDraw);
        state[drawing] = DRAWING;
    }
    const uint16 lines = static_cast<uint16>(fit < height ? fit : height);
    area[drawing] = Rect(static_cast<int16>(x), static_cast<int16>(y), static_cast<int16>(width),
                         static_cast<int16>(lines));
    block = address(drawing);
    return lines;
}

void LineBlockAllocator::markBlockReadyForTransfer()
{
    HMI_ASSERT(drawing != NONE && "LineBlockAllocator: no block is being drawn");
    state[drawing] = READY;
    drawing = NONE;
    if (transferSide)
    {
        transferSide->blockDrawn();
    }
}

bool LineBlockAllocator::hasBlockReadyForTransfer()
{
    return state[nextToSend] == READY;
}

const uint8* LineBlockAllocator::getBlockForTransfer(Rect& rect)
{
    HMI_ASSERT(state[nextToSend] == READY && "LineBlockAllocator: no block is ready for transfer");
    const uint8 index = nextToSend;
    state[index] = SENDING;
    nextToSend = after(index);
    rect = area[index];
    return address(index);
}

const uint8* LineBlockAllocator::peekBlockForTransfer(Rect& rect)
{
    if (state[nextToSend] != READY)
    {
        return nullptr;
    }
    rect = area[nextToSend];
    return address(nextToSend);
}

bool LineBlockAllocator::hasEmptyBlock()
{
    return state[nextToDraw] == EMPTY;
}

void LineBlockAllocator::freeBlockAfterTransfer()
{
    HMI_ASSERT(state[nextToFree] == SENDING && "LineBlockAllocator: no block is being transferred");
    state[nextToFree] = EMPTY;
    nextToFree = after(nextToFree);
}
} // namespace hmi
