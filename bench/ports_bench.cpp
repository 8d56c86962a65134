// Cost of the core's operating-system port: every frame-buffer lock and unlock is one indirect
// call into the installed OSServices. Measured for the core's single-threaded default and for
// the simulator's SDL mutex, each against the same work called directly (an out-of-line call,
// as a platform's static OSWrappers would compile to), so the difference is the port.

#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>
#include <hmi/hal/Assert.hpp>
#include <hmi/hal/OSWrappers.hpp>
#include <platform/hal/simulator/sdl2/SDL2OSServices.hpp>

namespace
{
using namespace hmi;

bool directLocked = false;
SDL_mutex* directMutex = nullptr;

__attribute__((noinline)) void directTakeFlag()
{
    HMI_ASSERT(!directLocked && "Framebuffers already locked");
    directLocked = true;
}

__attribute__((noinline)) void directGiveFlag()
{
    HMI_ASSERT(directLocked && "Framebuffers not previously locked");
    directLocked = false;
}

__attribute__((noinline)) void directTakeMutex()
{
    directTakeFlag();
    SDL_LockMutex(directMutex);
}

__attribute__((noinline)) void directGiveMutex()
{
    directGiveFlag();
    SDL_UnlockMutex(directMutex);
}

void BM_LockThroughPort_CoreDefault(benchmark::State& state)
{
    OSWrappers::setServices(nullptr);
    OSWrappers::initialize();
    for (auto _ : state)
    {
        OSWrappers::takeFrameBufferSemaphore();
        OSWrappers::giveFrameBufferSemaphore();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LockThroughPort_CoreDefault);

void BM_LockDirect_Flag(benchmark::State& state)
{
    for (auto _ : state)
    {
        directTakeFlag();
        directGiveFlag();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LockDirect_Flag);

void BM_LockThroughPort_SDL(benchmark::State& state)
{
    OSWrappers::setServices(&SDL2OSServices::instance());
    OSWrappers::initialize();
    for (auto _ : state)
    {
        OSWrappers::takeFrameBufferSemaphore();
        OSWrappers::giveFrameBufferSemaphore();
        benchmark::ClobberMemory();
    }
    OSWrappers::setServices(nullptr);
}
BENCHMARK(BM_LockThroughPort_SDL);

void BM_LockDirect_SDL(benchmark::State& state)
{
    if (!directMutex)
    {
        directMutex = SDL_CreateMutex();
    }
    for (auto _ : state)
    {
        directTakeMutex();
        directGiveMutex();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LockDirect_SDL);
} // namespace
