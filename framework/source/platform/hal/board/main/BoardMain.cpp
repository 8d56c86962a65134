// The board's entry: the framework's objects in their fixed order on the board platform, the
// three frame buffers in their own section of RAM, and the super-loop.
//
// Built with HMI_BOARD_PANEL_IMAGE, the entry of a board whose display is an SPI panel with
// its own memory: no frame buffer in the board's RAM, two blocks of four display lines (the
// partial frame-buffer strategy) sent to the panel as each is drawn. The panel is the model
// of its controller, its memory in a RAM bank of its own (section .panel) as a real panel's
// memory is outside the board.

#include <fonts/ApplicationFontProvider.hpp>
#include <hmi/hal/NoDMA.hpp>
#include <platform/driver/lcd/LCD16bpp.hpp>
#include <platform/hal/board/BoardHAL.hpp>
#include <platform/hal/board/BoardPrint.hpp>
#include <platform/hal/board/BoardSetup.hpp>
#include <platform/hal/board/BoardTouchController.hpp>
#include <platform/hal/board/MemoryMappedFlashReader.hpp>
#include <simulator/HmiInit.hpp>

#if HMI_BOARD_PANEL_IMAGE
#include <hmi/hal/LineBlockAllocator.hpp>
#include <platform/hal/board/PanelBoardHAL.hpp>
#include <platform/driver/lcd/SpiPanelModel.hpp>
#endif

namespace
{
const hmi::int16 DISPLAY_WIDTH = 240;
const hmi::int16 DISPLAY_HEIGHT = 320;
const hmi::uint32 FRAME_BUFFER_PIXELS = static_cast<hmi::uint32>(DISPLAY_WIDTH) * DISPLAY_HEIGHT;

hmi::LCD16bpp lcd;
// The board's flash is mapped into the address space: fonts read it as memory.
hmi::MemoryMappedFlashReader flashReader;

#if HMI_BOARD_PANEL_IMAGE
typedef hmi::PanelBoardHAL ImageHAL;
__attribute__((section(".panel"), aligned(32))) hmi::uint16 panelMemory[FRAME_BUFFER_PIXELS];
hmi::StaticLineBlockAllocator<2, 4, DISPLAY_WIDTH> lineBlocks;
hmi::SpiPanelModel panelModel(panelMemory, DISPLAY_WIDTH, DISPLAY_HEIGHT);
hmi::PanelTransfer transfer(lineBlocks, panelModel);
#else
typedef hmi::BoardHAL ImageHAL;
__attribute__((section(".framebuffers"), aligned(32))) hmi::uint16 frameBuffers[3][FRAME_BUFFER_PIXELS];
#endif
} // namespace

int hmi::runApplication(int, char**, const ProgramMemory& memory)
{
    installBoardPrint();

    NoDMA dma;
    BoardTouchController tc;

    HAL& hal = hmi_generic_init<ImageHAL>(dma, lcd, tc, DISPLAY_WIDTH, DISPLAY_HEIGHT, memory.bitmapCache,
                                          memory.bitmapCacheSize, memory.numberOfDynamicBitmaps);
    ImageHAL& board = static_cast<ImageHAL&>(hal);

#if HMI_BOARD_PANEL_IMAGE
    const FrameImage shown = {panelModel.memory(), panelModel.width()};
    board.usePanel(lineBlocks, transfer, shown);
#else
    // Double buffering and the animation storage, as the simulator's start-up sets them.
    board.useFrameBuffers(frameBuffers[0], frameBuffers[1], frameBuffers[2]);
#endif
    ApplicationFontProvider::setFlashReader(&flashReader);

    setupBoard(board, tc);

    hal.taskEntry();
    return 0;
}
