#ifndef HMI_TRANSFORMS_DISPLAYTRANSFORMATION_HPP
#define HMI_TRANSFORMS_DISPLAYTRANSFORMATION_HPP

#include <hmi/hal/Types.hpp>

namespace hmi
{
/// Maps between the display's logical orientation and the frame buffer. With rotate0 every
/// function leaves its arguments alone; with rotate90 the logical display is the frame buffer
/// turned a quarter turn, W being the logical DISPLAY_WIDTH.
class DisplayTransformation
{
public:
    static void transformDisplayToFrameBuffer(int16& x, int16& y);
    static void transformDisplayToFrameBuffer(float& x, float& y);
    static void transformFrameBufferToDisplay(int16& x, int16& y);
    static void transformDisplayToFrameBuffer(int16& x, int16& y, const Rect& in);
    static void transformDisplayToFrameBuffer(float& x, float& y, const Rect& in);
    static void transformDisplayToFrameBuffer(Rect& r);
    static void transformFrameBufferToDisplay(Rect& r);
    static void transformDisplayToFrameBuffer(Rect& r, const Rect& in);
};
} // namespace hmi

#endif
