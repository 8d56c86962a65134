/*
 * Plays the panel's side of the bus in memory, so what is sent can be read back as an image. A
 * command selects how the following bytes or pixels are taken; range parameters move the window
 * and pixel words fill it line by line from its top left corner. The window persists between
 * writes, and the write position carries over from one pixels call to the next until another
 * memory write command.
 */
#include <platform/driver/lcd/SpiPanelModel.hpp>

#include <cstring>

namespace hmi
{
namespace
{
const uint8 NO_COMMAND = 0;

uint16 bigEndian16(const uint8* p)
{
    return static_cast<uint16>((p[0] << 8) | p[1]);
}
} // namespace

SpiPanelModel::SpiPanelModel(uint16* memory, uint16 width, uint16 height)
    : frame(memory), columns(width), pages(height), current(NO_COMMAND), received(0), window(),
      firstColumn(0), lastColumn(static_cast<uint16>(width - 1)), firstPage(0),
      lastPage(static_cast<uint16>(height - 1)), column(0), page(0)
{
    std::memset(memory, 0, static_cast<uint32>(width) * height * sizeof(uint16));
}

void SpiPanelModel::command(uint8 code)
{
    current = code;
    received = 0;
    if (code == panel::MEMORY_WRITE)
    {
        column = firstColumn;
        page = firstPage;
    }
}

// The four range bytes may arrive over several calls; the window changes only when the last of
// them is in.
void SpiPanelModel::parameters(const uint8* bytes, uint32 count)
{
    if (current != panel::COLUMN_ADDRESS_SET && current != panel::PAGE_ADDRESS_SET)
    {
        return;
    }
    for (uint32 i = 0; i < count && received < sizeof(window); i++)
    {
        window[received++] = bytes[i];
    }
    if (received < sizeof(window))
    {
        return;
    }
    uint16 first = bigEndian16(window);
    uint16 last = bigEndian16(window + 2);
    // A reversed range shrinks to the single position first, which keeps the line length in pixels
    // at least one.
    last = last < first ? first : last;
    (current == panel::COLUMN_ADDRESS_SET ? firstColumn : firstPage) = first;
    (current == panel::COLUMN_ADDRESS_SET ? lastColumn : lastPage) = last;
    // Further bytes are ignored until the next command.
    current = NO_COMMAND;
}

void SpiPanelModel::pixels(const uint16* words, uint32 count)
{
    if (current != panel::MEMORY_WRITE)
    {
        return;
    }
    while (count > 0)
    {
        // The rest of the window's current line at once; what lies outside the memory is lost.
        const uint32 lineLeft = static_cast<uint32>(lastColumn - column + 1);
        const uint32 run = count < lineLeft ? count : lineLeft;
        if (page < pages && column < columns)
        {
            // Only the part inside the memory is copied, but words and column still advance by the
            // full run: with 320 columns, a run of 40 from column 300 copies 20 pixels and skips
            // 20.
            const uint32 inside = column + run > columns ? columns - column : run;
            std::memcpy(frame + static_cast<uint32>(page) * columns + column, words, inside * sizeof(uint16));
        }
        words += run;
        count -= run;
        column = static_cast<uint16>(column + run);
        if (column > lastColumn)
        {
            column = firstColumn;
            // After the last page the write wraps to the top of the window.
            page = page == lastPage ? firstPage : static_cast<uint16>(page + 1);
        }
    }
}
} // namespace hmi
