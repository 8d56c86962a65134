/*
 * Sets a rectangular window on a panel by column and page ranges, then streams its pixels after
 * the memory write command. The ranges go first because the write fills the window they set; an
 * empty rectangle sends nothing.
 */
#include <platform/driver/lcd/SpiPanel.hpp>

namespace hmi
{
namespace
{
// The last position is inclusive and both go high byte first: first 16 with count 304 gives last
// 319, sent as 0, 16, 1, 63.
void sendRange(PanelBus& bus, uint8 code, int32 first, int32 count)
{
    const uint32 last = static_cast<uint32>(first + count - 1);
    const uint8 range[4] = {static_cast<uint8>(first >> 8), static_cast<uint8>(first),
                            static_cast<uint8>(last >> 8), static_cast<uint8>(last)};
    bus.command(code);
    bus.parameters(range, sizeof(range));
}
} // namespace

void sendToPanel(PanelBus& bus, const Rect& rect, const uint16* pixels)
{
    if (rect.isEmpty())
    {
        return;
    }
    sendRange(bus, panel::COLUMN_ADDRESS_SET, rect.x, rect.width);
    sendRange(bus, panel::PAGE_ADDRESS_SET, rect.y, rect.height);
    bus.command(panel::MEMORY_WRITE);
    bus.pixels(pixels, static_cast<uint32>(rect.width) * static_cast<uint32>(rect.height));
}
} // namespace hmi
