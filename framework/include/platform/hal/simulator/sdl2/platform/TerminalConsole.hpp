#ifndef HMI_PLATFORM_TERMINALCONSOLE_HPP
#define HMI_PLATFORM_TERMINALCONSOLE_HPP

namespace hmi
{
namespace platform
{
/// The simulator's diagnostic console on a desktop without console windows of its own.
///
/// The console is the terminal: standard output as the process got it. A process started
/// with a standard output has its console from the start, and that console is left as it is.
/// A process without one (started from a desktop launcher with its output closed) creates
/// its console by binding standard input, output and error to its controlling terminal,
/// /dev/tty, when it has one. A terminal cannot be hidden, so showing and hiding only record
/// whether the console may currently be seen; output is written whenever a console exists.
class TerminalConsole
{
public:
    /// Whether the process has a console now.
    static bool exists();
    /// Creates a console bound to the standard streams; false when none can be had.
    static bool allocate();
    static void show();
    static void hide();
    static bool isShown();
    /// Whether the simulator created the console itself (only such a console is ever hidden).
    static bool isConsoleAllocated();

    /// Puts the console state back to a known start, for tests: whether the process had a
    /// console at start and whether allocate() may succeed. From then on allocation only
    /// records its result and leaves the real standard streams alone.
    static void resetForTesting(bool hadConsoleAtStart, bool canAllocate);
};
} // namespace platform
} // namespace hmi

#endif
