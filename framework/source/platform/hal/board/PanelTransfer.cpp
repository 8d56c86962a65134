#include <platform/hal/board/PanelTransfer.hpp>

#include <hmi/hal/Assert.hpp>

namespace hmi
{
namespace
{
PanelTransfer* current = 0;
}

PanelTransfer::PanelTransfer(FrameBufferAllocator& blocks, PanelBus& panelBus)
    : allocator(blocks), bus(panelBus), busy(false), area(), pixels(0), blocksSent(0)
{
}

void PanelTransfer::makeCurrent()
{
    current = this;
}

void PanelTransfer::startNext()
{
    if (!busy && allocator.hasBlockReadyForTransfer())
    {
        // The block's lines are packed: rect.width pixels each.
        pixels = reinterpret_cast<const uint16*>(allocator.getBlockForTransfer(area));
        busy = true;
    }
}

void PanelTransfer::blockDrawn()
{
    startNext();
}

void PanelTransfer::completeOne()
{
    if (!busy)
    {
        return;
    }
    sendToPanel(bus, area, pixels);
    blocksSent++;
    busy = false;
    allocator.freeBlockAfterTransfer();
    startNext();
}

void PanelTransfer::finish()
{
    while (busy)
    {
        completeOne();
    }
}

void FrameBufferAllocatorSignalBlockDrawn()
{
    HMI_ASSERT(current && "PanelTransfer: a block was drawn but no transfer takes it");
    current->blockDrawn();
}

void FrameBufferAllocatorWaitOnTransfer()
{
    HMI_ASSERT(current && current->isBusy() && "PanelTransfer: waiting for a transfer that never completes");
    current->completeOne();
}
} // namespace hmi
