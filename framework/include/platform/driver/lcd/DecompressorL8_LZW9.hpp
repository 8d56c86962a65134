#ifndef PLATFORM_DRIVER_LCD_DECOMPRESSORL8_LZW9_HPP
#define PLATFORM_DRIVER_LCD_DECOMPRESSORL8_LZW9_HPP

#include <hmi/BitmapStreams.hpp>
#include <platform/driver/lcd/DecompressorL8Base.hpp>

namespace hmi
{
/// Draws L8 bitmaps with LZW-coded indices (9-bit codes), starting at the block that holds the
/// part's first line and jumping to each following block's table offset with a fresh
/// dictionary. Holds the dictionary and the string buffer.
class DecompressorL8_LZW9 : public DecompressorL8Base
{
protected:
    virtual void decode(const uint8_t* sourceData, const uint8_t* clutData,
                        const streams::DecompressorArea& area, streams::L8PixelWriter& writer);

    streams::LZW9Entry dictionary[streams::MAX_DICT_SIZE];
    uint8_t string[streams::MAX_STRING_LENGTH];
};
} // namespace hmi

#endif
