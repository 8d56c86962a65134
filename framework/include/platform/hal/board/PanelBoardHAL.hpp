#ifndef HMI_PLATFORM_HAL_BOARD_PANELBOARDHAL_HPP
#define HMI_PLATFORM_HAL_BOARD_PANELBOARDHAL_HPP

#include <hmi/hal/LineBlockAllocator.hpp>
#include <platform/hal/board/BoardHAL.hpp>
#include <platform/hal/board/PanelTransfer.hpp>

namespace hmi
{
/// The HAL of a board whose display is a panel with its own memory behind a serial bus: no
/// frame buffer of the display's size in the board's RAM, only the few blocks of lines of a
/// frame-buffer allocator (the partial frame-buffer strategy). Each block is marked ready as
/// soon as it is drawn and goes to the panel through the transfer; before a frame is shown
/// (the swap) every transfer has completed.
class PanelBoardHAL : public BoardHAL
{
public:
    PanelBoardHAL(DMA_Interface& dmaInterface, LCD& display, TouchController& tc, uint16 width,
                  uint16 height);

    /// Draws in the blocks of allocator, which transfer takes to the panel whose memory, shown,
    /// holds the display's image.
    void usePanel(LineBlockAllocator& allocator, PanelTransfer& transfer, const FrameImage& shown);

    void flushFrameBuffer(const Rect& rect) override;
    void setTFTFrameBuffer(uint16* address) override;
    /// The panel's memory, once every transfer has completed.
    FrameImage displayedImage() override;

private:
    PanelTransfer* panelTransfer;
    FrameImage panelImage;
};
} // namespace hmi

#endif
