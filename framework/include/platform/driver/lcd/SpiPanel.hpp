#ifndef HMI_PLATFORM_DRIVER_LCD_SPIPANEL_HPP
#define HMI_PLATFORM_DRIVER_LCD_SPIPANEL_HPP

#include <hmi/hal/Types.hpp>

namespace hmi
{
/// The commands of a display controller with its own frame memory behind a serial bus that
/// the driver sends (the numbers of the common 240 x 320 SPI controllers): a window of columns
/// and of pages (lines), each given by its first and last value as two big-endian 16-bit
/// parameters, then a memory write whose pixels fill the window line by line from its top-left
/// corner.
namespace panel
{
const uint8 COLUMN_ADDRESS_SET = 0x2A;
const uint8 PAGE_ADDRESS_SET = 0x2B;
const uint8 MEMORY_WRITE = 0x2C;
} // namespace panel

/// What carries commands and data to the panel: its serial bus with the data/command line.
/// Parameters go as bytes; pixels as 16-bit words, each sent high byte first as a 16-bit SPI
/// frame sends it (RGB565 as the controller takes it).
class PanelBus
{
public:
    virtual ~PanelBus() {}
    virtual void command(uint8 code) = 0;
    virtual void parameters(const uint8* bytes, uint32 count) = 0;
    virtual void pixels(const uint16* words, uint32 count) = 0;
};

/// Sends rect.width x rect.height RGB565 pixels, packed line after line, into the panel's
/// memory at rect (panel coordinates): the window, the memory write, the pixels.
void sendToPanel(PanelBus& bus, const Rect& rect, const uint16* pixels);
} // namespace hmi

#endif
