#ifndef HMI_VIDEO_VIDEOINFORMATION_HPP
#define HMI_VIDEO_VIDEOINFORMATION_HPP

#include <hmi/hal/Types.hpp>

namespace hmi
{
/// What the main header of a video says about it.
struct VideoInformation
{
    uint32 ms_between_frames; ///< Frame period in whole milliseconds (truncated).
    uint32 number_of_frames;  ///< Total frames the header announces.
    uint32 frame_width;       ///< Pixels.
    uint32 frame_height;      ///< Pixels.
};
} // namespace hmi

#endif
