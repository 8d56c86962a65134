// The simulator HAL's side of frame presentation: the frame buffers, the flushed area and the
// named presentation step; SimulatorPresentation does the conversion and the drawing.
//
// Every flushed area is collected as dirty. The HAL's buffer swap hands the finished frame to
// setTFTFrameBuffer, which only takes note of the buffer and of the area to show; the frame
// step then calls presentFrame, which converts that area and draws the window once. Under the
// partial frame-buffer strategy the presentation's transfer thread fills the shown buffer.

#include <cstdlib>
#include <cstring>

#include <hmi/hal/Assert.hpp>
#include <hmi/hal/FrameBufferAllocator.hpp>
#include <hmi/lcd/LCD.hpp>
#include <hmi/lcd/PixelFormat.hpp>
#include <platform/hal/simulator/sdl2/HALSDL2.hpp>

namespace hmi
{
void HALSDL2::setFrameBufferSize(uint16 width, uint16 height)
{
    HAL::setFrameBufferSize(width, height);
    // Buffer size in 16-bit words: stride in bytes times height, rounded up to whole words.
    const size_t words = (static_cast<size_t>(lcd().framebufferStride()) * FRAME_BUFFER_HEIGHT + 1) / 2;
    SimulatorPresentation& presentation = screen.getPresentation();
    presentation.allocateFrameBuffers(FRAME_BUFFER_WIDTH, FRAME_BUFFER_HEIGHT, words);

    // All three buffers always exist; the configuration alone decides which are used.
    const bool useAnimationStorage = USE_ANIMATION_STORAGE;
    const bool useDoubleBuffering = USE_DOUBLE_BUFFERING;
    setFrameBufferStartAddresses(presentation.getFirstBuffer(), presentation.getSecondBuffer(),
                                 presentation.getAnimationStorage());
    USE_ANIMATION_STORAGE = useAnimationStorage;
    USE_DOUBLE_BUFFERING = useDoubleBuffering;
}

uint16* HALSDL2::getTFTFrameBuffer() const
{
    return screen.getPresentation().getShownBuffer();
}

void HALSDL2::flushFrameBuffer()
{
    flushFrameBuffer(Rect(0, 0, DISPLAY_WIDTH, DISPLAY_HEIGHT));
}

void HALSDL2::flushFrameBuffer(const Rect& rect)
{
    if (screen.isFlashing())
    {
        screen.flash(rect);
    }
    if (getFrameRefreshStrategy() != REFRESH_STRATEGY_PARTIAL_FRAMEBUFFER)
    {
        screen.getPresentation().addDirty(rect);
    }
    else
    {
        getFrameBufferAllocator()->markBlockReadyForTransfer();
    }
    if (rect.width > 0 && rect.height > 0)
    {
        frameStats.pixelsRedrawn += static_cast<uint32>(rect.width) * static_cast<uint32>(rect.height);
        frameStats.rectanglesDrawn++;
    }
    // Marks the client buffer as holding a frame to be swapped in.
    HAL::flushFrameBuffer(rect);
}

void HALSDL2::setTFTFrameBuffer(uint16* adr)
{
    SimulatorPresentation& presentation = screen.getPresentation();
    if (getFrameRefreshStrategy() != REFRESH_STRATEGY_PARTIAL_FRAMEBUFFER)
    {
        presentation.setShownBuffer(adr);
        presentation.holdFrame(presentation.getDirty());
    }
    else
    {
        while (getFrameBufferAllocator()->hasBlockReadyForTransfer())
        {
            FrameBufferAllocatorWaitOnTransfer();
        }
        // Nothing collects the transferred blocks' areas, so the whole display is shown.
        presentation.holdFrame(Rect(0, 0, DISPLAY_WIDTH, DISPLAY_HEIGHT));
    }
    presentation.clearDirty();
}

void HALSDL2::presentFrame()
{
    SimulatorPresentation& presentation = screen.getPresentation();
    Rect area;
    if (!presentation.takeHeldFrame(area))
    {
        return;
    }
    uint16* shown = getTFTFrameBuffer();
    // A frame that changed nothing leaves the window as it is.
    if (!shown || area.isEmpty())
    {
        return;
    }
    if (headless)
    {
        // Nothing to show: the images are made when asked for (getDisplayImage), in full.
        presentation.forgetImages();
        return;
    }
    uint8* image = presentation.toFrameBuffer24(shown, lcd().framebufferFormat(), &area);
    renderLCD_FrameBufferToMemory(area, presentation.toDisplay24(image, &area));
}

void HALSDL2::setFlashInvalidatedAreas(bool flash)
{
    screen.setFlashing(flash);
    refreshTitle();
}

uint8* HALSDL2::scaleTo24bpp(uint16* src, Bitmap::BitmapFormat format)
{
    return active ? active->screen.getPresentation().toFrameBuffer24(src, format) : 0;
}

uint8* HALSDL2::doRotate(uint8* src)
{
    return active ? active->screen.getPresentation().toDisplay24(src) : 0;
}

void HALSDL2::renderLCD_FrameBufferToMemory(const Rect& rect, uint8* frameBuffer)
{
    screen.show(rect, frameBuffer);
}

} // namespace hmi
