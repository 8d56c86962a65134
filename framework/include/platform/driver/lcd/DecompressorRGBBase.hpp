#ifndef PLATFORM_DRIVER_LCD_DECOMPRESSORRGBBASE_HPP
#define PLATFORM_DRIVER_LCD_DECOMPRESSORRGBBASE_HPP

#include <hmi/hal/Types.hpp>

namespace hmi
{
/// Draws compressed true-colour bitmaps, decoding on the fly. Each operation expects the
/// pixel format in its name and takes the rectangles of LCD's blitters.
class DecompressorRGBBase
{
public:
    virtual ~DecompressorRGBBase() {}
    virtual void blitCopyRGB565(const uint8_t* sourceData, const Rect& source, const Rect& blitRect,
                                uint8_t alpha) = 0;
    virtual void blitCopyARGB8888(const uint8_t* sourceData, const Rect& source, const Rect& blitRect,
                                  uint8_t alpha) = 0;
};
} // namespace hmi

#endif
