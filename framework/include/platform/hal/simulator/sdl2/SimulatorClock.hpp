#ifndef HMI_PLATFORM_HAL_SIMULATOR_SDL2_SIMULATORCLOCK_HPP
#define HMI_PLATFORM_HAL_SIMULATOR_SDL2_SIMULATORCLOCK_HPP

#include <hmi/hal/Types.hpp>

namespace hmi
{
/**
 * The wall clock the simulator's main loop paces frames from: a millisecond counter and a
 * sleep. The default instance forwards to SDL_GetTicks and SDL_Delay; tests install a fake
 * clock so the loop's pacing can be checked without waiting.
 */
class SimulatorClock
{
public:
    virtual ~SimulatorClock() {}

    /** Milliseconds since an arbitrary start; wraps like SDL_GetTicks. */
    virtual uint32 getTicks();

    /** Sleeps for at least ms milliseconds. */
    virtual void delay(uint32 ms);

    /**
     * Sleeps for up to ms milliseconds, less when a window-system event arrives, so the loop
     * handles input as soon as it comes instead of at the end of the sleep.
     */
    virtual void waitForEvent(uint32 ms);

    /** The clock that talks to SDL. */
    static SimulatorClock& sdlClock();
};

} // namespace hmi

#endif // HMI_PLATFORM_HAL_SIMULATOR_SDL2_SIMULATORCLOCK_HPP
