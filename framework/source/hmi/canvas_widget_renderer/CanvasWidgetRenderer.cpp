/*
 * Holds the static buffer in which outlines build their cells, the highest cell counts reported
 * for it, and one set of sorted cells kept under a key. The kept cells live inside the same
 * buffer, so setting or resetting the buffer invalidates them.
 */
#include <hmi/canvas_widget_renderer/CanvasWidgetRenderer.hpp>
#include <hmi/canvas_widget_renderer/Cell.hpp>
#include <hmi/hal/Assert.hpp>
#include <hmi/Utils.hpp>

#include <cstring>

namespace hmi
{
uint8_t* CanvasWidgetRenderer::memoryBuffer = 0;
unsigned int CanvasWidgetRenderer::memoryBufferSize = 0;
unsigned int CanvasWidgetRenderer::maxCellsUsed = 0;
unsigned int CanvasWidgetRenderer::maxCellsMissing = 0;
bool CanvasWidgetRenderer::writeReport = false;
CanvasWidgetRenderer::KeptCells CanvasWidgetRenderer::keptCells = {};

void CanvasWidgetRenderer::setupBuffer(uint8_t* buffer, unsigned bufferSize)
{
    // One cell is the scratch slot of the outline being built, so two are the least that can store
    // anything.
    HMI_ASSERT(bufferSize >= 2 * sizeof(Cell) && "Not enough memory allocated for CWR");
    memoryBuffer = buffer;
    memoryBufferSize = bufferSize;
    maxCellsUsed = 0;
    maxCellsMissing = 0;
    keptCells.valid = false;
}

void CanvasWidgetRenderer::resetBuffer()
{
    memoryBuffer = 0;
    memoryBufferSize = 0;
    keptCells.valid = false;
}

void CanvasWidgetRenderer::setWriteMemoryUsageReport(bool writeUsageReport)
{
    writeReport = writeUsageReport;
}

bool CanvasWidgetRenderer::getWriteMemoryUsageReport()
{
    return writeReport;
}

void CanvasWidgetRenderer::newMaxCellsUsed(unsigned n)
{
    maxCellsUsed = n;
    if (writeReport)
    {
        hmi_printf("CWR requires %u bytes\n", getUsedBufferSize());
    }
}

void CanvasWidgetRenderer::newMaxCellsMissing(unsigned n)
{
    maxCellsMissing = n;
    if (writeReport)
    {
        hmi_printf("CWR requires %u bytes (%u bytes missing)\n", getUsedBufferSize() + getMissingBufferSize(),
                   getMissingBufferSize());
    }
}

unsigned CanvasWidgetRenderer::getUsedBufferSize()
{
    // The extra cell is the scratch slot that Outline::reset takes off its capacity: 99 used cells
    // need room for 100.
    return (maxCellsUsed + 1) * sizeof(Cell);
}

unsigned CanvasWidgetRenderer::getMissingBufferSize()
{
    return maxCellsMissing * sizeof(Cell);
}

const Cell* CanvasWidgetRenderer::keepCells(const KeptCellsKey& key, const Cell* sorted, unsigned numCells)
{
    keptCells.key = key;
    // The key is recorded even if the cells cannot be kept; present then stays false and null is
    // returned.
    keptCells.valid = true;
    keptCells.present = false;
    keptCells.cells = 0;
    keptCells.numCells = 0;
    if (sorted == 0 || !hasBuffer())
    {
        return 0;
    }
    Cell* const buffer = static_cast<Cell*>(getOutlineBuffer());
    const unsigned bufferCells = getOutlineBufferSize() / sizeof(Cell);
    // The first cell must stay free: a buffer of 100 cells can keep 99, at positions 1 to 99.
    if (numCells >= bufferCells)
    {
        return 0;
    }
    // An outline being built writes only the buffer's first cell until it stores cells, so
    // cells at the end stay until then.
    Cell* const kept = buffer + (bufferCells - numCells);
    // Source and target may overlap: 60 cells at the start of a 100-cell buffer move to positions
    // 40 to 99.
    std::memmove(kept, sorted, numCells * sizeof(Cell));
    keptCells.cells = kept;
    keptCells.numCells = numCells;
    keptCells.present = true;
    return kept;
}
} // namespace hmi
