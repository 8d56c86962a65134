#ifndef PLATFORM_DRIVER_LCD_LCD16BPPBLIT_HPP
#define PLATFORM_DRIVER_LCD_LCD16BPPBLIT_HPP

// The set-up every blitter of the 16-bit driver shares, and the loops over a blit's part. The
// source rectangle is the whole bitmap placed on the display, the part the region to draw
// relative to the bitmap. Both are mapped to the frame buffer (the part relative to the
// untransformed source), the source pointer is advanced to the part's first pixel (part.x +
// part.y * source.width, where the transformed source width is the bitmap's line length), and
// the part is made absolute. Lines then advance by HAL::FRAME_BUFFER_WIDTH pixels in the frame
// buffer and by source.width pixels in the bitmap.

#include <hmi/hal/HAL.hpp>
#include <hmi/transforms/DisplayTransformation.hpp>

namespace hmi
{
namespace blit
{
/// Frame-buffer geometry of one blit after the common set-up.
struct BlitArea
{
    Rect source;  ///< the bitmap in frame-buffer coordinates; width is its line length
    Rect part;    ///< the region to draw, absolute in the frame buffer
    int32 offset; ///< pixels from the bitmap's first pixel to the part's first pixel
};

inline BlitArea setUpBlit(const Rect& source, const Rect& blitRect)
{
    BlitArea area;
    area.source = source;
    area.part = blitRect;
    DisplayTransformation::transformDisplayToFrameBuffer(area.source);
    DisplayTransformation::transformDisplayToFrameBuffer(area.part, source);
    area.offset = area.part.x + static_cast<int32>(area.part.y) * area.source.width;
    area.part.x = static_cast<int16>(area.part.x + area.source.x);
    area.part.y = static_cast<int16>(area.part.y + area.source.y);
    return area;
}

/// Runs op(destination pixel, source pixel index) over the part of a locked frame buffer.
/// The source index counts pixels from the bitmap's first pixel.
template <typename PixelOp> void forEachPixel(uint16_t* frameBuffer, const BlitArea& area, PixelOp op)
{
    uint16_t* dstLine = frameBuffer + area.part.x + static_cast<int32>(area.part.y) * HAL::FRAME_BUFFER_WIDTH;
    int32 srcLine = area.offset;
    for (int16 y = 0; y < area.part.height; y++)
    {
        for (int16 x = 0; x < area.part.width; x++)
        {
            op(dstLine[x], srcLine + x);
        }
        dstLine += HAL::FRAME_BUFFER_WIDTH;
        srcLine += area.source.width;
    }
}

/// Runs op(destination line, source pixel index of its first pixel, width) over the part's
/// lines in a locked frame buffer, for loops that work on whole lines.
template <typename LineOp> void forEachLine(uint16_t* frameBuffer, const BlitArea& area, LineOp op)
{
    uint16_t* dstLine = frameBuffer + area.part.x + static_cast<int32>(area.part.y) * HAL::FRAME_BUFFER_WIDTH;
    int32 srcLine = area.offset;
    for (int16 y = 0; y < area.part.height; y++)
    {
        op(dstLine, srcLine, static_cast<uint32_t>(area.part.width));
        dstLine += HAL::FRAME_BUFFER_WIDTH;
        srcLine += area.source.width;
    }
}

inline bool hasCap(uint32_t caps, BlitOperations op)
{
    return (caps & op) != 0;
}
} // namespace blit
} // namespace hmi

#endif
