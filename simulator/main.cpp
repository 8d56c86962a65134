// Entry of the desktop simulator: builds the framework's objects in their fixed order, opens
// the window and hands the main thread to the simulator HAL's loop until the user quits.

#include <hmi/hal/NoDMA.hpp>
#include <platform/driver/touch/SDL2TouchController.hpp>
#include <platform/hal/simulator/sdl2/HALSDL2.hpp>
#include <simulator/HmiInit.hpp>
#include <simulator/mainBase.hpp>

namespace
{
const hmi::int16 SIM_WIDTH = 240;
const hmi::int16 SIM_HEIGHT = 320;
} // namespace

// The process arguments come from the HAL, which reads the process's own command line.
int main(int, char**)
{
    int argc = 0;
    char** argv = hmi::HALSDL2::getArgv(&argc);

    hmi::NoDMA dma;
    hmi::LCD& lcd = setupLCD();
    hmi::SDL2TouchController tc;

    hmi::HAL& hal = hmi::hmi_generic_init<hmi::HALSDL2>(dma, lcd, tc, SIM_WIDTH, SIM_HEIGHT, 0, 0, 0);

    // The touch panel reads the simulator HAL's input, which exists only now.
    tc.setInput(&static_cast<hmi::HALSDL2&>(hal).getInput());

    setupSimulator(argc, argv, hal);

    hmi::HAL::getInstance()->taskEntry();
    return 0;
}
