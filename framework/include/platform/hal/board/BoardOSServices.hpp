#ifndef HMI_PLATFORM_HAL_BOARD_BOARDOSSERVICES_HPP
#define HMI_PLATFORM_HAL_BOARD_BOARDOSSERVICES_HPP

#include <hmi/hal/OSWrappers.hpp>

namespace hmi
{
/// The operating-system services of a super-loop without an operating system: the frame
/// buffer has one user at a time (a held flag; a second taker is the programming error it
/// is), and waiting for the vertical sync sleeps the core (WFI) until the frame tick's
/// interrupt has signalled it.
class BoardOSServices : public OSServices
{
public:
    void initialize() override;
    void signalVSync() override;
    void takeFrameBufferSemaphore() override;
    void tryTakeFrameBufferSemaphore() override;
    void giveFrameBufferSemaphore() override;
    void giveFrameBufferSemaphoreFromISR() override;
    void waitForVSync() override;
    bool isVSyncAvailable() override;

    static BoardOSServices& instance();

private:
    volatile bool vSyncSignalled = false;
    volatile bool framebufferLocked = false;
};
} // namespace hmi

#endif
