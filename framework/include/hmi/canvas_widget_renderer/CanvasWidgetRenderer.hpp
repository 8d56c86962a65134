#ifndef HMI_CANVAS_WIDGET_RENDERER_CANVASWIDGETRENDERER_HPP
#define HMI_CANVAS_WIDGET_RENDERER_CANVASWIDGETRENDERER_HPP

#include <hmi/canvas_widget_renderer/Cell.hpp>
#include <hmi/hal/Assert.hpp>
#include <hmi/hal/Types.hpp>

namespace hmi
{
/// Names the cells a canvas widget asks the renderer to keep between draws: what kind of shape
/// (the address of something of the widget's own, so kinds never meet), the words the shape
/// is made from, and the widget-relative area the cells were rasterised over.
struct KeptCellsKey
{
    static const int WORDS = 8;

    const void* kind;
    int32 shape[WORDS];
    Rect area;

    bool operator==(const KeptCellsKey& k) const
    {
        if (kind != k.kind || !(area == k.area))
        {
            return false;
        }
        int32 differ = 0;
        for (int i = 0; i < WORDS; i++)
        {
            differ |= shape[i] ^ k.shape[i];
        }
        return differ == 0;
    }
};

/// Holder of the one cell buffer every outline works in. The application lends the memory (the
/// current screen, typically) and takes it back with resetBuffer(). Only one outline may use the
/// buffer at a time; nothing here locks.
///
/// The usage maxima let a developer size the buffer: with the memory usage report switched on,
/// every new maximum is printed.
class CanvasWidgetRenderer
{
public:
    /// Registers bufferSize bytes at buffer (at least two cells) and clears both maxima.
    static void setupBuffer(uint8_t* buffer, unsigned bufferSize);

    /// Forgets the buffer.
    static void resetBuffer();

    static bool hasBuffer() { return memoryBuffer != 0 && memoryBufferSize != 0; }

    /// The registered buffer; requires hasBuffer().
    static void* getOutlineBuffer()
    {
        HMI_ASSERT(hasBuffer());
        return memoryBuffer;
    }

    /// Its size in bytes; requires hasBuffer().
    static unsigned int getOutlineBufferSize()
    {
        HMI_ASSERT(hasBuffer());
        return memoryBufferSize;
    }

    static void setWriteMemoryUsageReport(bool writeUsageReport);
    static bool getWriteMemoryUsageReport();

    /// Records that an outline needed n cells.
    static void numCellsUsed(unsigned n)
    {
        if (n > maxCellsUsed)
        {
            newMaxCellsUsed(n);
        }
    }

    /// Records that an outline lacked n cells.
    static void numCellsMissing(unsigned n)
    {
        if (n > maxCellsMissing)
        {
            newMaxCellsMissing(n);
        }
    }

    /// Bytes the largest outline so far needed, its scratch cell included.
    static unsigned getUsedBufferSize();

    /// Bytes the worst outline so far lacked.
    static unsigned getMissingBufferSize();

    /// Called by an outline when it stores its first cell: cells kept in the buffer are gone.
    static void noteBufferWritten() { keptCells.present = false; }

    // Kept cells. A frame draws a canvas widget once per dirty rectangle, and its shape is the
    // same in all of them: the sorted cells of the whole shape, rasterised once, can be kept at
    // the end of the buffer and swept for every rectangle (Canvas::drawFromKeptCells). One set
    // of cells is kept at a time; an outline that stores cells meanwhile, or a new buffer,
    // makes them go.

    /// Whether cells are kept at all. Not while the memory usage report is on: every area is
    /// then drawn alone, so that the report sizes the buffer for the areas drawn.
    static bool keepsCells() { return !writeReport; }

    enum KeptCellsState
    {
        CELLS_KEPT,    ///< the cells of the key are in the buffer
        CELLS_REFUSED, ///< the cells of the key did not fit: not tried again for the same key
        CELLS_MISSING  ///< nothing is kept for the key
    };

    /// What is kept for key; with CELLS_KEPT, cells and numCells receive the cells.
    static KeptCellsState findKeptCells(const KeptCellsKey& key, const Cell*& cells, unsigned& numCells)
    {
        if (!keptCells.valid || !(keptCells.key == key))
        {
            return CELLS_MISSING;
        }
        if (keptCells.cells == 0)
        {
            return CELLS_REFUSED;
        }
        if (!keptCells.present)
        {
            return CELLS_MISSING;
        }
        cells = keptCells.cells;
        numCells = keptCells.numCells;
        return CELLS_KEPT;
    }

    /// Keeps the numCells sorted cells at sorted (in the buffer, as an outline left them) for
    /// key, moved to the buffer's end; returns where they are kept. Cells that are not there
    /// (sorted null) or do not fit leave the key refused, and 0 is returned.
    static const Cell* keepCells(const KeptCellsKey& key, const Cell* sorted, unsigned numCells);

private:
    static void newMaxCellsUsed(unsigned n);
    static void newMaxCellsMissing(unsigned n);

    struct KeptCells
    {
        KeptCellsKey key;
        bool valid;   ///< key names the last cells asked to be kept
        bool present; ///< ... and they are in the buffer
        const Cell* cells;
        unsigned numCells;
    };
    static KeptCells keptCells;

    static uint8_t* memoryBuffer;
    static unsigned int memoryBufferSize;
    static unsigned int maxCellsUsed;
    static unsigned int maxCellsMissing;
    static bool writeReport;
};
} // namespace hmi

#endif
