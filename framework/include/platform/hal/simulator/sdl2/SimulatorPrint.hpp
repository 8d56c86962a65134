#ifndef HMI_PLATFORM_HAL_SIMULATOR_SDL2_SIMULATORPRINT_HPP
#define HMI_PLATFORM_HAL_SIMULATOR_SDL2_SIMULATORPRINT_HPP

#include <cstdarg>
#include <cstdio>

namespace hmi
{
/// Where the simulator's diagnostic messages may go: whether the console may be shown, and
/// the print file every message is also written to, when one is open. The simulator HAL owns
/// one and makes it the sink of hmi_printf.
class SimulatorConsole
{
public:
    SimulatorConsole() : visible(true), printFile(nullptr) {}
    ~SimulatorConsole() { printToFile(nullptr); }

    bool isVisible() const { return visible; }
    void setVisible(bool mayBeShown) { visible = mayBeShown; }

    FILE* getPrintFile() const { return printFile; }
    /** Closes any open print file, then opens filename (truncating) unless it is null. */
    bool printToFile(const char* filename);

private:
    SimulatorConsole(const SimulatorConsole&);
    SimulatorConsole& operator=(const SimulatorConsole&);

    bool visible;    ///< the console window may be shown
    FILE* printFile; ///< optional copy of all console output
};

/// Shows the console when the installed console settings allow it (creating one when the
/// process has none), or hides a console the simulator created when it may not be shown.
void simulator_enable_stdio();

/// Writes one diagnostic message to the console, when there is one, and to the print file,
/// when one is open.
void simulator_printf(const char* format, va_list pArg);

/// Makes console the settings of hmi_printf's sink. With null the console may always be
/// shown and nothing is mirrored into a file. HALSDL2 installs its own on construction and
/// detaches it on destruction.
void installSimulatorPrint(const SimulatorConsole* console);
} // namespace hmi

#endif
