#ifndef PLATFORM_DRIVER_LCD_DECOMPRESSORL8_L4_HPP
#define PLATFORM_DRIVER_LCD_DECOMPRESSORL8_L4_HPP

#include <hmi/BitmapStreams.hpp>
#include <platform/driver/lcd/DecompressorL8Base.hpp>

namespace hmi
{
/// Draws L8 bitmaps whose indices are packed two per byte (high nibble first), each line
/// starting on a byte boundary. Holds no state.
class DecompressorL8_L4 : public DecompressorL8Base
{
protected:
    virtual void decode(const uint8_t* sourceData, const uint8_t* clutData,
                        const streams::DecompressorArea& area, streams::L8PixelWriter& writer);
};
} // namespace hmi

#endif
