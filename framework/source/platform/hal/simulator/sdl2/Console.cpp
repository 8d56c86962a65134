#include "platform/Console.hpp"

#include <hmi/Utils.hpp>
#include <hmi/hal/HAL.hpp>
#include <platform/hal/simulator/sdl2/HALSDL2.hpp>

#include <cstdio>

// Diagnostic output of the simulator. The console stays out of sight until the first
// message: sdl_init hides it right after creating it, and every message shows it again
// (unless the HAL says the console may not be shown).

namespace hmi
{
namespace
{
HALSDL2* simulatorHAL()
{
    return dynamic_cast<HALSDL2*>(HAL::getInstance());
}
} // namespace

void simulator_enable_stdio()
{
    const HALSDL2* hal = simulatorHAL();
    const bool consoleVisible = hal ? hal->getConsoleVisible() : true;
    if (consoleVisible)
    {
        if (!platform::Console::exists())
        {
            platform::Console::allocate();
        }
        platform::Console::show();
    }
    else if (platform::Console::exists() && platform::Console::isConsoleAllocated())
    {
        // A console the process had at start is left as it is.
        platform::Console::hide();
    }
}

void simulator_printf(const char* format, va_list pArg)
{
    simulator_enable_stdio();
    // Each destination formats the arguments itself, from its own copy of the list.
    va_list forFile;
    va_copy(forFile, pArg);
    if (platform::Console::exists())
    {
        std::vprintf(format, pArg);
    }
    const HALSDL2* hal = simulatorHAL();
    if (hal && hal->getPrintFile())
    {
        std::vfprintf(hal->getPrintFile(), format, forFile);
    }
    va_end(forFile);
}
} // namespace hmi

void hmi_enable_stdio()
{
    hmi::simulator_enable_stdio();
}

void hmi_printf(const char* format, ...)
{
    va_list pArg;
    va_start(pArg, format);
    hmi::simulator_printf(format, pArg);
    va_end(pArg);
    std::fflush(stdout);
}
