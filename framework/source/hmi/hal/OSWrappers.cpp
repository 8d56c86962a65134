#include <hmi/hal/Assert.hpp>
#include <hmi/hal/OSWrappers.hpp>

// The core's own operating-system services, used until a platform installs its own: one
// thread, nothing to wait for, and a frame-buffer lock that is only a held flag, so a second
// taker is reported as the programming error it is.

namespace hmi
{
namespace
{
class SingleThreadedServices : public OSServices
{
public:
    void initialize() override { framebufferLocked = false; }

    void takeFrameBufferSemaphore() override
    {
        HMI_ASSERT(!framebufferLocked && "Framebuffers already locked");
        framebufferLocked = true;
    }

    void giveFrameBufferSemaphore() override
    {
        HMI_ASSERT(framebufferLocked && "Framebuffers not previously locked");
        framebufferLocked = false;
    }

private:
    bool framebufferLocked = false;
};

SingleThreadedServices defaultServices;
OSServices* services = &defaultServices;
} // namespace

void OSWrappers::setServices(OSServices* newServices)
{
    services = newServices ? newServices : &defaultServices;
}

OSServices& OSWrappers::getServices()
{
    return *services;
}

void OSWrappers::initialize()
{
    services->initialize();
}

void OSWrappers::deinitialize()
{
    services->deinitialize();
}

void OSWrappers::signalVSync()
{
    services->signalVSync();
}

void OSWrappers::signalRenderingDone()
{
    services->signalRenderingDone();
}

void OSWrappers::takeFrameBufferSemaphore()
{
    services->takeFrameBufferSemaphore();
}

void OSWrappers::tryTakeFrameBufferSemaphore()
{
    services->tryTakeFrameBufferSemaphore();
}

void OSWrappers::giveFrameBufferSemaphore()
{
    services->giveFrameBufferSemaphore();
}

void OSWrappers::giveFrameBufferSemaphoreFromISR()
{
    services->giveFrameBufferSemaphoreFromISR();
}

void OSWrappers::waitForVSync()
{
    services->waitForVSync();
}

bool OSWrappers::isVSyncAvailable()
{
    return services->isVSyncAvailable();
}

void OSWrappers::taskDelay(unsigned short ms)
{
    services->taskDelay(ms);
}

void OSWrappers::taskYield()
{
    services->taskYield();
}
} // namespace hmi
