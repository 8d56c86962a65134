// The program on the web platform: the framework's objects in their fixed order, the page's
// set-up, then the browser's loop. Every program's main() calls runApplication, so the same
// main() that opens a window on the desktop runs in a page here.
//
// taskEntry hands the thread to the browser and never returns; the C stack is kept, so the
// DMA object and the touch controller below live as long as the page.

#include <fonts/ApplicationFontProvider.hpp>
#include <fonts/SimulatorFlashDataReader.hpp>
#include <hmi/hal/Assert.hpp>
#include <hmi/hal/NoDMA.hpp>
#include <platform/driver/lcd/LCD16bpp.hpp>
#include <platform/driver/touch/SDL2TouchController.hpp>
#include <platform/hal/web/HALWeb.hpp>
#include <simulator/HmiInit.hpp>

namespace
{
hmi::LCD16bpp lcd;
SimulatorFlashDataReader flashReader;

const hmi::int16 DISPLAY_WIDTH = 240;
const hmi::int16 DISPLAY_HEIGHT = 320;
} // namespace

int hmi::runApplication(int argc, char** argv, const ProgramMemory& memory)
{
    NoDMA dma;
    // The desktop's touch panel: it reads the input queue the page's pointer events fill.
    SDL2TouchController tc;

    HAL& hal = hmi_generic_init<HALWeb>(dma, lcd, tc, DISPLAY_WIDTH, DISPLAY_HEIGHT, memory.bitmapCache,
                                        memory.bitmapCacheSize, memory.numberOfDynamicBitmaps);
    HALWeb& web = static_cast<HALWeb&>(hal);
    // The touch panel reads the web HAL's input, which exists only now.
    tc.setInput(&web.getInput());

    // One frame every 16.6667 ms, about 60 per second, as on the desktop.
    web.setVsyncInterval(16.6667f);
    const bool web_init_result = web.webInit(argc, argv);
    HMI_ASSERT(web_init_result && "Error during web initialization");

    // Fonts kept in external flash on the device are read through the simulator's reader.
    ApplicationFontProvider::setFlashReader(&flashReader);

    HAL::getInstance()->taskEntry();
    return 0;
}
