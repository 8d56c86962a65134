#ifndef HMI_PLATFORM_HAL_SIMULATOR_SDL2_SDL2OSSERVICES_HPP
#define HMI_PLATFORM_HAL_SIMULATOR_SDL2_SDL2OSSERVICES_HPP

#include <hmi/hal/OSWrappers.hpp>

namespace hmi
{
/// The simulator's operating-system services. The frame-buffer lock is a plain SDL mutex whose
/// holder is tracked by one flag; the flag is tested before the mutex is taken, so a second
/// taker is reported as a programming error instead of blocking forever. Vertical syncs come
/// from the main loop, which calls the HAL directly, so nothing waits for one. HALSDL2
/// installs the one instance on construction.
class SDL2OSServices : public OSServices
{
public:
    static SDL2OSServices& instance();

    void initialize() override;
    void deinitialize() override;
    void takeFrameBufferSemaphore() override;
    void giveFrameBufferSemaphore() override;
};
} // namespace hmi

#endif
