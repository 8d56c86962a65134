// The board's entry: the framework's objects in their fixed order on the board platform, the
// three frame buffers in their own section of RAM, and the super-loop.

#include <fonts/ApplicationFontProvider.hpp>
#include <hmi/hal/NoDMA.hpp>
#include <platform/driver/lcd/LCD16bpp.hpp>
#include <platform/hal/board/BoardHAL.hpp>
#include <platform/hal/board/BoardPrint.hpp>
#include <platform/hal/board/BoardSetup.hpp>
#include <platform/hal/board/BoardTouchController.hpp>
#include <platform/hal/board/MemoryMappedFlashReader.hpp>
#include <simulator/HmiInit.hpp>

namespace
{
const hmi::int16 DISPLAY_WIDTH = 240;
const hmi::int16 DISPLAY_HEIGHT = 320;
const hmi::uint32 FRAME_BUFFER_PIXELS = static_cast<hmi::uint32>(DISPLAY_WIDTH) * DISPLAY_HEIGHT;

hmi::LCD16bpp lcd;
// The board's flash is mapped into the address space: fonts read it as memory.
hmi::MemoryMappedFlashReader flashReader;

__attribute__((section(".framebuffers"), aligned(32))) hmi::uint16 frameBuffers[3][FRAME_BUFFER_PIXELS];
} // namespace

int hmi::runApplication(int, char**, const ProgramMemory& memory)
{
    installBoardPrint();

    NoDMA dma;
    BoardTouchController tc;

    HAL& hal = hmi_generic_init<BoardHAL>(dma, lcd, tc, DISPLAY_WIDTH, DISPLAY_HEIGHT, memory.bitmapCache,
                                          memory.bitmapCacheSize, memory.numberOfDynamicBitmaps);
    BoardHAL& board = static_cast<BoardHAL&>(hal);

    // Double buffering and the animation storage, as the simulator's start-up sets them.
    board.useFrameBuffers(frameBuffers[0], frameBuffers[1], frameBuffers[2]);
    ApplicationFontProvider::setFlashReader(&flashReader);

    setupBoard(board, tc);

    hal.taskEntry();
    return 0;
}
