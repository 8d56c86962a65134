#include <hmi/hal/Assert.hpp>
#include <hmi/hal/OSWrappers.hpp>

#include <SDL2/SDL.h>
#include <cstdlib>

// The simulator's operating-system wrappers. The frame-buffer lock is a plain mutex whose
// holder is tracked by one flag; the flag is tested before the mutex is taken, so a second
// taker is reported as a programming error instead of blocking forever. Vertical syncs come
// from the main loop, which calls the HAL directly, so nothing waits for one.

namespace hmi
{
namespace
{
SDL_mutex* s_FrameBufferLock = nullptr;
bool framebufferLocked = false;
bool deinitializeRegistered = false;

void deinitializeAtExit()
{
    OSWrappers::deinitialize();
}
} // namespace

void OSWrappers::initialize()
{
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

void OSWrappers::deinitialize()
{
    if (s_FrameBufferLock)
    {
        SDL_DestroyMutex(s_FrameBufferLock);
        s_FrameBufferLock = nullptr;
    }
}

void OSWrappers::takeFrameBufferSemaphore()
{
    HMI_ASSERT(!framebufferLocked && "Framebuffers already locked");
    framebufferLocked = true;
    SDL_LockMutex(s_FrameBufferLock);
}

void OSWrappers::giveFrameBufferSemaphore()
{
    HMI_ASSERT(framebufferLocked && "Framebuffers not previously locked");
    framebufferLocked = false;
    SDL_UnlockMutex(s_FrameBufferLock);
}

void OSWrappers::tryTakeFrameBufferSemaphore() {}

void OSWrappers::giveFrameBufferSemaphoreFromISR() {}

void OSWrappers::waitForVSync() {}

void OSWrappers::taskYield() {}
} // namespace hmi
