#include <hmi/hal/Assert.hpp>
#include <hmi/hal/OSWrappers.hpp>
#include <hmi/hal/Port.hpp>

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
Port<OSServices> services(defaultServices);
} // namespace

void OSWrappers::setServices(OSServices* newServices)
{
    services.install(newServices);
}

OSServices& OSWrappers::getServices()
{
    return services.get();
}

void OSWrappers::initialize()
{
    services.get().initialize();
}

void OSWrappers::deinitialize()
{
    services.get().deinitialize();
}

void OSWrappers::signalVSync()
{
    services.get().signalVSync();
}

void OSWrappers::signalRenderingDone()
{
    services.get().signalRenderingDone();
}

void OSWrappers::takeFrameBufferSemaphore()
{
    services.get().takeFrameBufferSemaphore();
}

void OSWrappers::tryTakeFrameBufferSemaphore()
{
    services.get().tryTakeFrameBufferSemaphore();
}

void OSWrappers::giveFrameBufferSemaphore()
{
    services.get().giveFrameBufferSemaphore();
}

void OSWrappers::giveFrameBufferSemaphoreFromISR()
{
    services.get().giveFrameBufferSemaphoreFromISR();
}

void OSWrappers::waitForVSync()
{
    services.get().waitForVSync();
}

bool OSWrappers::isVSyncAvailable()
{
    return services.get().isVSyncAvailable();
}

void OSWrappers::taskDelay(unsigned short ms)
{
    services.get().taskDelay(ms);
}

void OSWrappers::taskYield()
{
    services.get().taskYield();
}
} // namespace hmi
