// Entry of the showcase: the same start-up as the specified program, with a bitmap cache
// for the dynamic bitmaps the screens draw into at run time (the dynamic-bitmap screen's
// canvas and the video screen's frames).

#include <simulator/HmiInit.hpp>
#include <hmi/hal/NoDMA.hpp>
#include <platform/driver/touch/SDL2TouchController.hpp>
#include <platform/hal/simulator/sdl2/HALSDL2.hpp>
#include <simulator/mainBase.hpp>

namespace
{
const hmi::int16 SIM_WIDTH = 240;
const hmi::int16 SIM_HEIGHT = 320;

// Room for two dynamic bitmaps of 160 x 120 RGB565 (38400 bytes each) and the cache tables.
const hmi::uint32 BITMAP_CACHE_SIZE = 96 * 1024;
const hmi::uint32 NUMBER_OF_DYNAMIC_BITMAPS = 2;
hmi::uint16 bitmapCache[BITMAP_CACHE_SIZE / sizeof(hmi::uint16)];
} // namespace

int main(int, char**)
{
    int argc = 0;
    char** argv = hmi::HALSDL2::getArgv(&argc);

    hmi::NoDMA dma;
    hmi::LCD& lcd = setupLCD();
    hmi::SDL2TouchController tc;

    hmi::HAL& hal = hmi::hmi_generic_init<hmi::HALSDL2>(dma, lcd, tc, SIM_WIDTH, SIM_HEIGHT, bitmapCache,
                                                        BITMAP_CACHE_SIZE, NUMBER_OF_DYNAMIC_BITMAPS);

    // The touch panel reads the simulator HAL's input, which exists only now.
    tc.setInput(&static_cast<hmi::HALSDL2&>(hal).getInput());

    setupSimulator(argc, argv, hal);

    hmi::HAL::getInstance()->taskEntry();
    return 0;
}
