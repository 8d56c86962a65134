#ifndef HMI_PLATFORM_HAL_BOARD_PANELTRANSFER_HPP
#define HMI_PLATFORM_HAL_BOARD_PANELTRANSFER_HPP

#include <hmi/hal/LineBlockAllocator.hpp>
#include <platform/driver/lcd/SpiPanel.hpp>

namespace hmi
{
/// Takes the finished blocks of a line-block allocator to a panel, the way a DMA feeding the
/// panel's bus would: a block marked ready starts out when the bus is idle, and its transfer
/// completes (its pixels are in the panel, its block is free for drawing again) when the
/// drawing side has to wait for it, at the latest when the frame is to be shown. The next
/// ready block then starts. So the drawing of one block goes on while the one before it is
/// under way, and nothing runs on another thread: on a board whose DMA interrupts when it is
/// done, the completion is that interrupt's work.
class PanelTransfer : public LineBlockAllocator::BlockTransferSide
{
public:
    /// Becomes the transfer side of blocks.
    PanelTransfer(LineBlockAllocator& blocks, PanelBus& panelBus);

    /// A block was marked ready: starts it when nothing is under way.
    void blockDrawn() override;
    /// Completes the transfer under way, then starts the next ready block.
    void waitForTransfer() override;
    /// Completes every transfer: the panel then shows all that was drawn.
    void finish();
    bool isBusy() const { return busy; }

private:
    void startNext();

    LineBlockAllocator& allocator;
    PanelBus& bus;
    bool busy;
    Rect area;
    const uint16* pixels;
};
} // namespace hmi

#endif
