#ifndef PLATFORM_DRIVER_LCD_DECOMPRESSORL8_RLE_HPP
#define PLATFORM_DRIVER_LCD_DECOMPRESSORL8_RLE_HPP

#include <hmi/BitmapStreams.hpp>
#include <platform/driver/lcd/DecompressorL8Base.hpp>

namespace hmi
{
/// Draws L8 bitmaps with run-length coded indices, starting at the block that holds the
/// part's first line and running on sequentially. Holds no state.
class DecompressorL8_RLE : public DecompressorL8Base
{
protected:
    virtual void decode(const uint8_t* sourceData, const uint8_t* clutData,
                        const streams::DecompressorArea& area, streams::L8PixelWriter& writer);
};
} // namespace hmi

#endif
