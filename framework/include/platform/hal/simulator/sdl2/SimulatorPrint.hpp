#ifndef HMI_PLATFORM_HAL_SIMULATOR_SDL2_SIMULATORPRINT_HPP
#define HMI_PLATFORM_HAL_SIMULATOR_SDL2_SIMULATORPRINT_HPP

#include <cstdarg>

namespace hmi
{
class HALSDL2;

/// Shows the console when the simulator HAL allows it (creating one when the process has
/// none), or hides a console the simulator created when it may not be shown.
void simulator_enable_stdio();

/// Writes one diagnostic message to the console, when there is one, and to the HAL's print
/// file, when one is open.
void simulator_printf(const char* format, va_list pArg);

/// Makes the simulator's console and hal's print file the sink of hmi_printf. With a null
/// hal the console may always be shown and nothing is mirrored into a file. HALSDL2
/// installs itself on construction and detaches on destruction.
void installSimulatorPrint(const HALSDL2* hal);
} // namespace hmi

#endif
