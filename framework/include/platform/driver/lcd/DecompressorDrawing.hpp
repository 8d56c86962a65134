#ifndef PLATFORM_DRIVER_LCD_DECOMPRESSORDRAWING_HPP
#define PLATFORM_DRIVER_LCD_DECOMPRESSORDRAWING_HPP

// What the decompressing blitters share: the blitters' coordinate set-up and the writer that
// turns decoded palette indices into frame-buffer pixels.

#include <hmi/hal/Types.hpp>

namespace hmi
{
namespace streams
{
/// One decompressing blit in frame-buffer terms.
struct DecompressorArea
{
    uint32_t width;   ///< the bitmap's line length as stored (after the display transformation)
    uint32_t height;  ///< its number of lines
    Rect part;        ///< the region to draw, relative to the bitmap, clipped to it
    uint16_t* origin; ///< frame-buffer pixel of the bitmap's top-left corner (set by lock())
};

/// Transforms source and part to the frame buffer as every blitter does. False when there is
/// nothing to draw.
bool setUpArea(const Rect& source, const Rect& blitRect, DecompressorArea& area);

/// Locks the frame buffer and sets area.origin from the (untransformed) source; unlock()
/// releases it.
void lock(DecompressorArea& area, const Rect& source);
void unlock();

/// Writes runs of palette indices with the arithmetic of the plain L8 blitter of the palette's
/// format. An index at or beyond the palette's entry count is refused: compressed data must
/// not make the driver read past the palette.
class L8PixelWriter
{
public:
    L8PixelWriter(const DecompressorArea& area, const uint8_t* clutData, uint8_t alpha);

    bool write(uint32_t x, uint32_t y, uint32_t count, uint32_t index);
    void endLine() {}

private:
    uint16_t* origin;
    const uint8_t* entries;
    uint8_t format;
    uint16_t entryCount;
    uint8_t alpha;
};
} // namespace streams
} // namespace hmi

#endif
