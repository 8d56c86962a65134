#ifndef HMI_WIDGETS_CANVAS_ABSTRACTPAINTERRGB565_HPP
#define HMI_WIDGETS_CANVAS_ABSTRACTPAINTERRGB565_HPP

#include <hmi/widgets/canvas/AbstractPainter.hpp>
#include <hmi/hal/Assert.hpp>

namespace hmi
{
/// Base of the painters that write RGB565 pixels; refuses any other frame buffer.
class AbstractPainterRGB565 : public AbstractPainter
{
public:
    static const uint16_t RMASK = 0xF800;
    static const uint16_t GMASK = 0x07E0;
    static const uint16_t BMASK = 0x001F;

    AbstractPainterRGB565()
    {
        HMI_ASSERT(compatibleFramebuffer(Bitmap::RGB565) &&
                   "The chosen painter only works with RGB565 displays");
    }
};
} // namespace hmi

#endif
