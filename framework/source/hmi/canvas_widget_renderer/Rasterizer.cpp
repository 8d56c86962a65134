// The scan-line sweep over sorted cells (see Outline.cpp for what a cell holds).
//
// Walking the cells of a row from left to right, `cover` is the running sum of the cells' covers:
// the coverage of any pixel between two cells, times 32. A pixel that has cells is covered by
// cover x 64 - area (both doubled, 1/32^2 units), because area is the doubled part of the pixel that
// lies left of its edges and so outside. 2048 is one full pixel; calculateAlpha brings it to 0..255.
// A closed outline's covers sum to zero over every row, so cover need not be reset between rows.
//
// Each cell with a non-zero area paints one pixel; the run up to the next cell is one painter call.
// Pixels outside 0..renderWidth-1 are cut off at both ends.

#include <hmi/canvas_widget_renderer/Rasterizer.hpp>
#include <hmi/widgets/canvas/AbstractPainter.hpp>
#include <hmi/lcd/LCD.hpp>

namespace hmi
{
namespace
{
const int COVER_TO_AREA = 64; // cover (1/32 pixel) to doubled area (1/32^2 pixel): x 32 x 2
}

bool Rasterizer::render(const AbstractPainter* const painter, uint8_t* buffer, int16 stride, uint8_t xAdjust,
                        uint8_t globalAlpha)
{
    const Cell* cell = outline.closeOutlineAndSortCells();
    unsigned remaining = outline.getNumCells();
    if (remaining == 0)
    {
        return true;
    }
    if (outline.wasOutlineTooComplex())
    {
        return false;
    }

    int cover = 0;
    int row = cell->y;
    int16 widgetY = static_cast<int16>(row + offsetY);
    uint8_t* rowStart = buffer + stride * row;

    for (;;)
    {
        int x = cell->x;
        if (cell->y != row)
        {
            row = cell->y;
            widgetY = static_cast<int16>(row + offsetY);
            rowStart = buffer + stride * row;
        }

        // All cells of this pixel.
        int area = cell->area;
        cover += cell->cover;
        cell++;
        remaining--;
        while (remaining > 0 && cell->x == x && cell->y == row)
        {
            area += cell->area;
            cover += cell->cover;
            cell++;
            remaining--;
        }

        if (area != 0)
        {
            if (x >= 0 && x < renderWidth)
            {
                const uint8_t alpha = LCD::div255(
                    static_cast<uint16_t>(calculateAlpha((cover * COVER_TO_AREA) - area) * globalAlpha));
                if (alpha != 0)
                {
                    painter->paint(rowStart, static_cast<int16>(xAdjust + x), static_cast<int16>(x + offsetX),
                                   widgetY, 1, alpha);
                }
            }
            x++;
        }

        if (remaining == 0)
        {
            return true;
        }

        // The run between this pixel and the next cell has the coverage of the running cover.
        int count = cell->x - x;
        if (count > 0)
        {
            if (x < 0)
            {
                count += x;
                x = 0;
            }
            if (count > 0)
            {
                if (x + count >= renderWidth)
                {
                    count = renderWidth - x;
                }
                if (count > 0)
                {
                    const uint8_t alpha = LCD::div255(
                        static_cast<uint16_t>(calculateAlpha(cover * COVER_TO_AREA) * globalAlpha));
                    if (alpha != 0)
                    {
                        painter->paint(rowStart, static_cast<int16>(xAdjust + x),
                                       static_cast<int16>(x + offsetX), widgetY, static_cast<int16>(count),
                                       alpha);
                    }
                }
            }
        }
    }
}
} // namespace hmi
