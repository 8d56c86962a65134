#include <platform/hal/board/PanelBoardHAL.hpp>

#include <hmi/hal/Assert.hpp>

namespace hmi
{
PanelBoardHAL::PanelBoardHAL(DMA_Interface& dmaInterface, LCD& display, TouchController& tc, uint16 width,
                             uint16 height)
    : BoardHAL(dmaInterface, display, tc, width, height), panelTransfer(0), panelImage()
{
}

void PanelBoardHAL::usePanel(LineBlockAllocator& allocator, PanelTransfer& transfer, const FrameImage& shown)
{
    setFrameRefreshStrategy(REFRESH_STRATEGY_PARTIAL_FRAMEBUFFER);
    setFrameBufferAllocator(&allocator);
    // One buffer, no animation storage: every drawing is placed in a block before it starts.
    setFrameBufferStartAddresses(allocator.getBlock(0), 0, 0);
    panelTransfer = &transfer;
    panelImage = shown;
}

void PanelBoardHAL::flushFrameBuffer(const Rect& rect)
{
    HMI_ASSERT(panelTransfer && "PanelBoardHAL: usePanel was not called");
    getFrameBufferAllocator()->markBlockReadyForTransfer();
    BoardHAL::flushFrameBuffer(rect);
}

void PanelBoardHAL::setTFTFrameBuffer(uint16*)
{
    // The panel shows its own memory: the frame is out once its blocks are.
    panelTransfer->finish();
}

FrameImage PanelBoardHAL::displayedImage()
{
    panelTransfer->finish();
    return panelImage;
}
} // namespace hmi
