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

SimulatorClock& SimulatorClock::sdlClock()
{
    static SimulatorClock clock;
    return clock;
}
} // namespace hmi
