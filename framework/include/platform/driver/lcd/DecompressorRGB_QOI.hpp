#ifndef PLATFORM_DRIVER_LCD_DECOMPRESSORRGB_QOI_HPP
#define PLATFORM_DRIVER_LCD_DECOMPRESSORRGB_QOI_HPP

#include <hmi/BitmapStreams.hpp>
#include <platform/driver/lcd/DecompressorRGBBase.hpp>

namespace hmi
{
/// Draws COMPRESSED_RGB565 and COMPRESSED_ARGB8888 bitmaps (the QOI-family operation codes),
/// starting at the block that holds the part's first line. Decoded pixels of the part are
/// collected, up to 64 at a time, in two scratch line buffers used alternately and painted with
/// the RGB565 line painters, which blend by the global alpha and, for ARGB8888, the pixel's own.
class DecompressorRGB_QOI : public DecompressorRGBBase
{
public:
    virtual void blitCopyRGB565(const uint8_t* sourceData, const Rect& source, const Rect& blitRect,
                                uint8_t alpha);
    virtual void blitCopyARGB8888(const uint8_t* sourceData, const Rect& source, const Rect& blitRect,
                                  uint8_t alpha);

    static const uint32_t SCRATCH_PIXELS = 64;

private:
    void draw(const uint8_t* sourceData, const Rect& source, const Rect& blitRect, uint8_t alpha, bool argb);

    uint32_t table[streams::QOI_TABLE_SIZE]; ///< recently seen pixels; 16-bit values for RGB565

    static uint32_t scratchBufferA[SCRATCH_PIXELS];
    static uint32_t scratchBufferB[SCRATCH_PIXELS];
};
} // namespace hmi

#endif
