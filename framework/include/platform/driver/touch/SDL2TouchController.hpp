#ifndef HMI_PLATFORM_DRIVER_TOUCH_SDL2TOUCHCONTROLLER_HPP
#define HMI_PLATFORM_DRIVER_TOUCH_SDL2TOUCHCONTROLLER_HPP

#include <hmi/hal/TouchController.hpp>
#include <hmi/hal/Types.hpp>

namespace hmi
{
/** The simulator's touch panel: the left mouse button, as queued by the simulator HAL. */
class SDL2TouchController : public TouchController
{
public:
    virtual void init() override {}
    /** Forwards to HALSDL2::doSampleTouch of the HAL instance. */
    virtual bool sampleTouch(int32& x, int32& y) override;
};
} // namespace hmi

#endif // HMI_PLATFORM_DRIVER_TOUCH_SDL2TOUCHCONTROLLER_HPP
