#include <platform/hal/board/PanelTransfer.hpp>

#include <hmi/hal/Assert.hpp>

namespace hmi
{
PanelTransfer::PanelTransfer(LineBlockAllocator& blocks, PanelBus& panelBus)
    : allocator(blocks), bus(panelBus), busy(false), area(), pixels(0)
{
    blocks.setTransferSide(this);
}

void PanelTransfer::startNext()
{
    if (!busy && allocator.hasBlockReadyForTransfer())
    {
        // The block's lines are packed: area.width pixels each.
        pixels = reinterpret_cast<const uint16*>(allocator.getBlockForTransfer(area));
        busy = true;
    }
}

void PanelTransfer::blockDrawn()
{
    startNext();
}

void PanelTransfer::waitForTransfer()
{
    HMI_ASSERT(busy && "PanelTransfer: waiting for a transfer that was never started");
    sendToPanel(bus, area, pixels);
    busy = false;
    allocator.freeBlockAfterTransfer();
    startNext();
}

void PanelTransfer::finish()
{
    while (busy)
    {
        waitForTransfer();
    }
}
} // namespace hmi
