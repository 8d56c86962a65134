#include <SDL.h>

#include <platform/hal/simulator/sdl2/SimulatorClock.hpp>

namespace hmi
{
uint32 SimulatorClock::getTicks()
{
    return SDL_GetTicks();
}

void SimulatorClock::delay(uint32 ms)
{
    SDL_Delay(ms);
}

void SimulatorClock::waitForEvent(uint32 ms)
{
    // With no event to fill in, the event stays queued for the loop's next poll.
    if (SDL_WasInit(SDL_INIT_VIDEO))
    {
        SDL_WaitEventTimeout(0, static_cast<int>(ms));
    }
    else
    {
        SDL_Delay(ms);
    }
}

SimulatorClock& SimulatorClock::sdlClock()
{
    static SimulatorClock clock;
    return clock;
}
} // namespace hmi
