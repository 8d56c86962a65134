#ifndef HMI_HAL_TOUCHCONTROLLER_HPP
#define HMI_HAL_TOUCHCONTROLLER_HPP

#include <hmi/hal/Types.hpp>

namespace hmi
{
/// A touch input device, sampled by the HAL once every touchSampleRate ticks.
class TouchController
{
public:
    virtual ~TouchController() {}
    virtual void init() = 0;
    /// True while the panel is touched; x and y then hold the position in frame-buffer pixels.
    virtual bool sampleTouch(int32& x, int32& y) = 0;
};
} // namespace hmi

#endif
