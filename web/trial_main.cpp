/*
 * Brings up the web HAL with a 240 x 320 display and touch input, then enters the framework's task
 * loop.
 */
#include <fonts/SimulatorFlashDataReader.hpp>
#include <hmi/hal/NoDMA.hpp>
#include <platform/driver/lcd/LCD16bpp.hpp>
#include <platform/driver/touch/SDL2TouchController.hpp>
#include <platform/hal/web/HALWeb.hpp>
#include <simulator/HmiInit.hpp>

namespace
{
hmi::LCD16bpp lcd;
SimulatorFlashDataReader flashReader;
}

int main(int argc, char** argv)
{
    hmi::NoDMA dma;
    hmi::SDL2TouchController tc;
    hmi::HAL& hal = hmi::hmi_generic_init<hmi::HALWeb>(dma, lcd, tc, 240, 320, 0, 0, 0);
    hmi::HALWeb& web = static_cast<hmi::HALWeb&>(hal);
    // The input comes from the HAL, so tc can be given it only after the init call that already
    // took tc.
    tc.setInput(&web.getInput());
    web.setVsyncInterval(16.6667f);
    web.webInit(argc, argv);
    ApplicationFontProvider::setFlashReader(&flashReader);
    hal.taskEntry();
    return 0;
}
