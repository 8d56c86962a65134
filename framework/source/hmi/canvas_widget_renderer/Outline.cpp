// Cell generation for anti-aliased polygon filling.
//
// A polygon edge is cut into pieces, one per pixel it crosses. Each piece adds to the cell of its
// pixel two numbers (units: 1/32 pixel, see below):
//   cover - the piece's signed vertical extent (positive going down the screen);
//   area  - (entry x fraction + exit x fraction) x vertical extent, i.e. twice the area between the
//           piece and the pixel's left side, signed like cover.
// After sorting the cells by row and column, a sweep from left to right (Rasterizer) keeps the
// running sum of covers: inside a run of pixels with no cell the coverage is that sum, and in a
// pixel with a cell it is the sum minus the part left of the edges (area / 2). The rule is non-zero
// winding, so a sub-path walked in the opposite direction cuts a hole.
//
// Splitting uses exact integer stepping (a DDA with remainder): a segment is first cut into rows by
// renderLine, each row piece into pixels by renderScanline; "lift" is the whole step per row (or
// column) and "rem"/"mod" carry the fraction, so the pieces add up exactly to the segment.
//
// Units: one pixel is 32 sub-pixel units; x >> 5 is the pixel and x & 31 the fraction. Rows outside
// 0..maxRenderY-1 are never stored. When the buffer is full, further cells are counted but not
// kept; the outline is then too complex and is not sorted.
//
// Range: the stepping above holds for points within 2^14 pixels of the origin (cells keep 16-bit
// positions, and 32 x dx must fit). A segment with an end beyond that box is cut where it crosses
// the box's sides and every piece is pressed onto the box: a piece beyond the left or right side
// becomes a vertical piece on that side, which keeps the cover it adds to each row, and a piece
// above or below becomes a horizontal one, which adds nothing to the rows inside. The coverage
// inside the box is the same up to the rounding of the crossing points, and the work stays
// bounded by the box instead of the segment's length.

#include <hmi/canvas_widget_renderer/Outline.hpp>
#include <hmi/canvas_widget_renderer/CanvasWidgetRenderer.hpp>
#include <hmi/hal/Assert.hpp>

#include <cstring>

// The helpers of the cell stepping run once per cell or piece: inlined even where the build
// optimises for size, whose calls would cost more than their bodies.
#define OUTLINE_INLINE inline __attribute__((always_inline))

namespace hmi
{
namespace
{
const int SUBPIXEL_SHIFT = 5;                   // log2 of the sub-pixel units per pixel
const int SUBPIXEL_SCALE = 1 << SUBPIXEL_SHIFT; // 1/32 units per pixel
const int SUBPIXEL_MASK = SUBPIXEL_SCALE - 1;   // fraction part of a 1/32 coordinate
const int16 NO_CELL = 0x7FFF;                   // a position no real cell has
const int RANGE = (1 << 14) * SUBPIXEL_SCALE;   // 1/32 units: the box the stepping holds in

OUTLINE_INLINE bool inRange(int x, int y)
{
    return x >= -RANGE && x <= RANGE && y >= -RANGE && y <= RANGE;
}

inline int clampToRange(double v)
{
    return v < -RANGE ? -RANGE : (v > RANGE ? RANGE : static_cast<int>(v));
}

// Pixel of a 1/32 coordinate (floor, also for negative values).
OUTLINE_INLINE int pixelOf(int v)
{
    return v >> SUBPIXEL_SHIFT;
}

// Sub-pixel part 0..31 of a 1/32 coordinate.
OUTLINE_INLINE int fractionOf(int v)
{
    return v & SUBPIXEL_MASK;
}

// Floor division by a positive divisor: q rounded toward minus infinity, 0 <= r < d.
OUTLINE_INLINE void floorDivide(int n, int d, int& q, int& r)
{
    q = n / d;
    r = n % d;
    if (r < 0)
    {
        q--;
        r += d;
    }
}
} // namespace

Outline::Outline()
    : maxCells(0), numCells(0), outlineCells(0), curCellPtr(0), curX(0), curY(0), closeX(0), closeY(0),
      flags(0), maxRenderX(0x7FFFFFFF), maxRenderY(0x7FFFFFFF), maxNumCells(0)
{
    reset();
    maxNumCells = 0;
}

Outline::~Outline()
{
    outlineCells = 0;
    curCellPtr = 0;
    noteMaxNumCells();
    CanvasWidgetRenderer::numCellsUsed(maxNumCells);
    CanvasWidgetRenderer::numCellsMissing(numCells > maxCells ? numCells - maxCells : 0);
}

void Outline::reset()
{
    outlineCells = static_cast<Cell*>(CanvasWidgetRenderer::getOutlineBuffer());
    maxCells = CanvasWidgetRenderer::getOutlineBufferSize() / sizeof(Cell);
    HMI_ASSERT(maxCells > 1 && "Not enough memory for CWR");
    maxCells -= 1;
    noteMaxNumCells();
    numCells = 0;
    curCellPtr = outlineCells;
    curCellPtr->set(NO_CELL, NO_CELL, 0, 0);
    flags = SORT_REQUIRED;
}

OUTLINE_INLINE void Outline::setCurCell(int x, int y)
{
    if (curCellPtr->x != x || curCellPtr->y != y)
    {
        addCurCell();
        curCellPtr->set(x, y, 0, 0);
    }
}

OUTLINE_INLINE void Outline::setCurCellNew(int x, int y)
{
    HMI_ASSERT(curCellPtr->x != x || curCellPtr->y != y);
    addCurCell();
    curCellPtr->set(x, y, 0, 0);
}

OUTLINE_INLINE void Outline::addCurCell()
{
    if ((curCellPtr->area | curCellPtr->cover) != 0 && curCellPtr->y >= 0 && curCellPtr->y < maxRenderY)
    {
        if (numCells == 0)
        {
            // Cells beyond the scratch slot are about to be written.
            CanvasWidgetRenderer::noteBufferWritten();
        }
        if (numCells < maxCells)
        {
            curCellPtr++;
        }
        numCells++;
    }
}

// numCells only grows between resets, so its high-water mark is taken when it is reset and at the
// end, not for every cell.
void Outline::noteMaxNumCells()
{
    if (numCells > maxNumCells)
    {
        maxNumCells = numCells;
    }
}

void Outline::moveTo(int x, int y)
{
    if ((flags & SORT_REQUIRED) == 0)
    {
        reset();
    }
    if (flags & NOT_CLOSED)
    {
        lineTo(closeX, closeY);
    }
    setCurCell(pixelOf(x), pixelOf(y));
    closeX = curX = x;
    closeY = curY = y;
}

void Outline::lineTo(int x, int y)
{
    if ((flags & SORT_REQUIRED) && (x != curX || y != curY))
    {
        if (inRange(curX, curY) && inRange(x, y))
        {
            renderLine(curX, curY, x, y);
        }
        else
        {
            renderLineOutsideRange(curX, curY, x, y);
        }
        curX = x;
        curY = y;
        flags |= NOT_CLOSED;
    }
}

OUTLINE_INLINE void Outline::renderScanline(int ey, int x1, int y1, int x2, int y2)
{
    int ex1 = pixelOf(x1);
    const int ex2 = pixelOf(x2);
    const int fx1 = fractionOf(x1);
    const int fx2 = fractionOf(x2);

    // A horizontal piece adds no coverage; it only moves the pen.
    if (y1 == y2)
    {
        setCurCell(ex2, ey);
        return;
    }

    // Inside one pixel: one trapezoid.
    if (ex1 == ex2)
    {
        const int dy = y2 - y1;
        curCellPtr->addCover(dy, (fx1 + fx2) * dy);
        return;
    }

    // Across pixels: the first partial pixel, whole pixels stepped with lift/rem, the last one.
    const int dyTotal = y2 - y1;
    int dx = x2 - x1;
    int p;
    int first;
    int incr;
    if (dx >= 0)
    {
        p = (SUBPIXEL_SCALE - fx1) * dyTotal;
        first = SUBPIXEL_SCALE;
        incr = 1;
    }
    else
    {
        p = fx1 * dyTotal;
        first = 0;
        incr = -1;
        dx = -dx;
    }

    int delta;
    int mod;
    floorDivide(p, dx, delta, mod);
    curCellPtr->addCover(delta, (fx1 + first) * delta);

    ex1 += incr;
    setCurCellNew(ex1, ey);
    y1 += delta;

    if (ex1 != ex2)
    {
        int lift;
        int rem;
        floorDivide(SUBPIXEL_SCALE * dyTotal, dx, lift, rem);
        mod -= dx;
        while (ex1 != ex2)
        {
            delta = lift;
            mod += rem;
            if (mod >= 0)
            {
                mod -= dx;
                delta++;
            }
            curCellPtr->addCover(delta, SUBPIXEL_SCALE * delta);
            y1 += delta;
            ex1 += incr;
            setCurCellNew(ex1, ey);
        }
    }
    delta = y2 - y1;
    curCellPtr->addCover(delta, (fx2 + SUBPIXEL_SCALE - first) * delta);
}

void Outline::renderLine(int x1, int y1, int x2, int y2)
{
    int ey1 = pixelOf(y1);
    int ey2 = pixelOf(y2);
    const int fy1 = fractionOf(y1);
    const int fy2 = fractionOf(y2);

    if (ey1 == ey2)
    {
        renderScanline(ey1, x1, fy1, x2, fy2);
        return;
    }

    const int dx = x2 - x1;
    int dy = y2 - y1;
    int p;
    int first;
    int incr;
    if (dy < 0)
    {
        // Upward; rows above row 0 are never stored, so the walk stops just above it.
        if (ey1 < 0)
        {
            return;
        }
        if (ey2 < 0)
        {
            ey2 = -1;
        }
        dy = -dy;
        p = fy1 * dx;
        first = 0;
        incr = -1;
    }
    else
    {
        // Downward; likewise it stops just below the last rendered row.
        if (ey1 > maxRenderY)
        {
            return;
        }
        if (ey2 > maxRenderY)
        {
            ey2 = maxRenderY + 1;
        }
        p = (SUBPIXEL_SCALE - fy1) * dx;
        first = SUBPIXEL_SCALE;
        incr = 1;
    }

    int delta;
    int mod;
    floorDivide(p, dy, delta, mod);
    int xFrom = x1 + delta;
    renderScanline(ey1, x1, fy1, xFrom, first);

    ey1 += incr;
    setCurCell(pixelOf(xFrom), ey1);

    if (ey1 != ey2)
    {
        int lift;
        int rem;
        floorDivide(SUBPIXEL_SCALE * dx, dy, lift, rem);
        mod -= dy;
        while (ey1 != ey2)
        {
            delta = lift;
            mod += rem;
            if (mod >= 0)
            {
                mod -= dy;
                delta++;
            }
            const int xTo = xFrom + delta;
            if (ey1 >= 0 && ey1 < maxRenderY)
            {
                renderScanline(ey1, xFrom, SUBPIXEL_SCALE - first, xTo, first);
            }
            xFrom = xTo;
            ey1 += incr;
            setCurCellNew(pixelOf(xFrom), ey1);
        }
    }
    renderScanline(ey1, xFrom, SUBPIXEL_SCALE - first, x2, fy2);
}

void Outline::renderLineOutsideRange(int x1, int y1, int x2, int y2)
{
    // Where the segment crosses the box's four sides, as fractions of its length, in order.
    const double dx = static_cast<double>(x2) - x1;
    const double dy = static_cast<double>(y2) - y1;
    double cuts[6] = {0.0};
    int numCuts = 1;
    const double sides[2] = {-static_cast<double>(RANGE), static_cast<double>(RANGE)};
    for (double side : sides)
    {
        if (dx != 0.0)
        {
            cuts[numCuts++] = (side - x1) / dx;
        }
        if (dy != 0.0)
        {
            cuts[numCuts++] = (side - y1) / dy;
        }
    }
    for (int i = 1; i < numCuts; i++)
    {
        for (int j = i; j > 0 && cuts[j] < cuts[j - 1]; j--)
        {
            const double t = cuts[j];
            cuts[j] = cuts[j - 1];
            cuts[j - 1] = t;
        }
    }
    cuts[numCuts++] = 1.0;

    int fromX = clampToRange(x1);
    int fromY = clampToRange(y1);
    for (int i = 0; i < numCuts; i++)
    {
        if (cuts[i] <= 0.0 || cuts[i] > 1.0)
        {
            continue;
        }
        const int toX = cuts[i] == 1.0 ? clampToRange(x2) : clampToRange(x1 + dx * cuts[i]);
        const int toY = cuts[i] == 1.0 ? clampToRange(y2) : clampToRange(y1 + dy * cuts[i]);
        if (toX != fromX || toY != fromY)
        {
            // The pen may have been left beyond the box: continue from the piece's own cell.
            setCurCell(pixelOf(fromX), pixelOf(fromY));
            renderLine(fromX, fromY, toX, toY);
            fromX = toX;
            fromY = toY;
        }
    }
}

const Cell* Outline::closeOutlineAndSortCells()
{
    if (flags & NOT_CLOSED)
    {
        lineTo(closeX, closeY);
        flags &= ~static_cast<uint32>(NOT_CLOSED);
    }
    if (flags & SORT_REQUIRED)
    {
        addCurCell();
        if (numCells != 0 && !wasOutlineTooComplex())
        {
            sortCells();
        }
        flags &= ~static_cast<uint32>(SORT_REQUIRED);
    }
    return outlineCells;
}

// A strip has few rows and columns, so when the free part of the buffer holds a copy of the cells
// and a 16-bit counter per row and per column, the cells are sorted by two counting passes: by
// column into the copy, then by row back into place. Both passes keep the order of equal keys, so
// each row ends up in column order; cells of one pixel keep the order they were made in, which
// the sweep does not care about. Otherwise, and for tall or wide areas, quicksort sorts in place.
// The counters live in the buffer too, so the sort needs no stack of its own beyond quicksort's.
void Outline::sortCells()
{
    const unsigned MAX_ROWS = 256;
    const unsigned MAX_COLUMNS = 1024;
    const unsigned rows = static_cast<unsigned>(maxRenderY);
    if (maxRenderY <= 0 || rows > MAX_ROWS || numCells > 0xFFFF)
    {
        qsortCells(outlineCells, numCells);
        return;
    }
    // Past the cells: the cell being accumulated, the copy, then the counters (16 bits each, as
    // many cells as they take): one per row, then one per column.
    Cell* const copy = outlineCells + numCells + 1;
    uint16* const rowStart = reinterpret_cast<uint16*>(copy + numCells);
    if (2 * numCells + (rows + 3) / 4 > maxCells)
    {
        qsortCells(outlineCells, numCells);
        return;
    }
    for (unsigned r = 0; r < rows; r++)
    {
        rowStart[r] = 0;
    }
    int minX = outlineCells[0].x;
    int maxX = minX;
    for (unsigned i = 0; i < numCells; i++)
    {
        // Stored cells lie in rows 0..maxRenderY-1, unless the rows were changed on the way.
        const Cell& c = outlineCells[i];
        if (static_cast<unsigned>(c.y) >= rows)
        {
            qsortCells(outlineCells, numCells);
            return;
        }
        rowStart[c.y]++;
        minX = c.x < minX ? c.x : minX;
        maxX = c.x > maxX ? c.x : maxX;
    }
    const unsigned columns = static_cast<unsigned>(maxX - minX + 1);
    if (columns > MAX_COLUMNS || 2 * numCells + (rows + columns + 3) / 4 > maxCells)
    {
        qsortCells(outlineCells, numCells);
        return;
    }
    uint16* const columnStart = rowStart + rows;
    for (unsigned k = 0; k < columns; k++)
    {
        columnStart[k] = 0;
    }
    for (unsigned i = 0; i < numCells; i++)
    {
        columnStart[outlineCells[i].x - minX]++;
    }
    // Counts to the first position of each key.
    const auto startsFromCounts = [](uint16* start, unsigned keys)
    {
        uint16 position = 0;
        for (unsigned k = 0; k < keys; k++)
        {
            const uint16 count = start[k];
            start[k] = position;
            position = static_cast<uint16>(position + count);
        }
    };
    startsFromCounts(columnStart, columns);
    startsFromCounts(rowStart, rows);
    for (unsigned i = 0; i < numCells; i++)
    {
        copy[columnStart[outlineCells[i].x - minX]++] = outlineCells[i];
    }
    for (unsigned i = 0; i < numCells; i++)
    {
        outlineCells[rowStart[copy[i].y]++] = copy[i];
    }
}

// Quicksort with median-of-three pivots and an explicit stack; ranges of up to 9 cells are
// finished by insertion sort. The larger part of each partition is deferred and the smaller one
// sorted first, so 40 stacked ranges suffice for any count that fits in 32 bits.
void Outline::qsortCells(Cell* const start, unsigned num)
{
    const int STACK_RANGES = 40;
    const int INSERTION_SORT_LIMIT = 9;
    Cell* stack[STACK_RANGES * 2];
    Cell** top = stack;
    Cell* base = start;
    Cell* limit = start + num;

    for (;;)
    {
        const int len = static_cast<int>(limit - base);
        if (len > INSERTION_SORT_LIMIT)
        {
            swapCells(base + len / 2, base);
            Cell* i = base + 1;
            Cell* j = limit - 1;
            // Median of three: afterwards *i <= *base <= *j, which also stops both scans.
            if (lessThan(j, i))
            {
                swapCells(i, j);
            }
            if (lessThan(base, i))
            {
                swapCells(base, i);
            }
            if (lessThan(j, base))
            {
                swapCells(base, j);
            }
            for (;;)
            {
                do
                {
                    i++;
                } while (lessThan(i, base));
                do
                {
                    j--;
                } while (lessThan(base, j));
                if (i > j)
                {
                    break;
                }
                swapCells(i, j);
            }
            swapCells(base, j);

            if (j - base > limit - i)
            {
                top[0] = base;
                top[1] = j;
                base = i;
            }
            else
            {
                top[0] = i;
                top[1] = limit;
                limit = j;
            }
            top += 2;
        }
        else
        {
            for (Cell* i = base + 1; i < limit; i++)
            {
                for (Cell* j = i; j > base && lessThan(j, j - 1); j--)
                {
                    swapCells(j, j - 1);
                }
            }
            if (top == stack)
            {
                break;
            }
            top -= 2;
            base = top[0];
            limit = top[1];
        }
    }
}
} // namespace hmi
