/*
 * Guards the simulator's frame buffer with one SDL mutex and a flag that tells whether it is held.
 * initialize() comes first, as it creates the mutex; after that take and give must alternate, and
 * both assert on the flag before they touch the mutex.
 */
#include <hmi/hal/Assert.hpp>
#include <platform/hal/simulator/sdl2/SDL2OSServices.hpp>

#include <SDL2/SDL.h>
#include <cstdlib>

namespace hmi
{
namespace
{
SDL_mutex* s_FrameBufferLock = nullptr;
bool framebufferLocked = false;
bool deinitializeRegistered = false;

void deinitializeAtExit()
{
    SDL2OSServices::instance().deinitialize();
}
} // namespace

SDL2OSServices& SDL2OSServices::instance()
{
    static SDL2OSServices services;
    return services;
}

void SDL2OSServices::initialize()
{
    // atexit runs a handler once per registration, so repeated calls must not register it again.
    if (!deinitializeRegistered)
    {
        std::atexit(deinitializeAtExit);
        deinitializeRegistered = true;
    }
    if (!s_FrameBufferLock)
    {
        s_FrameBufferLock = SDL_CreateMutex();
    }
    framebufferLocked = false;
}

void SDL2OSServices::deinitialize()
{
    if (s_FrameBufferLock)
    {
        SDL_DestroyMutex(s_FrameBufferLock);
        // Lets a later initialize() create a new mutex.
        s_FrameBufferLock = nullptr;
    }
}

void SDL2OSServices::takeFrameBufferSemaphore()
{
    HMI_ASSERT(!framebufferLocked && "Framebuffers already locked");
    framebufferLocked = true;
    SDL_LockMutex(s_FrameBufferLock);
}

void SDL2OSServices::giveFrameBufferSemaphore()
{
    HMI_ASSERT(framebufferLocked && "Framebuffers not previously locked");
    framebufferLocked = false;
    SDL_UnlockMutex(s_FrameBufferLock);
}
} // namespace hmi
