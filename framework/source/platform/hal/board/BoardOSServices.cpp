#include <platform/hal/board/BoardHAL.hpp>
#include <platform/hal/board/BoardOSServices.hpp>

#include <hmi/hal/Assert.hpp>

namespace hmi
{
void BoardOSServices::initialize()
{
    framebufferLocked = false;
    vSyncSignalled = false;
}

void BoardOSServices::signalVSync()
{
    vSyncSignalled = true;
}

void BoardOSServices::takeFrameBufferSemaphore()
{
    HMI_ASSERT(!framebufferLocked && "Framebuffers already locked");
    framebufferLocked = true;
}

void BoardOSServices::tryTakeFrameBufferSemaphore()
{
    framebufferLocked = true;
}

void BoardOSServices::giveFrameBufferSemaphore()
{
    HMI_ASSERT(framebufferLocked && "Framebuffers not previously locked");
    framebufferLocked = false;
}

void BoardOSServices::giveFrameBufferSemaphoreFromISR()
{
    framebufferLocked = false;
}

void BoardOSServices::waitForVSync()
{
    // The check and the sleep with interrupts masked: a tick between them still wakes the
    // core, which takes the interrupt as soon as they are unmasked again.
    for (;;)
    {
        board::disableInterrupts();
        if (vSyncSignalled)
        {
            vSyncSignalled = false;
            board::enableInterrupts();
            return;
        }
        __asm__ volatile("wfi" ::: "memory");
        board::enableInterrupts();
    }
}

bool BoardOSServices::isVSyncAvailable()
{
    return true;
}

BoardOSServices& BoardOSServices::instance()
{
    static BoardOSServices services;
    return services;
}
} // namespace hmi
