#ifndef HMI_PLATFORM_HAL_SIMULATOR_SDL2_PLATFORM_DISPLAYCONNECTION_HPP
#define HMI_PLATFORM_HAL_SIMULATOR_SDL2_PLATFORM_DISPLAYCONNECTION_HPP

struct SDL_Window;

namespace hmi
{
/**
 * What happens when the window system goes away under the simulator (the X server ends, the
 * window's client is killed). Xlib then calls its fatal-I/O handler, whose default exits
 * through the process's exit handlers; those would destroy the window over the dead
 * connection and wait for an answer for ever. Ours prints one line and ends the process at
 * once with status 1, touching nothing of the connection. A single request that fails (a
 * message to a window that is already gone) is reported in one line and is not fatal, where
 * Xlib's default handler would end the program.
 */
class DisplayConnection
{
public:
    /// The line printed when the connection is lost.
    static const char* const LOST_MESSAGE;

    /**
     * Installs the handler of failed requests before SDL starts its video driver. SDL keeps
     * the handler it finds aside and puts it back when it shuts down, just before it closes
     * its connections; an error that arrives only then (SDL's wake-up message to a window
     * that is already gone, sent over a connection of its own) must meet ours, not Xlib's
     * default, which ends the program with status 1. Does nothing when Xlib is not loaded.
     */
    static void prepare();

    /** Installs the handlers when the video driver is X11; does nothing elsewhere. */
    static void watch();

    /**
     * Waits until the X server has handled every request sent so far, so that an error one of
     * them causes (a message SDL sends to a window F4 has just replaced) reaches our handler
     * now, not a handler of SDL's own shutdown, which ends the program. The display is taken
     * from window, or, when it is null, the one of the last window settled (for the requests
     * of destroying it). Does nothing without X11.
     */
    static void settle(SDL_Window* window);
};
} // namespace hmi

#endif // HMI_PLATFORM_HAL_SIMULATOR_SDL2_PLATFORM_DISPLAYCONNECTION_HPP
