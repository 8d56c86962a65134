#ifndef HMI_HAL_HAL_HPP
#define HMI_HAL_HAL_HPP

// The hardware-abstraction layer: the one object that knows the DMA engine, the display
// driver and the touch controller, keeps the frame buffers and the display geometry, and
// turns the display controller's signals into frames.
//
// One frame, as a platform raises it: vSync() once per elapsed refresh period (counted),
// backPorchExited() (show a finished frame, then tick()), frontPorchEntered() (DMA may run).
// tick() begins a frame unless the previous one still waits to be shown, delivers one
// application tick (or one per counted vertical sync with compensation), samples touch and
// keys, draws the invalidated areas and requests the buffer swap when anything was drawn.

#include <hmi/Bitmap.hpp>
#include <hmi/UIEventListener.hpp>
#include <hmi/hal/Assert.hpp>
#include <hmi/hal/BlitOp.hpp>
#include <hmi/hal/DMA.hpp>
#include <hmi/hal/FrameBufferAllocator.hpp>
#include <hmi/hal/Gestures.hpp>
#include <hmi/hal/TouchController.hpp>
#include <hmi/hal/Types.hpp>

namespace hmi
{
class LCD;
class Drawable;
class FlashDataReader;

/// Optional cycle counter behind the MCU load figure; never installed in the simulator.
class MCUInstrumentation
{
public:
    virtual ~MCUInstrumentation() {}
    virtual void init() {}
    // Converts a cycle difference to microseconds by dividing by the whole megahertz of the clock.
    // At 168000000 Hz the divisor is 168, so 16800 cycles give 100. The unsigned subtraction stays
    // right across one wrap of the counter: from 0xFFFFFF00 to 0x00000100 is 512 cycles. The clock
    // must be at least 1000000 Hz, because a smaller value makes the divisor zero, and a
    // fractional megahertz is dropped.
    virtual uint32 getElapsedUS(uint32 start, uint32 now, uint32 clockfrequency)
    {
        return (now - start) / (clockfrequency / 1000000);
    }
    virtual uint32 getCPUCycles() = 0;
    virtual void setMCUActive(bool active) = 0;
    uint32 getCCConsumed() const { return cc_consumed; }
    void setCCConsumed(uint32 consumed) { cc_consumed = consumed; }

protected:
    MCUInstrumentation() : cc_consumed(0) {}
    uint32 cc_consumed;
};

class HAL
{
public:
    enum FrameRefreshStrategy
    {
        REFRESH_STRATEGY_DEFAULT = 0,
        REFRESH_STRATEGY_OPTIM_SINGLE_BUFFER_TFT_CTRL = 1,
        REFRESH_STRATEGY_PARTIAL_BUFFER_TFT_CTRL = 2,
        REFRESH_STRATEGY_PARTIAL_FRAMEBUFFER = 3
    };

    enum RenderingMethod
    {
        SOFTWARE = 0,
        HARDWARE = 1
    };

    HAL(DMA_Interface& dmaInterface, LCD& display, TouchController& tc, uint16 width, uint16 height);

    static HAL* getInstance() { return instance; }

    /// Installs the flash reader fonts read unaddressable data through; it need not wait for
    /// a HAL to exist. Null removes it.
    static void setFlashDataReader(FlashDataReader* reader) { flashDataReader = reader; }
    /// The installed flash reader, reachable without a HAL instance.
    static FlashDataReader* getInstalledFlashDataReader() { return flashDataReader; }

    /// The driver all drawing goes through: the auxiliary one while it is selected.
    static LCD& lcd()
    {
        // Both conditions are needed: with the flag set but no auxiliary driver installed, drawing
        // falls back to the main driver. The instance is dereferenced directly, so a HAL must
        // exist before anything draws.
        if (instance->useAuxiliaryLCD && instance->auxiliaryLCD)
        {
            return *instance->auxiliaryLCD;
        }
        return instance->lcdRef;
    }

    virtual ~HAL() {}

    virtual void setDisplayOrientation(DisplayOrientation orientation)
    {
        // Only records the request. DISPLAY_ROTATION is untouched here, so getDisplayOrientation()
        // keeps reporting the old orientation until the change is carried out. A second request
        // made before then replaces the first.
        requestedOrientation = orientation;
        displayOrientationChangeRequested = true;
    }

    virtual void setFrameBufferSize(uint16 width, uint16 height)
    {
        // The check compares with the current display size, so DISPLAY_WIDTH and DISPLAY_HEIGHT
        // must already be set. A buffer larger than the display is allowed, for example 512 x 272
        // for a 480 x 272 panel.
        HMI_ASSERT(width >= DISPLAY_WIDTH && height >= DISPLAY_HEIGHT &&
                   "Framebuffer cannot be smaller than display");
        FRAME_BUFFER_WIDTH = width;
        FRAME_BUFFER_HEIGHT = height;
    }

    virtual void initialize();
    virtual void taskEntry();
    virtual void flushFrameBuffer() { clientDirty = true; }
    // The area is ignored here, and either overload marks the whole client buffer dirty. An
    // override that replaces this body must still set clientDirty, or isClientDirty() will not
    // report the drawing.
    virtual void flushFrameBuffer(const Rect&) { clientDirty = true; }
    virtual void allowDMATransfers();
    virtual void flushDMA();
    virtual void submitGPU2D() {}
    virtual uint16* lockFrameBuffer();
    virtual void unlockFrameBuffer();
    virtual uint16* getTFTFrameBuffer() const = 0;
    virtual bool blockCopy(void* dest, const void* src, uint32_t numBytes);
    virtual uint32_t getBlitCaps();

    // The blitCopy overloads share one name, so a derived class that overrides just one hides the
    // others from calls made through the derived type. A using declaration brings them back; calls
    // through a HAL reference are not affected.
    virtual void blitCopy(const uint16_t* pSrc, const uint8_t* pClut, uint16_t x, uint16_t y, uint16_t width,
                          uint16_t height, uint16_t srcWidth, uint8_t alpha, bool hasTransparentPixels,
                          uint16_t dstWidth, Bitmap::BitmapFormat srcFormat, Bitmap::BitmapFormat dstFormat,
                          bool replaceBgAlpha);
    virtual void blitCopy(const uint16_t* pSrc, uint16_t x, uint16_t y, uint16_t width, uint16_t height,
                          uint16_t srcWidth, uint8_t alpha, bool hasTransparentPixels, uint16_t dstWidth,
                          Bitmap::BitmapFormat srcFormat, Bitmap::BitmapFormat dstFormat,
                          bool replaceBgAlpha);
    virtual void blitCopy(const uint16_t* pSrc, uint16_t x, uint16_t y, uint16_t width, uint16_t height,
                          uint16_t srcWidth, uint8_t alpha, bool hasTransparentPixels, bool replaceBgAlpha);
    virtual void blitCopyWord(const uint16_t* pSrc, uint16_t x, uint16_t y, uint16_t width, uint16_t height,
                              uint16_t srcWidth, uint16_t dstWidth);
    virtual void blitFillWord(uint16_t value, uint16_t x, uint16_t y, uint16_t width, uint16_t height,
                              uint16_t dstWidth);
    virtual void blitCopyARGB8888(const uint16_t* pSrc, uint16_t x, uint16_t y, uint16_t width,
                                  uint16_t height, uint16_t srcWidth, uint8_t alpha, bool replaceBgAlpha);
    virtual void blitCopyGlyph(const uint8_t* pSrc, uint16_t x, uint16_t y, uint16_t width, uint16_t height,
                               uint16_t srcWidth, colortype color, uint8_t alpha, BlitOperations operation,
                               bool replaceBgAlpha);
    virtual void blitFill(colortype color, uint16_t x, uint16_t y, uint16_t width, uint16_t height,
                          uint8_t alpha, uint16_t dstWidth, Bitmap::BitmapFormat dstFormat,
                          bool replaceBgAlpha);
    virtual void copyFromTFTToClientBuffer(Rect region);
    virtual void blitFill(colortype color, uint16_t x, uint16_t y, uint16_t width, uint16_t height,
                          uint8_t alpha, bool replaceBgAlpha);

    virtual void registerEventListener(UIEventListener& l)
    {
        // The listener is kept in two places: here, and in gestures, which reports clicks, drags
        // and swipes to it. An override must update both, or the two sources of events would go to
        // different listeners.
        listener = &l;
        gestures.registerEventListener(l);
    }

    virtual uint16* copyFBRegionToMemory(Rect meAbs);
    virtual uint16* copyFBRegionToMemory(Rect meAbs, uint16* dst, uint32 stride);
    virtual void backPorchExited()
    {
        // The swap comes first so that a finished frame no longer counts as waiting when tick()
        // runs. In the reverse order tick() would find it still pending and would not begin a new
        // frame.
        swapFrameBuffers();
        tick();
    }
    virtual void configureInterrupts() = 0;
    virtual void enableInterrupts() = 0;
    virtual void disableInterrupts() = 0;
    virtual void enableLCDControllerInterrupt() = 0;
    // Reports that no key is pressed and leaves the argument unwritten, so a caller may read the
    // key only after a true result.
    virtual bool sampleKey(uint8&) { return false; }
    virtual void setFrameBufferStartAddresses(void* frameBuffer, void* doubleBuffer, void* animationStorage);
    virtual void setAnimationStorage(void* animationStorage)
    {
        // The pointer and the flag change together, so USE_ANIMATION_STORAGE is true exactly when
        // the storage set here is not null. Passing null switches the storage off.
        frameBuffer2 = static_cast<uint16*>(animationStorage);
        USE_ANIMATION_STORAGE = animationStorage != nullptr;
    }
    virtual uint16 configurePartialFrameBuffer(uint16 x, uint16 y, uint16 width, uint16 height);
    virtual void configurePartialFrameBufferTFT(int16 block);
    virtual void waitForTFTLines(uint16) {}
    /// The reader of asset data the processor cannot address directly: the one installed with
    /// setFlashDataReader(), null when none is.
    virtual FlashDataReader* getFlashDataReader() const { return flashDataReader; }
    virtual void taskDelay(uint16 ms)
    {
        // Without an installed delay function the call returns at once, so a loop that polls with
        // taskDelay() then spins without giving up the processor.
        if (taskDelayFunc)
        {
            taskDelayFunc(ms);
        }
    }
    // Without an override this is 65535 wherever the display is, and waitForTFTLines() returns
    // immediately. Code that follows the display's line position needs a platform that implements
    // both.
    virtual uint16 getTFTCurrentLine() { return 0xFFFF; }
    virtual DMAType getDMAType() { return dma.getDMAType(); }
    virtual void drawDrawableInDynamicBitmap(Drawable& drawable, BitmapId id);
    virtual void drawDrawableInDynamicBitmap(Drawable& drawable, BitmapId id, const Rect& rect);
    virtual void partialTFTDeadlineMissed() {}
    virtual void tick();
    virtual bool beginFrame();
    virtual void endFrame();
    // After this call getTFTFrameBuffer() has to report the same address. getClientFrameBuffer()
    // picks the drawing buffer by comparing that pointer with frameBuffer0, so a stale answer
    // under double buffering would direct drawing into the buffer being shown.
    virtual void setTFTFrameBuffer(uint16* address) = 0;
    virtual void touch(int32 x, int32 y);
    virtual void noTouch();
    virtual void performDisplayOrientationChange();
    // The cache hooks are empty, which suits memory that is not cached. Where the processor caches
    // the frame buffer, a platform overrides them, since the processor and a DMA engine could
    // otherwise see different contents.
    virtual void InvalidateCache() {}
    virtual void FlushCache() {}
    virtual void InvalidateTextureCache() {}

    LCD* getAuxiliaryLCD() const { return auxiliaryLCD; }
    void setAuxiliaryLCD(LCD* auxLCD) { auxiliaryLCD = auxLCD; }
    FrameBufferAllocator* getFrameBufferAllocator() const { return frameBufferAllocator; }
    void setFrameBufferAllocator(FrameBufferAllocator* allocator) { frameBufferAllocator = allocator; }
    uint8 getFingerSize() const { return fingerSize; }
    void setFingerSize(uint8 size) { fingerSize = size; }
    uint8 getVSyncCount() const { return vSyncCnt; }
    uint16 getMaxBlockLines() const { return maxBlockLines; }
    uint8 getNumberOfBlocks() const { return numberOfBlocks; }
    void setNumberOfBlocks(uint8 blocks) { numberOfBlocks = blocks; }
    uint16* getAnimationStorage() const { return frameBuffer2; }
    uint16 getMaxDrawingHeight() const { return maxDrawingHeight; }
    uint16 getMinDrawingHeight() const { return minDrawingHeight; }
    bool getFrontPorchEntered() const { return inFrontPorch; }
    FrameRefreshStrategy getFrameRefreshStrategy() const { return refreshStrategy; }
    bool setFrameRefreshStrategy(FrameRefreshStrategy s)
    {
        // Any strategy is accepted without a check against the buffers or the hardware, so the
        // result is true in every case. The partial frame buffer strategy also needs an allocator
        // from setFrameBufferAllocator().
        refreshStrategy = s;
        return true;
    }
    // Zero is raised to 1, which samples on each tick; a rate of 3 samples on every third tick.
    void setTouchSampleRate(uint8 rate) { touchSampleRate = rate > 0 ? rate : 1; }
    uint8 getTouchSampleRate() const { return touchSampleRate; }
    void enableMCULoadCalculation(bool enabled) { updateMCULoad = enabled; }
    uint8 getMCULoadPct() const { return mcuLoadPct; }
    void setMCUInstrumentation(MCUInstrumentation* mcuInstr) { mcuInstrumentation = mcuInstr; }
    void setTaskDelayFunc(void (*delayF)(uint16)) { taskDelayFunc = delayF; }
    void setDragThreshold(uint16 value) { gestures.setDragThreshold(value); }
    // When a frame has taken three refresh periods, compensation delivers three application ticks
    // before the next drawing instead of one, so tick-driven animations keep their speed while
    // fewer frames are shown.
    void setVSyncCompensation(bool enabled) { vSyncCompensationEnabled = enabled; }
    void enableDMAAcceleration(bool enable) { useDMAAcceleration = enable; }
    bool isSwapRequested() const { return swapRequested; }
    bool isClientDirty() const { return clientDirty; }

    DisplayOrientation getDisplayOrientation() const
    {
        // Rotation by 90 degrees swaps the two orientations: a native landscape panel reports
        // portrait under rotate90, and a native portrait panel reports landscape.
        if (DISPLAY_ROTATION == rotate0)
        {
            return nativeDisplayOrientation;
        }
        return nativeDisplayOrientation == ORIENTATION_LANDSCAPE ? ORIENTATION_PORTRAIT
                                                                 : ORIENTATION_LANDSCAPE;
    }
    DisplayOrientation getNativeDisplayOrientation() const { return nativeDisplayOrientation; }

    /// The buffer to draw into: under double buffering the one the display does not show.
    uint16* getClientFrameBuffer()
    {
        // With double buffering, any shown address other than frameBuffer0 selects frameBuffer0.
        // The answer is worked out on each call, so a pointer kept across a buffer swap would then
        // address the shown buffer.
        if (USE_DOUBLE_BUFFERING && getTFTFrameBuffer() == frameBuffer0)
        {
            return frameBuffer1;
        }
        return frameBuffer0;
    }

    void swapFrameBuffers();
    void vSync()
    {
        // The counter is 8 bits wide and wraps from 255 to 0. Elapsed periods must therefore be
        // taken as an 8-bit difference: from 254 to 1 is 3.
        vSyncCnt++;
        inFrontPorch = false;
    }
    void frontPorchEntered()
    {
        // On the first call after vSync(), the flag is still false while allowDMATransfers() runs,
        // so an override of that method cannot rely on getFrontPorchEntered(). Once set, the flag
        // holds until the next vSync().
        allowDMATransfers();
        inFrontPorch = true;
    }
    void lockDMAToFrontPorch(bool enableLock) { lockDMAToPorch = enableLock; }
    void lockUnlockFrameBuffer()
    {
        // Takes the lock and gives it back at once, dropping the returned address. The caller
        // holds no lock afterwards and must not draw on the strength of this call.
        lockFrameBuffer();
        unlockFrameBuffer();
    }
    uint16* lockFrameBufferForRenderingMethod(RenderingMethod method);
    void setRenderingMethod(RenderingMethod method);
    void setMCUActive(bool active)
    {
        if (mcuInstrumentation)
        {
            mcuInstrumentation->setMCUActive(active);
        }
    }
    // Returns 0 when no instrumentation is installed, so a difference between two readings is then
    // also 0.
    uint32 getCPUCycles() { return mcuInstrumentation ? mcuInstrumentation->getCPUCycles() : 0; }

    /// Bits per pixel of the formats a frame buffer or a blit destination can have.
    uint8 getBitDepth(Bitmap::BitmapFormat format) const;
    /// Byte address of pixel (x, y) in a buffer of the given stride (pixels) and format.
    uint8* getDstAddress(uint16 x, uint16 y, uint16* startAddress, uint16 dstWidth,
                         Bitmap::BitmapFormat format) const;
    uint8* getDstAddress(uint16 x, uint16 y, uint16* startAddress) const;

    static bool isDrawing;
    static uint16 DISPLAY_WIDTH;
    static uint16 DISPLAY_HEIGHT;
    static DisplayRotation DISPLAY_ROTATION;
    static uint16 FRAME_BUFFER_WIDTH;
    static uint16 FRAME_BUFFER_HEIGHT;
    static bool USE_DOUBLE_BUFFERING;
    static bool USE_ANIMATION_STORAGE;

protected:
    /**
     * A touched sample at display pixel (x, y), after calibration and the turn from frame-buffer
     * coordinates: a press on the first touched sample, a drag for each further one.
     */
    void touchOnDisplay(int16 x, int16 y);

    static HAL* instance;
    static FlashDataReader* flashDataReader;

    // These three references are bound at construction and cannot be changed, so the objects
    // behind them must outlive the HAL.
    DMA_Interface& dma;
    LCD& lcdRef;
    TouchController& touchController;
    MCUInstrumentation* mcuInstrumentation;
    FrameBufferAllocator* frameBufferAllocator;
    Gestures gestures;
    DisplayOrientation nativeDisplayOrientation;
    void (*taskDelayFunc)(uint16);
    // The pointers are typed as 16-bit pixels whatever the real format, so plain pointer
    // arithmetic moves two bytes per step; getDstAddress() takes the format into account. The
    // destructor here releases none of the buffers.
    uint16* frameBuffer0;
    uint16* frameBuffer1;
    uint16* frameBuffer2;
    FrameRefreshStrategy refreshStrategy;
    uint8 fingerSize;
    bool lockDMAToPorch;
    LCD* auxiliaryLCD;
    bool useAuxiliaryLCD;
    UIEventListener* listener;
    int32 lastX;
    int32 lastY;
    uint8 touchSampleRate;
    uint8 touchTickCount; ///< frames since touch was last sampled
    uint8 mcuLoadPct;
    uint8 vSyncCnt;
    uint8 vSyncForFrame;
    bool vSyncCompensationEnabled;
    bool clientDirty;
    bool swapRequested;
    bool lastTouched;
    bool updateMCULoad;
    uint32 ccBegin;
    // Meaningful only while displayOrientationChangeRequested is set.
    DisplayOrientation requestedOrientation;
    bool displayOrientationChangeRequested;
    bool useDMAAcceleration;
    RenderingMethod lastRenderMethod;
    bool inFrontPorch;
    uint8 numberOfBlocks;
    uint16 maxDrawingHeight;
    uint16 minDrawingHeight;
    uint16 maxBlockLines;
};
} // namespace hmi

#endif
