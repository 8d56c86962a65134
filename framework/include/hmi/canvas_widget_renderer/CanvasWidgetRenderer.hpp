#ifndef HMI_CANVAS_WIDGET_RENDERER_CANVASWIDGETRENDERER_HPP
#define HMI_CANVAS_WIDGET_RENDERER_CANVASWIDGETRENDERER_HPP

#include <hmi/hal/Types.hpp>

namespace hmi
{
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

    static bool hasBuffer();

    /// The registered buffer; requires hasBuffer().
    static void* getOutlineBuffer();

    /// Its size in bytes; requires hasBuffer().
    static unsigned int getOutlineBufferSize();

    static void setWriteMemoryUsageReport(bool writeUsageReport);
    static bool getWriteMemoryUsageReport();

    /// Records that an outline needed n cells.
    static void numCellsUsed(unsigned n);

    /// Records that an outline lacked n cells.
    static void numCellsMissing(unsigned n);

    /// Bytes the largest outline so far needed, its scratch cell included.
    static unsigned getUsedBufferSize();

    /// Bytes the worst outline so far lacked.
    static unsigned getMissingBufferSize();

    /// Changes whenever the buffer is set up, reset or an outline starts storing cells in it, so
    /// that cells kept in the buffer between draws can be known to be still there.
    static unsigned getBufferGeneration() { return bufferGeneration; }

    /// Called by an outline when it stores its first cell.
    static void noteBufferWritten() { bufferGeneration++; }

private:
    static uint8_t* memoryBuffer;
    static unsigned int memoryBufferSize;
    static unsigned int maxCellsUsed;
    static unsigned int maxCellsMissing;
    static bool writeReport;
    static unsigned bufferGeneration;
};
} // namespace hmi

#endif
