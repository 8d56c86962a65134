// The transfer thread of the partial frame-buffer strategy: it copies the finished blocks of the
// application's allocator into the shown frame buffer. The drawing side and the thread meet
// through two semaphores that are only ever raised to 1, so each works as a flag.

#include <cstring>

#include <SDL.h>

#include <hmi/hal/Assert.hpp>
#include <hmi/hal/FrameBufferAllocator.hpp>
#include <hmi/lcd/PixelFormat.hpp>
#include <platform/hal/simulator/sdl2/SimulatorPresentation.hpp>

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

void SimulatorPresentation::startTransfer(FrameBufferAllocator& allocator, Bitmap::BitmapFormat format)
{
    if (!transferReady)
    {
        transferReady = SDL_CreateSemaphore(0);
        transferDone = SDL_CreateSemaphore(0);
    }
    transferStopping = false;
    transferFrom = &allocator;
    transferFormat = format;
    SDL_Thread* transfer_thread = SDL_CreateThread(transferThreadMain, "FB TransferThread", this);
    HMI_ASSERT(transfer_thread);
    transferThread = transfer_thread;
}

void SimulatorPresentation::stopTransfer()
{
    if (!transferThread)
    {
        return;
    }
    transferStopping = true;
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

int SimulatorPresentation::transferThreadMain(void* data)
{
    SimulatorPresentation& presentation = *static_cast<SimulatorPresentation*>(data);
    FrameBufferAllocator* allocator = presentation.transferFrom;
    const Bitmap::BitmapFormat format = presentation.transferFormat;
    const int fbWidth = presentation.getFrameBufferWidth();
    const int fbHeight = presentation.getFrameBufferHeight();
    for (;;)
    {
        SDL_SemWait(transferReady);
        if (presentation.transferStopping)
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
