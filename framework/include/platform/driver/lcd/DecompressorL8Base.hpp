#ifndef PLATFORM_DRIVER_LCD_DECOMPRESSORL8BASE_HPP
#define PLATFORM_DRIVER_LCD_DECOMPRESSORL8BASE_HPP

#include <hmi/hal/Types.hpp>

namespace hmi
{
/// Draws L8 bitmaps whose index data is compressed, decoding on the fly. Each operation
/// expects the palette format in its name and takes the rectangles of LCD's blitters.
class DecompressorL8Base
{
public:
    virtual ~DecompressorL8Base() {}
    virtual void blitCopyRGB565(const uint8_t* sourceData, const uint8_t* clutData, const Rect& source,
                                const Rect& blitRect, uint8_t alpha) = 0;
    virtual void blitCopyARGB8888(const uint8_t* sourceData, const uint8_t* clutData, const Rect& source,
                                  const Rect& blitRect, uint8_t alpha) = 0;
    virtual void blitCopyRGB888(const uint8_t* sourceData, const uint8_t* clutData, const Rect& source,
                                const Rect& blitRect, uint8_t alpha) = 0;
};
} // namespace hmi

#endif
