#include <platform/hal/simulator/sdl2/platform/TerminalConsole.hpp>

#include <hmi/Utils.hpp>
#include <platform/hal/simulator/sdl2/SimulatorPrint.hpp>

#include <cstdio>

// Diagnostic output of the simulator: the console and the print file. The console stays
// out of sight until the first message: sdl_init hides it right after creating it, and every
// message shows it again (unless the HAL says the console may not be shown).

namespace hmi
{
namespace
{
class SimulatorPrintSink : public PrintSink
{
public:
    void enableStdio() override { simulator_enable_stdio(); }
    void print(const char* format, va_list args) override { simulator_printf(format, args); }
    void flush() override { std::fflush(stdout); }

    const SimulatorConsole* console = nullptr;
};

SimulatorPrintSink simulatorSink;
} // namespace

void installSimulatorPrint(const SimulatorConsole* console)
{
    simulatorSink.console = console;
    PrintSink::install(&simulatorSink);
}

void simulator_enable_stdio()
{
    const SimulatorConsole* console = simulatorSink.console;
    const bool consoleVisible = console ? console->isVisible() : true;
    if (consoleVisible)
    {
        if (!platform::TerminalConsole::exists())
        {
            platform::TerminalConsole::allocate();
        }
        platform::TerminalConsole::show();
    }
    else if (platform::TerminalConsole::exists() && platform::TerminalConsole::isConsoleAllocated())
    {
        // A console the process had at start is left as it is.
        platform::TerminalConsole::hide();
    }
}

void simulator_printf(const char* format, va_list pArg)
{
    simulator_enable_stdio();
    // Each destination formats the arguments itself, from its own copy of the list.
    va_list forFile;
    va_copy(forFile, pArg);
    if (platform::TerminalConsole::exists())
    {
        std::vprintf(format, pArg);
    }
    const SimulatorConsole* console = simulatorSink.console;
    if (console && console->getPrintFile())
    {
        std::vfprintf(console->getPrintFile(), format, forFile);
    }
    va_end(forFile);
}

bool SimulatorConsole::printToFile(const char* filename)
{
    if (printFile)
    {
        std::fclose(printFile);
        printFile = nullptr;
    }
    if (!filename)
    {
        return true;
    }
    printFile = std::fopen(filename, "w");
    return printFile != nullptr;
}
} // namespace hmi
