// The scan-line sweep over sorted cells (see Outline.cpp for what a cell holds).
//
// Walking the cells of a row from left to right, `cover` is the running sum of the cells' covers:
// the coverage of any pixel between two cells, times 32. A pixel that has cells is covered by
// cover x 64 - area (both doubled, 1/32^2 units), because area is the doubled part of the pixel that
// lies left of its edges and so outside. 2048 is one full pixel; calculateAlpha brings it to 0..255.
// A closed outline's covers sum to zero over every row, so cover need not be reset between rows.
//
// Each cell with a non-zero area paints one pixel; the run up to the next cell is one painter call.
// Pixels outside 0..renderWidth-1 are cut off at both ends: cells beyond them only add their cover.

#include <hmi/canvas_widget_renderer/Rasterizer.hpp>
#include <hmi/widgets/canvas/AbstractPainter.hpp>
#include <hmi/lcd/LCD.hpp>

#include <algorithm>

namespace hmi
{
namespace
{
const int COVER_TO_AREA = 64; // cover (1/32 pixel) to doubled area (1/32^2 pixel): x 32 x 2
}

bool Rasterizer::render(const AbstractPainter* const painter, uint8_t* buffer, int16 stride, uint8_t xAdjust,
                        uint8_t globalAlpha)
{
    unsigned numCells = 0;
    const Cell* cells = sortedCells(numCells);
    if (numCells == 0)
    {
        return true;
    }
    if (cells == 0)
    {
        return false;
    }
    sweep(cells, cells + numCells, 0, 0, painter, buffer, stride, xAdjust, globalAlpha);
    return true;
}

const Cell* Rasterizer::sortedCells(unsigned& numCells)
{
    const Cell* cells = outline.closeOutlineAndSortCells();
    numCells = outline.getNumCells();
    return outline.wasOutlineTooComplex() ? 0 : cells;
}

void Rasterizer::renderCells(const Cell* cells, unsigned numCells, int cellX, int cellY,
                             const AbstractPainter* const painter, uint8_t* buffer, int16 stride,
                             uint8_t xAdjust, uint8_t globalAlpha) const
{
    const auto rowBefore = [](const Cell& c, int row) { return c.y < row; };
    const Cell* first = std::lower_bound(cells, cells + numCells, cellY, rowBefore);
    const Cell* end = std::lower_bound(first, cells + numCells, cellY + renderHeight, rowBefore);
    if (first != end)
    {
        sweep(first, end, cellX, cellY, painter, buffer, stride, xAdjust, globalAlpha);
    }
}

void Rasterizer::sweep(const Cell* cell, const Cell* const end, int cellX, int cellY,
                       const AbstractPainter* const painter, uint8_t* buffer, int16 stride, uint8_t xAdjust,
                       uint8_t globalAlpha) const
{
    int cover = 0;
    int row = cell->y;
    int16 widgetY = static_cast<int16>(row - cellY + offsetY);
    uint8_t* rowStart = buffer + stride * (row - cellY);

    for (;;)
    {
        if (cell->y != row)
        {
            row = cell->y;
            widgetY = static_cast<int16>(row - cellY + offsetY);
            rowStart = buffer + stride * (row - cellY);
        }

        int x = cell->x - cellX;
        if (x < 0)
        {
            // Cells left of the area only add their cover to the run that follows them.
            do
            {
                cover += cell->cover;
                cell++;
            } while (cell != end && cell->y == row && cell->x < cellX);
            x = 0;
        }
        else if (x >= renderWidth)
        {
            // Nothing more of this row is painted; its cells still carry their cover.
            do
            {
                cover += cell->cover;
                cell++;
            } while (cell != end && cell->y == row);
            if (cell == end)
            {
                return;
            }
            continue;
        }
        else
        {
            // All cells of this pixel.
            const int column = cell->x;
            int area = cell->area;
            cover += cell->cover;
            cell++;
            while (cell != end && cell->x == column && cell->y == row)
            {
                area += cell->area;
                cover += cell->cover;
                cell++;
            }
            if (area != 0)
            {
                const uint8_t alpha = LCD::div255(
                    static_cast<uint16_t>(calculateAlpha((cover * COVER_TO_AREA) - area) * globalAlpha));
                if (alpha != 0)
                {
                    painter->paint(rowStart, static_cast<int16>(xAdjust + x), static_cast<int16>(x + offsetX),
                                   widgetY, 1, alpha);
                }
                x++;
            }
        }

        if (cell == end)
        {
            return;
        }

        // The run between this pixel and the next cell has the coverage of the running cover.
        int count = cell->x - cellX - x;
        if (x + count > renderWidth)
        {
            count = renderWidth - x;
        }
        if (count > 0)
        {
            const uint8_t alpha =
                LCD::div255(static_cast<uint16_t>(calculateAlpha(cover * COVER_TO_AREA) * globalAlpha));
            if (alpha != 0)
            {
                painter->paint(rowStart, static_cast<int16>(xAdjust + x), static_cast<int16>(x + offsetX),
                               widgetY, static_cast<int16>(count), alpha);
            }
        }
    }
}
} // namespace hmi
