#ifndef HMI_HAL_OSWRAPPERS_HPP
#define HMI_HAL_OSWRAPPERS_HPP

namespace hmi
{
/// The operating-system services behind OSWrappers, as a platform provides them. The core
/// starts with a single-threaded set (no waiting, a frame-buffer lock that is one held flag);
/// a platform installs its own with OSWrappers::setServices() before the HAL is initialised.
/// Every call through OSWrappers costs one indirect call into the installed set.
class OSServices
{
public:
    virtual ~OSServices() {}
    virtual void initialize() {}
    virtual void deinitialize() {}
    virtual void signalVSync() {}
    virtual void signalRenderingDone() {}
    virtual void takeFrameBufferSemaphore() = 0;
    virtual void tryTakeFrameBufferSemaphore() {}
    virtual void giveFrameBufferSemaphore() = 0;
    virtual void giveFrameBufferSemaphoreFromISR() {}
    virtual void waitForVSync() {}
    virtual bool isVSyncAvailable() { return false; }
    virtual void taskDelay(unsigned short) {}
    virtual void taskYield() {}
};

/// The operating-system services the HAL and the DMA engine rely on; each call is passed to
/// the installed OSServices. The frame-buffer semaphore calls come in strict pairs.
class OSWrappers
{
public:
    static void initialize();
    static void deinitialize();
    static void signalVSync();
    static void signalRenderingDone();
    static void takeFrameBufferSemaphore();
    static void tryTakeFrameBufferSemaphore();
    static void giveFrameBufferSemaphore();
    static void giveFrameBufferSemaphoreFromISR();
    static void waitForVSync();
    static bool isVSyncAvailable();
    static void taskDelay(unsigned short ms);
    static void taskYield();

    /// Installs the services every later call goes to; null restores the core's own
    /// single-threaded set. The services must outlive their installation.
    static void setServices(OSServices* services);
    static OSServices& getServices();
};
} // namespace hmi

#endif
