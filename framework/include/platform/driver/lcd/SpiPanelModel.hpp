#ifndef HMI_PLATFORM_DRIVER_LCD_SPIPANELMODEL_HPP
#define HMI_PLATFORM_DRIVER_LCD_SPIPANELMODEL_HPP

#include <platform/driver/lcd/SpiPanel.hpp>

namespace hmi
{
/// A model of the display controller of an SPI panel as its bus reaches it: it decodes the
/// commands of panel:: and keeps the pixels in its own memory of width x height RGB565 pixels,
/// line after line, the way the panel's frame memory holds what it shows. The memory write
/// fills the window line by line and starts again at its top-left corner after its last
/// pixel; pixels of the window outside the memory are lost, and so are pixels sent when no
/// memory write is under way (any other command ends one). A window whose last column or
/// page lies before its first is one column or page wide. Commands it does not know are
/// ignored.
class SpiPanelModel : public PanelBus
{
public:
    /// memory: width x height pixels, cleared to black here.
    SpiPanelModel(uint16* memory, uint16 width, uint16 height);

    void command(uint8 code) override;
    void parameters(const uint8* bytes, uint32 count) override;
    void pixels(const uint16* words, uint32 count) override;

    /// What the panel shows: its memory.
    const uint16* memory() const { return frame; }
    uint16 width() const { return columns; }

private:
    uint16* const frame;
    const uint16 columns;
    const uint16 pages;
    uint8 current;   ///< the command whose parameters or pixels come next
    uint8 received;  ///< parameter bytes received for it
    uint8 window[4]; ///< the parameters of the window command being received
    uint16 firstColumn, lastColumn, firstPage, lastPage;
    uint16 column, page; ///< where the next pixel of the memory write goes
};
} // namespace hmi

#endif
