#include <simulator/mainBase.hpp>

#include <hmi/hal/Assert.hpp>
#include <platform/driver/lcd/LCD16bpp.hpp>
#include <platform/hal/simulator/sdl2/HALSDL2.hpp>

namespace
{
hmi::LCD16bpp lcd;
}

hmi::LCD& setupLCD()
{
    return lcd;
}

void setupSimulator(int argc, char** argv, hmi::HAL& hal)
{
    hmi::HALSDL2& simulatorHAL = static_cast<hmi::HALSDL2&>(hal);

    // One frame every 16.6667 ms, about 60 per second; replaces the constructor's 30 ms.
    simulatorHAL.setVsyncInterval(16.6667f);
    hmi::HALSDL2::setWindowTitle("MyApplication");

    const bool sdl_init_result = simulatorHAL.sdl_init(argc, argv);
    HMI_ASSERT(sdl_init_result && "Error during SDL initialization");
}
