// The scan-line sweep over sorted cells (see Outline.cpp for what a cell holds).
//
// Walking the cells of a row from left to right, `cover` is the running sum of the cells' covers:
// the coverage of any pixel between two cells, times 32. A pixel that has cells is covered by
// cover x 64 - area (both doubled, 1/32^2 units), because area is the doubled part of the pixel that
// lies left of its edges and so outside. 2048 is one full pixel; calculateAlpha brings it to 0..255.
// A closed outline's covers sum to zero over every row, so cover need not be reset between rows.
//
// Each cell with a non-zero area is one edge pixel; the edge pixels of a row that follow each other
// are one paintAlphas call, and the run up to the next cell is one paint call.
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
    // The edge pixels of a row that follow each other, gathered for one paintAlphas call.
    const int RUN = 32;
    uint8_t alphas[RUN];
    int runFirst = 0;
    int runLength = 0;

    const int xEnd = cellX + renderWidth; // first cell column right of the area
    int cover = 0;
    while (cell != end)
    {
        const int row = cell->y;
        const int16 widgetY = static_cast<int16>(row - cellY + offsetY);
        uint8_t* const rowStart = buffer + stride * (row - cellY);
        const auto paintEdges = [&]() __attribute__((always_inline))
        {
            painter->paintAlphas(rowStart, static_cast<int16>(xAdjust + runFirst),
                                 static_cast<int16>(runFirst + offsetX), widgetY,
                                 static_cast<int16>(runLength), alphas);
            runLength = 0;
        };
        const Cell* rowEnd = cell + 1;
        while (rowEnd != end && rowEnd->y == row)
        {
            rowEnd++;
        }

        // x: the first pixel (area-relative) not yet painted.
        int x = 0;
        if (cell->x < cellX)
        {
            // Cells left of the area only add their cover to the run that follows them.
            do
            {
                cover += cell->cover;
                cell++;
            } while (cell != rowEnd && cell->x < cellX);
        }
        else
        {
            x = cell->x - cellX;
        }

        for (;;)
        {
            if (cell == rowEnd)
            {
                if (runLength != 0)
                {
                    paintEdges();
                }
                // The run after the row's last cell goes up to the next cell, in the next row;
                // a closed outline leaves no cover there, so it is almost never painted.
                if (cell != end && cover != 0)
                {
                    paintRun(painter, rowStart, xAdjust, x, widgetY,
                             (cell->x - cellX < renderWidth ? cell->x - cellX : renderWidth) - x, cover,
                             globalAlpha);
                }
                break;
            }
            const int column = cell->x;
            if (column >= xEnd)
            {
                // Nothing more of this row is painted; its cells still carry their cover.
                if (runLength != 0)
                {
                    paintEdges();
                }
                if (cover != 0)
                {
                    paintRun(painter, rowStart, xAdjust, x, widgetY, renderWidth - x, cover, globalAlpha);
                }
                for (; cell != rowEnd; cell++)
                {
                    cover += cell->cover;
                }
                break;
            }
            // The run between the painted pixels and this cell has the coverage of the running cover.
            if (cover != 0 && column - cellX > x)
            {
                if (runLength != 0)
                {
                    paintEdges();
                }
                paintRun(painter, rowStart, xAdjust, x, widgetY, column - cellX - x, cover, globalAlpha);
            }
            // All cells of this pixel.
            int area = cell->area;
            cover += cell->cover;
            cell++;
            while (cell != rowEnd && cell->x == column)
            {
                area += cell->area;
                cover += cell->cover;
                cell++;
            }
            x = column - cellX;
            if (area != 0)
            {
                if (runLength != 0 && (runFirst + runLength != x || runLength == RUN))
                {
                    paintEdges();
                }
                if (runLength == 0)
                {
                    runFirst = x;
                }
                const int coverage = calculateAlpha((cover * COVER_TO_AREA) - area);
                alphas[runLength++] = globalAlpha == 255
                                          ? static_cast<uint8_t>(coverage)
                                          : LCD::div255(static_cast<uint16_t>(coverage * globalAlpha));
                x++;
            }
        }
    }
}

void Rasterizer::paintRun(const AbstractPainter* painter, uint8_t* rowStart, uint8_t xAdjust, int x,
                          int16 widgetY, int count, int cover, uint8_t globalAlpha) const
{
    if (count <= 0)
    {
        return;
    }
    const uint8_t alpha =
        LCD::div255(static_cast<uint16_t>(calculateAlpha(cover * COVER_TO_AREA) * globalAlpha));
    if (alpha != 0)
    {
        painter->paint(rowStart, static_cast<int16>(xAdjust + x), static_cast<int16>(x + offsetX), widgetY,
                       static_cast<int16>(count), alpha);
    }
}
} // namespace hmi
