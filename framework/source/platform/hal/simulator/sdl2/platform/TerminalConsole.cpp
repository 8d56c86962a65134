/*
 * Tracks whether the process has a terminal to print on and whether it counts as shown. The first
 * query settles the origin from the state of standard output, and the later calls work on that
 * stored state. Allocation reopens the standard streams on the controlling terminal, while showing
 * and hiding only change a flag.
 */
#include <platform/hal/simulator/sdl2/platform/TerminalConsole.hpp>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace hmi
{
namespace platform
{
namespace
{
enum class Origin
{
    Unknown,
    Inherited,
    Allocated,
    None
};

Origin origin = Origin::Unknown;
bool shown = false;
bool allocationAllowed = true;
bool streamsUntouched = false; // tests model allocation without rebinding the real streams

bool standardOutputIsOpen()
{
    // F_GETFD fails on a closed descriptor, so output redirected to a file or pipe also counts as
    // open.
    return fcntl(STDOUT_FILENO, F_GETFD) != -1;
}

void determineOrigin()
{
    if (origin == Origin::Unknown)
    {
        // Tested once and kept: after allocate() has reopened stdout, the same test would take
        // that console for an inherited one.
        origin = standardOutputIsOpen() ? Origin::Inherited : Origin::None;
        // A console the process already had can be seen as it is.
        shown = origin == Origin::Inherited;
    }
}
} // namespace

bool TerminalConsole::exists()
{
    determineOrigin();
    return origin == Origin::Inherited || origin == Origin::Allocated;
}

bool TerminalConsole::allocate()
{
    determineOrigin();
    if (origin == Origin::Inherited || origin == Origin::Allocated)
    {
        return true;
    }
    if (!allocationAllowed)
    {
        return false;
    }
    if (streamsUntouched)
    {
        origin = Origin::Allocated;
        shown = true;
        return true;
    }
    // The controlling terminal stands for the console devices.
    if (!std::freopen("/dev/tty", "w", stdout))
    {
        return false;
    }
    std::freopen("/dev/tty", "r", stdin);
    std::freopen("/dev/tty", "w", stderr);
    origin = Origin::Allocated;
    shown = true;
    return true;
}

void TerminalConsole::show()
{
    if (exists())
    {
        shown = true;
    }
}

void TerminalConsole::hide()
{
    if (exists())
    {
        shown = false;
    }
}

bool TerminalConsole::isShown()
{
    return exists() && shown;
}

bool TerminalConsole::isConsoleAllocated()
{
    return origin == Origin::Allocated;
}

void TerminalConsole::resetForTesting(bool hadConsoleAtStart, bool canAllocate)
{
    // Setting a known origin keeps determineOrigin() from probing the real descriptor.
    origin = hadConsoleAtStart ? Origin::Inherited : Origin::None;
    shown = hadConsoleAtStart;
    allocationAllowed = canAllocate;
    streamsUntouched = true;
}
} // namespace platform
} // namespace hmi
