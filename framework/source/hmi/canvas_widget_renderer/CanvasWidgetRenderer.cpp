/*
 * Holds the one static buffer in which outlines build their cells, plus peak usage figures.
 * setupBuffer must run before an Outline is constructed, since Outline::reset fetches the buffer
 * and its size here; the Outline destructor reports its cell counts back.
 */
#include <hmi/canvas_widget_renderer/CanvasWidgetRenderer.hpp>
#include <hmi/canvas_widget_renderer/Cell.hpp>
#include <hmi/hal/Assert.hpp>
#include <hmi/Utils.hpp>

namespace hmi
{
uint8_t* CanvasWidgetRenderer::memoryBuffer = 0;
unsigned int CanvasWidgetRenderer::memoryBufferSize = 0;
unsigned int CanvasWidgetRenderer::maxCellsUsed = 0;
unsigned int CanvasWidgetRenderer::maxCellsMissing = 0;
bool CanvasWidgetRenderer::writeReport = false;
// Changes on every setup and reset, so a saved value reveals that the buffer was replaced.
unsigned CanvasWidgetRenderer::bufferGeneration = 0;

void CanvasWidgetRenderer::setupBuffer(uint8_t* buffer, unsigned bufferSize)
{
    // Outline keeps one cell back as a scratch slot, so two leave room for one stored cell.
    HMI_ASSERT(bufferSize >= 2 * sizeof(Cell) && "Not enough memory allocated for CWR");
    memoryBuffer = buffer;
    memoryBufferSize = bufferSize;
    maxCellsUsed = 0;
    maxCellsMissing = 0;
    bufferGeneration++;
}

void CanvasWidgetRenderer::resetBuffer()
{
    // Only forgets the pointer; the memory stays the caller's, and the peaks survive until the
    // next setupBuffer.
    memoryBuffer = 0;
    memoryBufferSize = 0;
    bufferGeneration++;
}

bool CanvasWidgetRenderer::hasBuffer()
{
    return memoryBuffer != 0 && memoryBufferSize != 0;
}

void* CanvasWidgetRenderer::getOutlineBuffer()
{
    HMI_ASSERT(hasBuffer());
    return memoryBuffer;
}

unsigned int CanvasWidgetRenderer::getOutlineBufferSize()
{
    HMI_ASSERT(hasBuffer());
    return memoryBufferSize;
}

void CanvasWidgetRenderer::setWriteMemoryUsageReport(bool writeUsageReport)
{
    writeReport = writeUsageReport;
}

bool CanvasWidgetRenderer::getWriteMemoryUsageReport()
{
    return writeReport;
}

void CanvasWidgetRenderer::numCellsUsed(unsigned n)
{
    // Only a new peak is recorded and printed, which keeps repeated drawing from flooding the
    // output.
    if (n > maxCellsUsed)
    {
        maxCellsUsed = n;
        if (writeReport)
        {
            hmi_printf("CWR requires %u bytes\n", getUsedBufferSize());
        }
    }
}

void CanvasWidgetRenderer::numCellsMissing(unsigned n)
{
    if (n > maxCellsMissing)
    {
        maxCellsMissing = n;
        if (writeReport)
        {
            hmi_printf("CWR requires %u bytes (%u bytes missing)\n",
                       getUsedBufferSize() + getMissingBufferSize(), getMissingBufferSize());
        }
    }
}

unsigned CanvasWidgetRenderer::getUsedBufferSize()
{
    // The extra cell is Outline's scratch slot: a peak of 99 cells needs room for 100.
    return (maxCellsUsed + 1) * sizeof(Cell);
}

unsigned CanvasWidgetRenderer::getMissingBufferSize()
{
    return maxCellsMissing * sizeof(Cell);
}
} // namespace hmi
