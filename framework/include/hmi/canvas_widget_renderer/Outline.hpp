#ifndef HMI_CANVAS_WIDGET_RENDERER_OUTLINE_HPP
#define HMI_CANVAS_WIDGET_RENDERER_OUTLINE_HPP

#include <hmi/canvas_widget_renderer/Cell.hpp>
#include <hmi/hal/Types.hpp>

namespace hmi
{
/// Turns a closed polygon into sorted coverage cells, in the buffer registered with
/// CanvasWidgetRenderer. Coordinates are 1/32 pixel (the raw CWRUtil::Q5 values).
///
/// Life cycle: moveTo/lineTo while building, then closeOutlineAndSortCells() once; lineTo is
/// ignored after that and the next moveTo starts a fresh outline in the same buffer. Every outline
/// uses the single shared buffer from its first cell, so only one may be in use at a time.
class Outline
{
public:
    enum
    {
        NOT_CLOSED = 1,   ///< A segment was added since the last move or close.
        SORT_REQUIRED = 2 ///< Being built, not yet sorted.
    };

    /// Needs a registered cell buffer.
    Outline();

    /// Reports the cell usage of this outline's life to CanvasWidgetRenderer.
    virtual ~Outline();

    /// Starts an empty outline at the start of the buffer. Until the first cell is stored (see
    /// CanvasWidgetRenderer::noteBufferWritten) only the buffer's first cell is written.
    void reset();

    void moveTo(int x, int y);
    void lineTo(int x, int y);

    /// Rows outside 0..height-1 never receive cells; width is kept but not consulted.
    void setMaxRender(int width, int height)
    {
        maxRenderX = width;
        maxRenderY = height;
    }

    /// Closes the open sub-path and sorts the cells by row, then column (once).
    const Cell* closeOutlineAndSortCells();

    /// Cells completed so far; keeps counting past the buffer's capacity.
    unsigned getNumCells() const { return numCells; }

    /// True when more cells were needed than the buffer holds.
    bool wasOutlineTooComplex() const { return numCells > maxCells; }

private:
    void renderLine(int x1, int y1, int x2, int y2);
    /// renderLine for a segment with an end beyond the range the stepping holds.
    void renderLineOutsideRange(int x1, int y1, int x2, int y2);
    void renderScanline(int ey, int x1, int y1, int x2, int y2);
    void setCurCell(int x, int y);
    void setCurCellNew(int x, int y);
    void addCurCell();
    void noteMaxNumCells();

    void sortCells();
    static void qsortCells(Cell* const start, unsigned num);
    static bool lessThan(const Cell* a, const Cell* b)
    {
        return a->y < b->y || (a->y == b->y && a->x < b->x);
    }
    static void swapCells(Cell* a, Cell* b)
    {
        const Cell t = *a;
        *a = *b;
        *b = t;
    }

    unsigned maxCells;    ///< Cells that may be kept: buffer cells minus the scratch slot.
    unsigned numCells;    ///< Cells completed so far.
    Cell* outlineCells;   ///< First cell of the buffer.
    Cell* curCellPtr;     ///< The cell being accumulated.
    int curX;             ///< Pen position, 1/32 pixel.
    int curY;             ///< Pen position, 1/32 pixel.
    int closeX;           ///< Start of the current sub-path, 1/32 pixel.
    int closeY;           ///< Start of the current sub-path, 1/32 pixel.
    uint32 flags;         ///< NOT_CLOSED, SORT_REQUIRED.
    int maxRenderX;       ///< Pixels; not consulted.
    int maxRenderY;       ///< Pixels; rows at or below it get no cells.
    unsigned maxNumCells; ///< High-water mark of numCells.
};
} // namespace hmi

#endif
