/*
 * Runs the frame cycle of the display and puts rectangle operations on the DMA queue. A tick
 * delivers application ticks, touch and keys first and draws afterwards; endFrame then requests a
 * swap, which swapFrameBuffers carries out, and with double buffering no new frame begins until it
 * has. Software drawing brackets its buffer access with lockFrameBuffer and unlockFrameBuffer,
 * while the blit calls turn a rectangle into one BlitOp. The static sizes and the frame buffer
 * pointers are shared by the address arithmetic, so partial buffers and drawing into bitmaps work
 * by changing them.
 */
#include <hmi/Application.hpp>
#include <hmi/Bitmap.hpp>
#include <hmi/Drawable.hpp>
#include <hmi/hal/HAL.hpp>
#include <hmi/hal/OSWrappers.hpp>
#include <hmi/lcd/LCD.hpp>
#include <hmi/lcd/PixelFormat.hpp>
#include <hmi/transforms/DisplayTransformation.hpp>
#include <hmi/transforms/TouchCalibration.hpp>

#include <cstdint>
#include <cstring>

namespace hmi
{
// Set by the constructor, so the HAL constructed last is the one found here.
HAL* HAL::instance = nullptr;
FlashDataReader* HAL::flashDataReader = nullptr;
// True from the start of a frame in tick until after endFrame; a skipped frame leaves it false.
bool HAL::isDrawing = false;
uint16 HAL::DISPLAY_WIDTH = 0;
uint16 HAL::DISPLAY_HEIGHT = 0;
DisplayRotation HAL::DISPLAY_ROTATION = rotate0;
// Layout of the buffer in memory. An orientation change swaps DISPLAY_WIDTH and DISPLAY_HEIGHT but
// not these two, so address arithmetic must use these and not the display size.
uint16 HAL::FRAME_BUFFER_WIDTH = 0;
uint16 HAL::FRAME_BUFFER_HEIGHT = 0;
bool HAL::USE_DOUBLE_BUFFERING = false;
bool HAL::USE_ANIMATION_STORAGE = false;

namespace
{
/// One rectangle operation with every field the HAL's entry points set.
BlitOp describeBlit(uint32_t operation, const void* pSrc, const uint8_t* pClut, colortype color, void* pDst,
                    uint16_t width, uint16_t height, uint16_t srcStride, uint16_t dstStride, uint8_t alpha,
                    uint8_t srcFormat, uint8_t dstFormat, bool replaceBgAlpha, bool replaceFgAlpha)
{
    // Width and strides count pixels of the operation's format and height counts rows. The source
    // is held as a 16-bit pointer whatever its real pixel size, so srcFormat and the operation
    // decide how it is read.
    BlitOp op;
    op.operation = operation;
    op.pSrc = static_cast<const uint16_t*>(pSrc);
    op.pClut = pClut;
    op.color = color;
    op.pDst = static_cast<uint16_t*>(pDst);
    op.nSteps = width;
    op.nLoops = height;
    op.srcLoopStride = srcStride;
    op.dstLoopStride = dstStride;
    op.alpha = alpha;
    op.srcFormat = srcFormat;
    op.dstFormat = dstFormat;
    op.replaceBgAlpha = replaceBgAlpha;
    op.replaceFgAlpha = replaceFgAlpha;
    return op;
}

/// A copy between two buffers in the frame-buffer format, the source with the frame buffer's
/// stride; both alpha flags set, as the display controller's copier expects for such copies.
BlitOp bufferCopy(const uint8* src, void* dst, uint16_t dstStride, const Rect& r)
{
    const uint8_t format = static_cast<uint8_t>(HAL::lcd().framebufferFormat());
    return describeBlit(BLIT_OP_COPY, src, nullptr, colortype(0), dst, static_cast<uint16_t>(r.width),
                        static_cast<uint16_t>(r.height), HAL::FRAME_BUFFER_WIDTH, dstStride, 255, format,
                        format, true, true);
}
} // namespace

// The block defaults derive from the height: 272 lines give a maxDrawingHeight of 68 and a
// minDrawingHeight of 22. A square display counts as landscape. With a fingerSize of 1,
// Container::getLastChildNear does a single hit test without probing around the touch.
HAL::HAL(DMA_Interface& dmaInterface, LCD& display, TouchController& tc, uint16 width, uint16 height)
    : dma(dmaInterface), lcdRef(display), touchController(tc), mcuInstrumentation(nullptr),
      frameBufferAllocator(nullptr), gestures(),
      nativeDisplayOrientation(width < height ? ORIENTATION_PORTRAIT : ORIENTATION_LANDSCAPE),
      taskDelayFunc(nullptr), frameBuffer0(nullptr), frameBuffer1(nullptr), frameBuffer2(nullptr),
      refreshStrategy(REFRESH_STRATEGY_DEFAULT), fingerSize(1), lockDMAToPorch(false), auxiliaryLCD(nullptr),
      useAuxiliaryLCD(false), listener(nullptr), lastX(0), lastY(0), touchSampleRate(1), touchTickCount(0),
      mcuLoadPct(0), vSyncCnt(0), vSyncForFrame(1), vSyncCompensationEnabled(false), clientDirty(false),
      swapRequested(false), lastTouched(false), updateMCULoad(false), ccBegin(0),
      requestedOrientation(ORIENTATION_LANDSCAPE), displayOrientationChangeRequested(false),
      useDMAAcceleration(true), lastRenderMethod(HARDWARE), inFrontPorch(false), numberOfBlocks(4),
      maxDrawingHeight(static_cast<uint16>(height / 4)),
      minDrawingHeight(static_cast<uint16>(height / 4 / 3)), maxBlockLines(20)
{
    instance = this;
    DISPLAY_WIDTH = width;
    DISPLAY_HEIGHT = height;
    FRAME_BUFFER_WIDTH = width;
    FRAME_BUFFER_HEIGHT = height;
    DISPLAY_ROTATION = rotate0;
}

// Must run before taskEntry: interrupts are only configured here, after the DMA and touch
// controller are set up, and are enabled there.
void HAL::initialize()
{
    OSWrappers::initialize();
    dma.initialize();
    touchController.init();
    configureInterrupts();
}

// Body of the display task; it does not return. With the TFT-controller partial buffer strategy
// the loop does not wait for the vertical sync here, so any pacing has to come from
// backPorchExited.
void HAL::taskEntry()
{
    enableLCDControllerInterrupt();
    enableInterrupts();
    for (;;)
    {
        if (refreshStrategy != REFRESH_STRATEGY_PARTIAL_BUFFER_TFT_CTRL)
        {
            OSWrappers::waitForVSync();
        }
        backPorchExited();
    }
}

// Permission is given before the start. It also ends the busy wait in lockFrameBuffer, which spins
// until getAllowed is true.
void HAL::allowDMATransfers()
{
    dma.setAllowed(true);
    dma.start();
}

void HAL::flushDMA()
{
    dma.flush();
}

// ---------------------------------------------------------------------------------------
// Frame cycle

void HAL::swapFrameBuffers()
{
    if (swapRequested)
    {
        // Clearing the request lets beginFrame accept the next frame, and the dirty mark goes with
        // it because it belonged to the buffer now handed to the display.
        swapRequested = false;
        clientDirty = false;
        // Evaluated before the display changes buffers: the display gets the buffer just
        // drawn, and the other one becomes the client buffer.
        setTFTFrameBuffer(getClientFrameBuffer());
    }
}

// Refuses a frame while a finished buffer still waits for its swap; drawing now would change an
// image that is about to be shown. With a single buffer a frame can begin at any time.
bool HAL::beginFrame()
{
    return !(USE_DOUBLE_BUFFERING && swapRequested);
}

void HAL::endFrame()
{
    // The queue is flushed before the swap is requested, so that the display is not offered a
    // buffer with operations still outstanding. Without a dirty client buffer no swap is requested
    // and the shown image stays.
    dma.flush();
    if (clientDirty)
    {
        swapRequested = true;
    }
}

// One pass of the frame cycle. If the previous swap is still pending, input, ticks and drawing are
// skipped and only endFrame runs; vSyncCnt is then left alone, so the syncs of the skipped pass
// count towards the next frame.
void HAL::tick()
{
    if (beginFrame())
    {
        vSyncForFrame = vSyncCnt;
        vSyncCnt = 0;

        // Done before the application ticks, so that handlers and drawing within one frame see the
        // same display size.
        if (displayOrientationChangeRequested)
        {
            performDisplayOrientationChange();
            displayOrientationChangeRequested = false;
        }

        // With lockDMAToPorch set, transfers are held back from here until allowDMATransfers
        // permits them; otherwise they may run during the whole frame.
        dma.setAllowed(!lockDMAToPorch);
        isDrawing = true;

        Application::getInstance()->clearCachedAreas();

        // One application tick per frame, or one per elapsed vertical sync with compensation.
        if (vSyncForFrame == 0)
        {
            // The loop below decrements before it tests, so with compensation a zero would be
            // counted past its end instead of stopping after one tick.
            vSyncForFrame = 1;
        }
        // With compensation, a count of 3 gives three application ticks but only one drawing pass,
        // so animations keep their speed when frames are lost. Without it the loop ends after one
        // tick whatever the count.
        do
        {
            Application::getInstance()->handlePendingScreenTransition();
            listener->handleTickEvent();
            vSyncForFrame--;
        } while (vSyncCompensationEnabled && vSyncForFrame != 0);

        // A touchSampleRate of 2 samples the touch in every second frame. Releases are found by
        // the same sampling, so a higher value delays them as well.
        touchTickCount++;
        if (touchTickCount >= touchSampleRate)
        {
            touchTickCount = 0;
            int32 x = 0;
            int32 y = 0;
            if (touchController.sampleTouch(x, y))
            {
                touch(x, y);
            }
            else
            {
                noTouch();
            }
        }

        uint8 key = 0;
        if (sampleKey(key))
        {
            listener->handleKeyEvent(key);
        }

        // Runs after the touch was handled and once per frame, not once per compensated tick. A
        // drag reported in this frame has just reset the tick count, so its velocity starts ageing
        // from here.
        gestures.tick();

        // Load is 100 minus the share of cycles that getCCConsumed counted as idle. It is updated
        // only once more than 100000000 cycles have gone by, so mcuLoadPct keeps its last value in
        // between.
        if (updateMCULoad && mcuInstrumentation)
        {
            const uint32 now = mcuInstrumentation->getCPUCycles();
            if (ccBegin == 0)
            {
                ccBegin = now;
            }
            // Unsigned subtraction keeps the window right when the cycle counter wraps around
            // once.
            const uint32 window = now - ccBegin;
            if (window > 100000000u)
            {
                // The window is divided by 100 first because multiplying the consumed cycles by
                // 100 could overflow 32 bits. A window of 200000000 with 50000000 idle cycles
                // gives 50000000 / 2000000 = 25, a load of 75.
                const uint32 idle = mcuInstrumentation->getCCConsumed() / (window / 100);
                if (idle == 0)
                {
                    mcuLoadPct = 100;
                }
                else if (idle > 99)
                {
                    mcuLoadPct = 0;
                }
                else
                {
                    mcuLoadPct = static_cast<uint8>(100 - idle);
                }
                mcuInstrumentation->setCCConsumed(0);
                ccBegin = now;
            }
        }

        InvalidateTextureCache();
        Application::getInstance()->drawCachedAreas();
    }
    endFrame();
    isDrawing = false;
}

// ---------------------------------------------------------------------------------------
// Touch and orientation

void HAL::touch(int32 x, int32 y)
{
    // Calibration works on the raw 32-bit values; only its result is narrowed to 16 bits and then
    // turned from frame buffer to display coordinates, so gestures follow the current rotation.
    TouchCalibration::translatePoint(x, y);
    int16 px = static_cast<int16>(x);
    int16 py = static_cast<int16>(y);
    DisplayTransformation::transformFrameBufferToDisplay(px, py);
    touchOnDisplay(px, py);
}

// The first sample of a touch becomes a press; later ones are offered as drags until noTouch ends
// it. lastX and lastY hold the press point or the last reported drag position, and
// registerDragEvent takes its velocity from the distance to them.
void HAL::touchOnDisplay(int16 px, int16 py)
{
    if (lastTouched)
    {
        // A movement below the drag threshold keeps measuring from the old point.
        if (gestures.registerDragEvent(static_cast<uint16>(lastX), static_cast<uint16>(lastY),
                                       static_cast<uint16>(px), static_cast<uint16>(py)))
        {
            lastX = px;
            lastY = py;
        }
    }
    else
    {
        gestures.registerClickEvent(ClickEvent::PRESSED, static_cast<uint16>(px), static_cast<uint16>(py));
        lastTouched = true;
        lastX = px;
        lastY = py;
    }
}

void HAL::noTouch()
{
    if (lastTouched)
    {
        // Released at the last reported position, not the last sampled one: a press at 100 that
        // moves to 102 without passing the drag threshold is released at 100.
        gestures.registerClickEvent(ClickEvent::RELEASED, static_cast<uint16>(lastX),
                                    static_cast<uint16>(lastY));
        lastTouched = false;
    }
}

// Switches between rotate0 and rotate90 by swapping the display size: a native 480 x 272 display
// becomes 272 x 480 when portrait is requested. If the rotation already fits the request, neither
// branch applies and nothing changes.
void HAL::performDisplayOrientationChange()
{
    if (requestedOrientation != nativeDisplayOrientation && DISPLAY_ROTATION == rotate0)
    {
        const uint16 w = DISPLAY_WIDTH;
        DISPLAY_WIDTH = DISPLAY_HEIGHT;
        DISPLAY_HEIGHT = w;
        DISPLAY_ROTATION = rotate90;
    }
    else if (requestedOrientation == nativeDisplayOrientation && DISPLAY_ROTATION == rotate90)
    {
        const uint16 w = DISPLAY_WIDTH;
        DISPLAY_WIDTH = DISPLAY_HEIGHT;
        DISPLAY_HEIGHT = w;
        DISPLAY_ROTATION = rotate0;
    }
}

// ---------------------------------------------------------------------------------------
// Frame-buffer locking

uint16* HAL::lockFrameBuffer()
{
    // A single buffer may only be drawn into while the display controller lets DMA (and so
    // drawing) touch it.
    if (!USE_DOUBLE_BUFFERING && refreshStrategy == REFRESH_STRATEGY_DEFAULT && dma.isDmaQueueEmpty())
    {
        while (!dma.getAllowed())
        {
        }
    }
    // Taken before the buffer address is read, and held until unlockFrameBuffer, so every lock
    // needs its matching unlock. The pointer returned is meant for use between the two.
    OSWrappers::takeFrameBufferSemaphore();
    setRenderingMethod(SOFTWARE);
    return getClientFrameBuffer();
}

void HAL::unlockFrameBuffer()
{
    OSWrappers::giveFrameBufferSemaphore();
    // Clears the reservation that lockFrameBufferForRenderingMethod makes for hardware drawing;
    // after a software lock there is none to clear.
    dma.setReserved(false);
}

// Gives the same lock for either method, but leaves the cache state matching the one that will
// draw. For hardware, the DMA also stays reserved until unlockFrameBuffer.
uint16* HAL::lockFrameBufferForRenderingMethod(RenderingMethod method)
{
    if (method == SOFTWARE)
    {
        return lockFrameBuffer();
    }
    const RenderingMethod remembered = lastRenderMethod;
    lastRenderMethod = SOFTWARE; // the lock's own switch to SOFTWARE then does no cache work
    uint16* buffer = lockFrameBuffer();
    dma.setReserved(true);
    // The real previous method is put back so that the next call sees a change from SOFTWARE to
    // HARDWARE and flushes the cache; if hardware drew last, nothing needs flushing.
    lastRenderMethod = remembered;
    setRenderingMethod(HARDWARE);
    return buffer;
}

// Cache work is done only when the drawing side changes. Before software reads the buffer, cached
// copies older than the hardware's writes must go; before hardware uses it, what the processor
// wrote must have reached memory.
void HAL::setRenderingMethod(RenderingMethod method)
{
    if (method == lastRenderMethod)
    {
        return;
    }
    if (method == SOFTWARE)
    {
        InvalidateCache();
    }
    else
    {
        FlushCache();
    }
    lastRenderMethod = method;
}

// ---------------------------------------------------------------------------------------
// Frame-buffer configuration

void HAL::setFrameBufferStartAddresses(void* frameBuffer, void* doubleBuffer, void* animationStorage)
{
    HMI_ASSERT(frameBuffer != 0 && "A framebuffer address must be set");
    frameBuffer0 = static_cast<uint16*>(frameBuffer);
    frameBuffer1 = static_cast<uint16*>(doubleBuffer);
    // Double buffering follows from the arguments alone: a null second buffer turns it off.
    USE_DOUBLE_BUFFERING = doubleBuffer != nullptr;
    setAnimationStorage(animationStorage);
}

// Lets a small block stand in for the full buffer at (x, y) and returns how many lines it holds.
// The address formula then works unchanged, but only for pixels inside the block, since
// frameBuffer0 itself may point outside it.
uint16 HAL::configurePartialFrameBuffer(uint16 x, uint16 y, uint16 width, uint16 height)
{
    HMI_ASSERT(frameBufferAllocator && "HAL::frameBufferAllocator not initialized!");
    uint8* address = nullptr;
    const uint16 lines = frameBufferAllocator->allocateBlock(x, y, width, height, address);
    // The drawing loop advances by the lines it is given: none would repeat the block for ever.
    HMI_ASSERT(lines > 0 && "HAL::frameBufferAllocator handed out a block of zero lines");
    // Set before the offset is computed, because both the offset and getDstAddress use it as the
    // row length. For x 10, y 20, width 100 and 2 bytes per pixel the offset is (10 + 2000) x 2 =
    // 4020 bytes, which getDstAddress adds back.
    FRAME_BUFFER_WIDTH = width;
    const uint32 bytesPerPixel = pixelformat::bytesPerPixel(lcd().framebufferFormat());
    if (bytesPerPixel != 2 && bytesPerPixel != 3)
    {
        HMI_ASSERT(false &&
                   "HAL::REFRESH_STRATEGY_PARTIAL_FRAMEBUFFER only supports 16bit or 24bit framebuffer");
        return lines;
    }
    // Move the buffer start back so that the ordinary address formula lands in the block.
    const uint32 offset =
        (static_cast<uint32>(x) + static_cast<uint32>(y) * FRAME_BUFFER_WIDTH) * bytesPerPixel;
    frameBuffer0 = reinterpret_cast<uint16*>(address - offset);
    return lines;
}

void HAL::configurePartialFrameBufferTFT(int16 block)
{
    HMI_ASSERT(numberOfBlocks > 0 &&
               "HAL::REFRESH_STRATEGY_PARTIAL_BUFFER_TFT_CTRL needs at least one block (setNumberOfBlocks)");
    const uint32 bytesPerPixel = pixelformat::bytesPerPixel(lcd().framebufferFormat());
    if (bytesPerPixel < 2)
    {
        HMI_ASSERT(
            false &&
            "HAL::REFRESH_STRATEGY_PARTIAL_BUFFER_TFT_CTRL only supports 16bit, 24bit, or 32bit framebuffer");
        return;
    }
    // With 272 lines in 4 blocks a block has 68 lines, so block 1 at width 480 and 2 bytes per
    // pixel moves the start back by 68 x 480 x 2 = 65280 bytes.
    const int32 blockHeight = FRAME_BUFFER_HEIGHT / numberOfBlocks;
    const int32 offset = block * blockHeight * FRAME_BUFFER_WIDTH * static_cast<int32>(bytesPerPixel);
    // The shift applies to the current value of frameBuffer0, so successive calls add up unless
    // the pointer is set again in between.
    frameBuffer0 = reinterpret_cast<uint16*>(reinterpret_cast<uint8*>(frameBuffer0) - offset);
}

// ---------------------------------------------------------------------------------------
// Buffer-to-buffer copies

uint16* HAL::copyFBRegionToMemory(Rect meAbs)
{
    // Reads from the buffer on display, not the one being drawn. The copy goes through the DMA
    // queue, so the returned storage must not be read before the queue has done it.
    HMI_ASSERT(USE_ANIMATION_STORAGE &&
               "Animation storage required for this operation. See HAL::setAnimationStorage");
    const uint8* src =
        getDstAddress(static_cast<uint16>(meAbs.x), static_cast<uint16>(meAbs.y), getTFTFrameBuffer());
    // The region is stored from the start of the animation storage, not at its own position.
    dma.addToQueue(bufferCopy(src, frameBuffer2, FRAME_BUFFER_WIDTH, meAbs));
    return frameBuffer2;
}

// Stride is the row length of dst in pixels, not bytes, and must fit 16 bits because it is
// narrowed below. The memory at dst has to stay valid until the queued copy has run.
uint16* HAL::copyFBRegionToMemory(Rect meAbs, uint16* dst, uint32 stride)
{
    const uint8* src =
        getDstAddress(static_cast<uint16>(meAbs.x), static_cast<uint16>(meAbs.y), getTFTFrameBuffer());
    dma.addToQueue(bufferCopy(src, dst, static_cast<uint16>(stride), meAbs));
    return dst;
}

// Brings the shown pixels of a region to the same position in the client buffer, so that drawing
// there can build on them. Both sides therefore use the frame buffer width as stride.
void HAL::copyFromTFTToClientBuffer(Rect region)
{
    uint8* dst =
        getDstAddress(static_cast<uint16>(region.x), static_cast<uint16>(region.y), getClientFrameBuffer());
    copyFBRegionToMemory(region, reinterpret_cast<uint16*>(dst), FRAME_BUFFER_WIDTH);
}

// ---------------------------------------------------------------------------------------
// Addresses

uint8 HAL::getBitDepth(Bitmap::BitmapFormat format) const
{
    // Only formats of whole bytes per pixel can be addressed pixel by pixel; a value outside
    // the enumeration has no depth.
    if (!pixelformat::isFormat(format))
    {
        return 0;
    }
    const pixelformat::Facts facts = pixelformat::facts(format);
    if (!facts.frameBuffer || facts.bitsPerPixel < 8)
    {
        HMI_ASSERT(false && "Unsupported bitmap format in getBitDepth()");
        return 0;
    }
    return facts.bitsPerPixel;
}

uint8* HAL::getDstAddress(uint16 x, uint16 y, uint16* startAddress, uint16 dstWidth,
                          Bitmap::BitmapFormat format) const
{
    // A depth of 0 makes the whole offset vanish, so a format outside the enumeration yields
    // startAddress itself.
    const uint32 bytesPerPixel = getBitDepth(format) / 8;
    // dstWidth counts pixels. With x 10, y 2, width 480 and 16 bits per pixel the offset is (10 +
    // 960) x 2 = 1940 bytes. The casts keep the product of two 16-bit values out of signed
    // arithmetic.
    return reinterpret_cast<uint8*>(startAddress) +
           (static_cast<uint32>(x) + static_cast<uint32>(y) * dstWidth) * bytesPerPixel;
}

uint8* HAL::getDstAddress(uint16 x, uint16 y, uint16* startAddress) const
{
    return getDstAddress(x, y, startAddress, FRAME_BUFFER_WIDTH, lcd().framebufferFormat());
}

// ---------------------------------------------------------------------------------------
// Dynamic bitmaps as drawing targets

void HAL::drawDrawableInDynamicBitmap(Drawable& drawable, BitmapId id)
{
    // An empty rect selects the whole drawable.
    drawDrawableInDynamicBitmap(drawable, id, Rect());
}

// Draws by making the bitmap pose as the frame buffer: sizes, buffer pointers and the drawable's
// own placement are saved, replaced for one draw call and put back. These are shared state, so
// nothing else may draw through the HAL meanwhile. An id without a pixel address leaves everything
// untouched.
void HAL::drawDrawableInDynamicBitmap(Drawable& drawable, BitmapId id, const Rect& rect)
{
    uint16* pixels = static_cast<uint16*>(Bitmap::dynamicBitmapGetAddress(id));
    if (!pixels)
    {
        return;
    }
    const Bitmap bitmap(id);

    // Wait until the current drawing has let go of the frame buffer.
    lockFrameBuffer();
    unlockFrameBuffer();

    const uint16 savedFBWidth = FRAME_BUFFER_WIDTH;
    const uint16 savedFBHeight = FRAME_BUFFER_HEIGHT;
    const uint16 savedDisplayWidth = DISPLAY_WIDTH;
    const uint16 savedDisplayHeight = DISPLAY_HEIGHT;
    uint16* const savedFB0 = frameBuffer0;
    uint16* const savedFB1 = frameBuffer1;
    const int16 savedX = drawable.getX();
    const int16 savedY = drawable.getY();
    const bool savedVisible = drawable.isVisible();
    Drawable* const savedParent = drawable.getParent();

    DISPLAY_WIDTH = bitmap.getWidth();
    DISPLAY_HEIGHT = bitmap.getHeight();
    // On a rotated display the pixels are stored turned, so the layout is swapped here too: a
    // bitmap of 200 x 100 is then addressed as rows of 100 pixels, 200 of them.
    if (DISPLAY_ROTATION == rotate0)
    {
        FRAME_BUFFER_WIDTH = DISPLAY_WIDTH;
        FRAME_BUFFER_HEIGHT = DISPLAY_HEIGHT;
    }
    else
    {
        FRAME_BUFFER_WIDTH = DISPLAY_HEIGHT;
        FRAME_BUFFER_HEIGHT = DISPLAY_WIDTH;
    }
    // Both pointers are redirected, so drawing lands in the bitmap whichever of them is the client
    // buffer at the moment.
    frameBuffer0 = pixels;
    frameBuffer1 = pixels;

    // At (0, 0) the drawable's rectangle equals its own coordinate system, so rect and the bitmap
    // bounds can be intersected with it directly. It is made visible because Container::draw, for
    // one, draws nothing while invisible.
    drawable.setXY(0, 0);
    drawable.setVisible(true);
    Rect area = drawable.getRect();
    if (!rect.isEmpty())
    {
        area &= rect;
    }
    area &= Rect(0, 0, static_cast<int16>(DISPLAY_WIDTH), static_cast<int16>(DISPLAY_HEIGHT));

    const Bitmap::BitmapFormat format = bitmap.getFormat();
    // The auxiliary LCD draws only if its format is exactly the bitmap's and the main LCD cannot
    // draw into that format.
    useAuxiliaryLCD = auxiliaryLCD && auxiliaryLCD->framebufferFormat() == format &&
                      !lcdRef.supportDynamicBitmapDrawing(format);

    // Without a parent, absolute positions are counted from the bitmap's corner instead of from
    // the place on the screen.
    drawable.setParent(nullptr);
    drawable.draw(area);
    drawable.setParent(savedParent);
    useAuxiliaryLCD = false;

    FRAME_BUFFER_WIDTH = savedFBWidth;
    FRAME_BUFFER_HEIGHT = savedFBHeight;
    DISPLAY_WIDTH = savedDisplayWidth;
    DISPLAY_HEIGHT = savedDisplayHeight;
    frameBuffer0 = savedFB0;
    frameBuffer1 = savedFB1;
    drawable.setXY(savedX, savedY);
    drawable.setVisible(savedVisible);

    // Taking the lock once more waits for drawing still holding the buffer, so the caller gets a
    // finished bitmap. Operations already queued are unaffected by the restored fields, since a
    // BlitOp carries its own address and strides.
    lockFrameBuffer();
    unlockFrameBuffer();
}
// ---------------------------------------------------------------------------------------
// Blits: each entry point describes its rectangle as one BlitOp and queues it on the DMA
// engine. Callers ask getBlitCaps() first and draw in software when the kind is missing; the
// checks here catch callers that did not.

uint32_t HAL::getBlitCaps()
{
    // Reporting no capabilities sends callers to software drawing. The asserts in the blit
    // functions use the same answer, so with acceleration off a blit queued regardless fails
    // there.
    return useDMAAcceleration ? dma.getBlitCaps() : 0;
}

bool HAL::blockCopy(void* dest, const void* src, uint32_t numBytes)
{
    // Ranges apart (the usual case: bitmap data into a frame buffer, one buffer into another)
    // go to the C library's copy, which moves the bulk in the widest units the processor has
    // whatever the alignment. Overlapping ranges are copied front to back in the widest units
    // both addresses allow: bytes when their parity differs, otherwise halfwords or 32-bit
    // words once the source is aligned. The units go through fixed-size memcpy, which compiles
    // to single loads and stores without aliasing trouble.
    uint8* d = static_cast<uint8*>(dest);
    const uint8* s = static_cast<const uint8*>(src);
    uint32_t n = numBytes;
    if (d == s)
    {
        return true;
    }
    const uintptr_t from = reinterpret_cast<uintptr_t>(s);
    const uintptr_t to = reinterpret_cast<uintptr_t>(d);
    // Ranges that merely touch count as apart. The test is needed because memcpy is undefined for
    // overlapping ranges.
    if (to + n <= from || from + n <= to)
    {
        std::memcpy(d, s, n);
        return true;
    }
    const auto addressBits = [](const void* p, uintptr_t mask)
    { return reinterpret_cast<uintptr_t>(p) & mask; };
    const auto copyUnits = [&d, &s](uint32_t count, uint32_t unit)
    {
        for (; count > 0; count--)
        {
            if (unit == 4)
            {
                std::memcpy(d, s, 4);
            }
            else if (unit == 2)
            {
                std::memcpy(d, s, 2);
            }
            else
            {
                *d = *s;
            }
            d += unit;
            s += unit;
        }
    };

    if (n == 0)
    {
        return true;
    }
    // The unit chosen from here on is never larger than the distance between the addresses: odd
    // distances use bytes, distances that are 2 modulo 4 use halfwords, and multiples of 4 may use
    // words. The two sides of a single fixed-size memcpy thus never overlap.
    if (addressBits(d, 1) != addressBits(s, 1))
    {
        copyUnits(n, 1);
        return true;
    }
    // Traced for 10 bytes with both addresses 1 modulo 4: one byte, then one halfword to reach a
    // word boundary, one word, and the 3 remaining bytes singly.
    if (addressBits(s, 1))
    {
        copyUnits(1, 1);
        n--;
    }
    if (n > 1 && addressBits(d, 2) != addressBits(s, 2))
    {
        copyUnits(n / 2, 2);
        // At most one odd byte is left, so the word steps below do nothing and the last copyUnits
        // call takes it.
        n &= 1u;
    }
    if (n > 1 && addressBits(s, 3))
    {
        copyUnits(1, 2);
        n -= 2;
    }
    copyUnits(n / 4, 4);
    n &= 3u;
    copyUnits(n, 1);
    return true;
}

void HAL::blitCopy(const uint16_t* pSrc, const uint8_t* pClut, uint16_t x, uint16_t y, uint16_t width,
                   uint16_t height, uint16_t srcWidth, uint8_t alpha, bool hasTransparentPixels,
                   uint16_t dstWidth, Bitmap::BitmapFormat srcFormat, Bitmap::BitmapFormat dstFormat,
                   bool replaceBgAlpha)
{
    // Blending is needed if either the whole image is translucent or single pixels are; only an
    // opaque image at alpha 255 takes the plain copy. For L8 the operation stays the same, and
    // alpha alone tells the engine about translucency.
    const bool blend = alpha < 255 || hasTransparentPixels;
    uint32_t operation;
    if (srcFormat == Bitmap::L8)
    {
        operation = BLIT_OP_COPY_L8;
    }
    else if (srcFormat == Bitmap::ARGB8888)
    {
        operation = blend ? BLIT_OP_COPY_ARGB8888_WITH_ALPHA : BLIT_OP_COPY_ARGB8888;
    }
    else
    {
        operation = blend ? BLIT_OP_COPY_WITH_ALPHA : BLIT_OP_COPY;
    }
    const BlitOp blitOp = describeBlit(
        operation, pSrc, pClut, colortype(0),
        getDstAddress(x, y, getClientFrameBuffer(), dstWidth, dstFormat), width, height, srcWidth, dstWidth,
        alpha, static_cast<uint8_t>(srcFormat), static_cast<uint8_t>(dstFormat), replaceBgAlpha, false);

    HMI_ASSERT((width > 0) && (height > 0) && "Cannot blit empty rect");
    // Operations are bit flags, so this tests whether the engine offers the chosen one.
    HMI_ASSERT((blitOp.operation & getBlitCaps()) && "blit operation not supported");
    dma.addToQueue(blitOp);
}

void HAL::blitCopy(const uint16_t* pSrc, uint16_t x, uint16_t y, uint16_t width, uint16_t height,
                   uint16_t srcWidth, uint8_t alpha, bool hasTransparentPixels, uint16_t dstWidth,
                   Bitmap::BitmapFormat srcFormat, Bitmap::BitmapFormat dstFormat, bool replaceBgAlpha)
{
    blitCopy(pSrc, nullptr, x, y, width, height, srcWidth, alpha, hasTransparentPixels, dstWidth, srcFormat,
             dstFormat, replaceBgAlpha);
}

void HAL::blitCopy(const uint16_t* pSrc, uint16_t x, uint16_t y, uint16_t width, uint16_t height,
                   uint16_t srcWidth, uint8_t alpha, bool hasTransparentPixels, bool replaceBgAlpha)
{
    const Bitmap::BitmapFormat format = lcd().framebufferFormat();
    blitCopy(pSrc, nullptr, x, y, width, height, srcWidth, alpha, hasTransparentPixels, FRAME_BUFFER_WIDTH,
             format, format, replaceBgAlpha);
}

void HAL::blitCopyARGB8888(const uint16_t* pSrc, uint16_t x, uint16_t y, uint16_t width, uint16_t height,
                           uint16_t srcWidth, uint8_t alpha, bool replaceBgAlpha)
{
    // Passing true for transparent pixels selects the blending operation even at alpha 255,
    // because the source pixels carry their own alpha.
    blitCopy(pSrc, nullptr, x, y, width, height, srcWidth, alpha, true, FRAME_BUFFER_WIDTH, Bitmap::ARGB8888,
             lcd().framebufferFormat(), replaceBgAlpha);
}

// The caller chooses the operation, which tells how the glyph data is packed; the format fields
// both name the frame buffer's format, not the glyph's.
void HAL::blitCopyGlyph(const uint8_t* pSrc, uint16_t x, uint16_t y, uint16_t width, uint16_t height,
                        uint16_t srcWidth, colortype color, uint8_t alpha, BlitOperations operation,
                        bool replaceBgAlpha)
{
    const uint8_t format = static_cast<uint8_t>(lcd().framebufferFormat());
    const BlitOp blitOp =
        describeBlit(operation, pSrc, nullptr, color, getDstAddress(x, y, getClientFrameBuffer()), width,
                     height, srcWidth, FRAME_BUFFER_WIDTH, alpha, format, format, replaceBgAlpha, false);

    HMI_ASSERT((width > 0) && (height > 0) && "Cannot blit empty rect");
    HMI_ASSERT((blitOp.operation & getBlitCaps()) && "blit operation not supported");
    dma.addToQueue(blitOp);
}

void HAL::blitCopyWord(const uint16_t* pSrc, uint16_t x, uint16_t y, uint16_t width, uint16_t height,
                       uint16_t srcWidth, uint16_t dstWidth)
{
    // Pointer arithmetic on 16-bit units, so x, width and dstWidth count halfwords whatever the
    // frame buffer format. With x 4, y 2 and dstWidth 100 the target lies 204 halfwords, or 408
    // bytes, into the buffer.
    uint16_t* const pDst = getClientFrameBuffer() + x + static_cast<uint32_t>(y) * dstWidth;
    const BlitOp blitOp = describeBlit(BLIT_OP_COPY_16BIT, pSrc, nullptr, colortype(0), pDst, width, height,
                                       srcWidth, dstWidth, 0, 0, 0, false, false);

    HMI_ASSERT((width > 0) && (height > 0) && "Cannot blit empty rect");
    HMI_ASSERT((blitOp.operation & getBlitCaps()) && "blit operation not supported");
    dma.addToQueue(blitOp);
}

void HAL::blitFillWord(uint16_t value, uint16_t x, uint16_t y, uint16_t width, uint16_t height,
                       uint16_t dstWidth)
{
    uint16_t* const pDst = getClientFrameBuffer() + x + static_cast<uint32_t>(y) * dstWidth;
    // The fill value travels in the color field as a raw 16-bit word. There is no source, hence
    // the null pointer and the source stride of 0.
    const BlitOp blitOp = describeBlit(BLIT_OP_FILL_16BIT, nullptr, nullptr, colortype(value), pDst, width,
                                       height, 0, dstWidth, 0, 0, 0, false, false);

    HMI_ASSERT((width > 0) && (height > 0) && "Cannot fill empty rect");
    HMI_ASSERT((blitOp.operation & getBlitCaps()) && "blit fill operation not supported");
    dma.addToQueue(blitOp);
}

void HAL::blitFill(colortype color, uint16_t x, uint16_t y, uint16_t width, uint16_t height, uint8_t alpha,
                   uint16_t dstWidth, Bitmap::BitmapFormat dstFormat, bool replaceBgAlpha)
{
    const uint8_t format = static_cast<uint8_t>(dstFormat);
    const BlitOp blitOp =
        describeBlit(alpha == 255 ? BLIT_OP_FILL : BLIT_OP_FILL_WITH_ALPHA, nullptr, nullptr, color,
                     getDstAddress(x, y, getClientFrameBuffer(), dstWidth, dstFormat), width, height, 0,
                     dstWidth, alpha, format, format, replaceBgAlpha, false);

    HMI_ASSERT((blitOp.operation & getBlitCaps()) && "blit operation not supported");
    dma.addToQueue(blitOp);
}

void HAL::blitFill(colortype color, uint16_t x, uint16_t y, uint16_t width, uint16_t height, uint8_t alpha,
                   bool replaceBgAlpha)
{
    blitFill(color, x, y, width, height, alpha, FRAME_BUFFER_WIDTH, lcd().framebufferFormat(),
             replaceBgAlpha);
}

} // namespace hmi
