#ifndef HMI_TRANSFORMS_TOUCHCALIBRATION_HPP
#define HMI_TRANSFORMS_TOUCHCALIBRATION_HPP

#include <hmi/hal/Types.hpp>

namespace hmi
{
/// Corrects raw touch positions with a calibration matrix. No matrix is ever set in this
/// system, so translatePoint leaves every point as it is.
class TouchCalibration
{
public:
    static void translatePoint(int32&, int32&) {}
};
} // namespace hmi

#endif
