/*
 * Drives the frame loop of the board: a periodic tick interrupt signals a vertical sync, and the
 * task waiting for it runs one frame between two optional hooks. It also keeps the address of the
 * shown frame buffer and a single pending key.
 */
#include <platform/hal/board/BoardHAL.hpp>
#include <platform/hal/board/BoardOSServices.hpp>

#include <hmi/hal/OSWrappers.hpp>
#include <hmi/lcd/LCD.hpp>

#include <cstring>

namespace hmi
{
BoardHAL::BoardHAL(DMA_Interface& dmaInterface, LCD& display, TouchController& tc, uint16 width,
                   uint16 height)
    : HAL(dmaInterface, display, tc, width, height), shownBuffer(0), frameHook(0), framesRun(0),
      running(true), pendingKey(0)
{
    OSWrappers::setServices(&BoardOSServices::instance());
}

// Each of the three buffers must hold the display's stride times FRAME_BUFFER_HEIGHT bytes; they
// are cleared before use, so the first image is black rather than leftover memory.
void BoardHAL::useFrameBuffers(uint16* first, uint16* second, uint16* animationStorage)
{
    const uint32 bytes = static_cast<uint32>(lcd().framebufferStride()) * FRAME_BUFFER_HEIGHT;
    std::memset(first, 0, bytes);
    std::memset(second, 0, bytes);
    std::memset(animationStorage, 0, bytes);
    setFrameBufferStartAddresses(first, second, animationStorage);
    shownBuffer = first;
}

void BoardHAL::setTFTFrameBuffer(uint16* address)
{
    // A display controller would be given the address here, taking it at its next frame.
    shownBuffer = address;
}

// While a swap is still pending, the newest image is in the client buffer, not yet in the one
// being shown.
FrameImage BoardHAL::displayedImage()
{
    const FrameImage image = {isSwapRequested() ? getClientFrameBuffer() : getTFTFrameBuffer(),
                              FRAME_BUFFER_WIDTH};
    return image;
}

void BoardHAL::enableInterrupts()
{
    board::enableInterrupts();
}

void BoardHAL::disableInterrupts()
{
    board::disableInterrupts();
}

void BoardHAL::enableLCDControllerInterrupt()
{
    board::startFrameTick(FRAME_RATE);
}

// Zero means no key is pending, so a key is handed out once and key code 0 can't be delivered.
bool BoardHAL::sampleKey(uint8& key)
{
    if (!pendingKey)
    {
        return false;
    }
    key = pendingKey;
    pendingKey = 0;
    return true;
}

void BoardHAL::taskEntry()
{
    enableLCDControllerInterrupt();
    enableInterrupts();
    // The flag is tested between frames only, so a frame in which it is cleared still finishes,
    // its afterFrame hook included.
    while (running)
    {
        OSWrappers::waitForVSync();
        framesRun++;
        if (frameHook)
        {
            frameHook->beforeFrame(*this, framesRun);
        }
        backPorchExited();
        frontPorchEntered();
        if (frameHook)
        {
            frameHook->afterFrame(*this, framesRun);
        }
    }
}

// Runs in interrupt context. The sync signal is a flag, not a count: ticks that pass during a long
// frame wake the task once.
void BoardHAL::frameTickInterrupt()
{
    if (HAL* hal = HAL::getInstance())
    {
        hal->vSync();
    }
    OSWrappers::signalVSync();
}
} // namespace hmi
