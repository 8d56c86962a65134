// The simulator HAL's side of frame presentation: the frame buffers, the flushed area and the
// named presentation step; SimulatorPresentation does the conversion and the drawing.
//
// Every flushed area is collected as dirty. The HAL's buffer swap hands the finished frame to
// setTFTFrameBuffer, which only takes note of the buffer and of the area to show; the frame
// step then calls presentFrame, which converts that area and draws the window once.
//
// Under the partial frame-buffer strategy a transfer thread copies the finished blocks of the
// application's allocator into the shown buffer; the drawing side and the thread meet through
// two semaphores that are only ever raised to 1, so each works as a flag.

#include <cstdlib>
#include <cstring>

#include <SDL.h>

#include <hmi/hal/Assert.hpp>
#include <hmi/hal/FrameBufferAllocator.hpp>
#include <hmi/lcd/LCD.hpp>
#include <hmi/lcd/PixelFormat.hpp>
#include <platform/hal/simulator/sdl2/HALSDL2.hpp>

namespace hmi
{
namespace
{
// The thread and the allocator's callers meet here; the free functions below have no
// arguments, so the pair is process-wide, like the one transfer thread there can be.
SDL_sem* transferReady = 0; ///< a block has been drawn
SDL_sem* transferDone = 0;  ///< the transfer thread has emptied the allocator

void postOnce(SDL_sem* sem)
{
    if (sem && SDL_SemValue(sem) == 0)
    {
        SDL_SemPost(sem);
    }
}
} // namespace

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
        presentArea.expandToFit(presentation.getDirty());
    }
    else
    {
        while (getFrameBufferAllocator()->hasBlockReadyForTransfer())
        {
            FrameBufferAllocatorWaitOnTransfer();
        }
        // Nothing collects the transferred blocks' areas, so the whole display is shown.
        presentArea = Rect(0, 0, DISPLAY_WIDTH, DISPLAY_HEIGHT);
    }
    presentation.clearDirty();
    presentPending = true;
}

void HALSDL2::presentFrame()
{
    if (!presentPending)
    {
        return;
    }
    presentPending = false;
    const Rect area = presentArea;
    presentArea = Rect();
    uint16* shown = getTFTFrameBuffer();
    SimulatorPresentation& presentation = screen.getPresentation();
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

void HALSDL2::startTransferThread()
{
    if (!transferReady)
    {
        transferReady = SDL_CreateSemaphore(0);
        transferDone = SDL_CreateSemaphore(0);
    }
    stopTransfer = false;
    SDL_Thread* transfer_thread = SDL_CreateThread(transferThreadMain, "FB TransferThread", this);
    HMI_ASSERT(transfer_thread);
    transferThread = transfer_thread;
}

void HALSDL2::stopTransferThread()
{
    if (!transferThread)
    {
        return;
    }
    stopTransfer = true;
    SDL_SemPost(transferReady);
    SDL_WaitThread(transferThread, 0);
    transferThread = 0;
    // Nothing waits any more: start the next thread from lowered flags.
    while (SDL_SemTryWait(transferReady) == 0)
    {
    }
    while (SDL_SemTryWait(transferDone) == 0)
    {
    }
}

int HALSDL2::transferThreadMain(void* data)
{
    HALSDL2& hal = *static_cast<HALSDL2*>(data);
    FrameBufferAllocator* allocator = hal.getFrameBufferAllocator();
    const Bitmap::BitmapFormat format = HAL::lcd().framebufferFormat();
    SimulatorPresentation& presentation = hal.screen.getPresentation();
    const int fbWidth = presentation.getFrameBufferWidth();
    const int fbHeight = presentation.getFrameBufferHeight();
    for (;;)
    {
        SDL_SemWait(transferReady);
        if (hal.stopTransfer)
        {
            return 0;
        }
        while (allocator->hasBlockReadyForTransfer())
        {
            Rect rect;
            const uint8* block = allocator->getBlockForTransfer(rect);
            const int bytesPerPixel = pixelformat::bytesPerPixel(format);
            if (format != Bitmap::RGB565 && format != Bitmap::RGB888)
            {
                // One literal: the report prints the expression as written.
                // clang-format off
                HMI_ASSERT(!"HALSDL2::REFRESH_STRATEGY_PARTIAL_FRAMEBUFFER only supports 16bit or 24bit framebuffer");
                // clang-format on
            }
            // Only the part of the block inside the frame buffer is copied.
            Rect visible = rect;
            visible &= Rect(0, 0, static_cast<int16>(fbWidth), static_cast<int16>(fbHeight));
            uint8* shown = reinterpret_cast<uint8*>(presentation.getShownBuffer());
            if (block && shown && !visible.isEmpty())
            {
                const size_t srcStride = static_cast<size_t>(rect.width) * bytesPerPixel;
                const size_t dstStride = static_cast<size_t>(fbWidth) * bytesPerPixel;
                const size_t rowBytes = static_cast<size_t>(visible.width) * bytesPerPixel;
                const uint8* from =
                    block + (visible.y - rect.y) * srcStride + (visible.x - rect.x) * bytesPerPixel;
                uint8* to = shown + visible.y * dstStride + visible.x * bytesPerPixel;
                for (int row = 0; row < visible.height; row++)
                {
                    memcpy(to + row * dstStride, from + row * srcStride, rowBytes);
                }
            }
            allocator->freeBlockAfterTransfer();
        }
        postOnce(transferDone);
    }
}

void FrameBufferAllocatorWaitOnTransfer()
{
    if (transferDone)
    {
        SDL_SemWait(transferDone);
    }
}

void FrameBufferAllocatorSignalBlockDrawn()
{
    postOnce(transferReady);
}

} // namespace hmi
