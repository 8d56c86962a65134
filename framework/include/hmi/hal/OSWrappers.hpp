#ifndef HMI_HAL_OSWRAPPERS_HPP
#define HMI_HAL_OSWRAPPERS_HPP

namespace hmi
{
/// The operating-system services the HAL and the DMA engine rely on. Each platform provides
/// its own implementation; the frame-buffer semaphore calls come in strict pairs. A platform
/// may leave out what nothing on it calls (the simulator provides no vertical-sync signalling
/// and no task delay: its own loop paces the frames).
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
};
} // namespace hmi

#endif
