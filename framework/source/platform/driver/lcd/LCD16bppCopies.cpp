// The 16-bit driver's copies between the shown frame buffer, the drawing frame buffer and
// memory: through the HAL when the DMA engine copies, else line by line with HAL::blockCopy (one
// block copy when whole frame-buffer lines are copied).

#include <platform/driver/lcd/LCD16bpp.hpp>

#include "LCD16bppBlit.hpp"

#include <hmi/hal/Assert.hpp>
#include <hmi/lcd/PixelFormat.hpp>

namespace hmi
{
using blit::hasCap;

// Copies the shown frame buffer into the pixels of the given bitmap and returns a pointer to their
// start, whatever part was copied. The rectangle that the buffer overload returns is dropped, so a
// caller that needs to know how far the region was clipped must use that overload.
uint16_t* LCD16bpp::copyFrameBufferRegionToMemory(const Rect& visRegion, const Rect& absRegion,
                                                  const BitmapId bitmapId)
{
    HMI_ASSERT((HAL::getInstance()->getFrameRefreshStrategy() != HAL::REFRESH_STRATEGY_PARTIAL_FRAMEBUFFER) &&
               "Copy framebuffer region to memory is not supported in Partial Framebuffer mode!");
    const Bitmap bmp(bitmapId);
    // The copy moves raw 16-bit pixels without conversion, so the bitmap must already have the
    // frame buffer's format.
    HMI_ASSERT((bmp.getFormat() == framebufferFormat()) && "The given bitmap has an invalid format");
    uint16_t* const bmp_data = const_cast<uint16_t*>(reinterpret_cast<const uint16_t*>(bmp.getData()));
    HMI_ASSERT((bmp_data != 0) && "No memory allocated for the given Bitmap");
    copyFrameBufferRegionToMemory(visRegion, absRegion, reinterpret_cast<uint8_t*>(bmp_data),
                                  static_cast<int16_t>(bmp.getWidth()),
                                  static_cast<int16_t>(bmp.getHeight()));
    return bmp_data;
}

// Copies the part of absRegion that lies within visRegion, the display and the destination,
// placing absRegion's top left corner at the destination's first pixel. Returns the copied part in
// display orientation relative to that corner, or an empty Rect when nothing is left; destination
// pixels outside it are not written.
Rect LCD16bpp::copyFrameBufferRegionToMemory(const Rect& visRegion, const Rect& absRegion, uint8_t* dst,
                                             int16_t dstWidth, int16_t dstHeight)
{
    HAL* const hal = HAL::getInstance();
    HMI_ASSERT((HAL::getInstance()->getFrameRefreshStrategy() != HAL::REFRESH_STRATEGY_PARTIAL_FRAMEBUFFER) &&
               "Copy framebuffer region to memory is not supported in Partial Framebuffer mode!");
    HMI_ASSERT((dst != (void*)0) && "A correct destination memory pointer must be provided!");

    // The first rectangle limits the copy to the destination's size: with absRegion 100 wide and
    // dstWidth 80, at most 80 columns remain.
    Rect region = Rect(absRegion.x, absRegion.y, dstWidth, dstHeight) & absRegion & visRegion;
    region.restrictTo(static_cast<int16>(HAL::DISPLAY_WIDTH), static_cast<int16>(HAL::DISPLAY_HEIGHT));
    // Tested before the transformation, in display coordinates: on a rotated display a
    // frame-buffer line runs along the display's height.
    const bool fullLines = HAL::DISPLAY_ROTATION == rotate0 ? region.width == HAL::DISPLAY_WIDTH
                                                            : region.height == HAL::DISPLAY_HEIGHT;
    if (region.isEmpty())
    {
        return Rect();
    }

    Rect relative(static_cast<int16>(region.x - absRegion.x), static_cast<int16>(region.y - absRegion.y),
                  region.width, region.height);
    // Kept before the transformation below, because the caller gets display coordinates.
    const Rect copied = relative;
    Rect destination(0, 0, dstWidth, dstHeight);
    // Needs destination still untransformed, so it must come before destination's own
    // transformation, after which destination.width is the line length in memory.
    DisplayTransformation::transformDisplayToFrameBuffer(relative, destination);
    DisplayTransformation::transformDisplayToFrameBuffer(region);
    DisplayTransformation::transformDisplayToFrameBuffer(destination);

    // Unrotated, absRegion at (10, 20) and a clipped region at (30, 25) give relative (20, 5);
    // with a line length of 100 the copy starts at pixel 20 + 5 * 100 = 520.
    uint16_t* dstStart =
        reinterpret_cast<uint16_t*>(dst) + relative.x + static_cast<int32>(relative.y) * destination.width;
    const uint8_t* srcStart =
        reinterpret_cast<const uint8_t*>(hal->getTFTFrameBuffer()) +
        pixelformat::pixelOffset(Bitmap::RGB565, framebufferStride(), region.x, region.y);

    if (hasCap(hal->getBlitCaps(), BLIT_OP_COPY))
    {
        hal->copyFBRegionToMemory(region, dstStart, static_cast<uint32>(destination.width));
    }
    else if (fullLines && destination.width == HAL::FRAME_BUFFER_WIDTH)
    {
        // One block is possible only because neither side has a gap between lines; a wider
        // destination would need its line ends skipped.
        hal->blockCopy(dstStart, srcStart, static_cast<uint32_t>(relative.height) * framebufferStride());
    }
    else
    {
        for (int16 y = 0; y < relative.height; y++)
        {
            hal->blockCopy(dstStart, srcStart, static_cast<uint32_t>(relative.width) * 2);
            // The source pointer steps in bytes, the destination pointer in 16-bit pixels.
            srcStart += framebufferStride();
            dstStart += destination.width;
        }
    }
    return copied;
}

// Brings a region of the shown frame buffer into the drawing buffer at the same position.
void LCD16bpp::copyAreaFromTFTToClientBuffer(const Rect& region)
{
    Rect display = HAL::DISPLAY_ROTATION == rotate0 ? Rect(0, 0, static_cast<int16>(HAL::FRAME_BUFFER_WIDTH),
                                                           static_cast<int16>(HAL::FRAME_BUFFER_HEIGHT))
                                                    : Rect(0, 0, static_cast<int16>(HAL::FRAME_BUFFER_HEIGHT),
                                                           static_cast<int16>(HAL::FRAME_BUFFER_WIDTH));
    // The region is clipped to the display, so no line is read or written outside a buffer.
    Rect copy = region & display;
    if (copy.isEmpty())
    {
        return;
    }
    // Like above, the region is mapped against the untransformed display rectangle first; adding
    // the transformed origin then makes it absolute.
    DisplayTransformation::transformDisplayToFrameBuffer(copy, display);
    DisplayTransformation::transformDisplayToFrameBuffer(display);
    copy.x = static_cast<int16>(copy.x + display.x);
    copy.y = static_cast<int16>(copy.y + display.y);

    HAL* const hal = HAL::getInstance();
    if (hasCap(hal->getBlitCaps(), BLIT_OP_COPY))
    {
        hal->copyFromTFTToClientBuffer(copy);
        return;
    }
    // The lock is taken only on this path, after the early returns, and is held until the last
    // line is copied.
    uint16_t* dst = hal->lockFrameBuffer() + copy.x + static_cast<int32>(copy.y) * HAL::FRAME_BUFFER_WIDTH;
    const uint16_t* src = hal->getTFTFrameBuffer() + copy.x + static_cast<int32>(copy.y) * display.width;
    for (int16 y = 0; y < copy.height; y++)
    {
        hal->blockCopy(dst, src, static_cast<uint32_t>(copy.width) * 2);
        dst += HAL::FRAME_BUFFER_WIDTH;
        src += display.width;
    }
    hal->unlockFrameBuffer();
}

} // namespace hmi
