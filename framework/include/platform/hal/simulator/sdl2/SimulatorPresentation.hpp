#ifndef HMI_PLATFORM_HAL_SIMULATOR_SDL2_SIMULATORPRESENTATION_HPP
#define HMI_PLATFORM_HAL_SIMULATOR_SDL2_SIMULATORPRESENTATION_HPP

#include <cstddef>

#include <hmi/Bitmap.hpp>
#include <hmi/hal/Types.hpp>
#include <platform/hal/simulator/sdl2/DisplayPlacement.hpp>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Thread;

namespace hmi
{
class FrameBufferAllocator;

/**
 * The road from the frame buffers the framework draws into to the pixels of the window.
 *
 * It owns the three frame buffers (two for double buffering and the animation storage), the
 * area flushed since the last presentation, the 24-bit images (blue, green, red bytes per
 * pixel, rows without gaps) in frame-buffer and in display orientation, and the textures the
 * window is composed from. The 24-bit images follow the shown frame buffer: after the first
 * full conversion only the area a presentation brings in is converted again, which is
 * exact because the shown buffer only ever differs from the last presented one inside the
 * flushed area.
 */
class SimulatorPresentation
{
public:
    SimulatorPresentation();
    ~SimulatorPresentation();

    /**
     * Allocates the three frame buffers of words 16-bit words each for a frame buffer of
     * width x height pixels (any previous buffers are freed); the shown buffer becomes the first.
     */
    void allocateFrameBuffers(uint16 width, uint16 height, size_t words);
    /** Frees the frame buffers and the 24-bit images. */
    void releaseFrameBuffers();

    uint16* getFirstBuffer() const { return singleBuffer; }
    uint16* getSecondBuffer() const { return doubleBuffer; }
    uint16* getAnimationStorage() const { return animationStorage; }
    uint16* getShownBuffer() const { return shown; }
    void setShownBuffer(uint16* buffer) { shown = buffer; }
    uint16 getFrameBufferWidth() const { return frameBufferWidth; }
    uint16 getFrameBufferHeight() const { return frameBufferHeight; }
    /** Sets the frame-buffer size the conversions work with, without allocating buffers. */
    void setFrameBufferSize(uint16 width, uint16 height);

    /** The buffer swap handed over a frame whose area (display pixels) is yet to be shown. */
    void holdFrame(const Rect& area)
    {
        heldArea.expandToFit(area);
        frameHeld = true;
    }
    /** The frame the swap handed over, once: false when none waits; area is what to show. */
    bool takeHeldFrame(Rect& area)
    {
        area = heldArea;
        heldArea = Rect();
        const bool held = frameHeld;
        frameHeld = false;
        return held;
    }

    /** Adds rect to the area flushed since the last presentation. */
    void addDirty(const Rect& rect);
    const Rect& getDirty() const { return dirty; }
    void clearDirty() { dirty = Rect(); }

    /**
     * The 24-bit image of src (frame-buffer orientation). With onlyRows set, only the frame-
     * buffer pixels of the display area onlyArea are converted; the rest of the image is
     * kept from earlier conversions (the first conversion, or one after a change of buffer,
     * format or size, converts everything anyway). An RGB888 frame buffer is used as it is.
     */
    uint8* toFrameBuffer24(const uint16* src, Bitmap::BitmapFormat format, const Rect* onlyArea = 0);
    /**
     * The 24-bit image src in display orientation: src itself when the display shows the
     * frame buffer unturned and uncut, else the display image, of which only area is
     * rebuilt when given.
     */
    uint8* toDisplay24(uint8* src, const Rect* area = 0);
    /** The 24-bit images no longer follow the shown buffer: the next conversions are whole ones. */
    void forgetImages()
    {
        frameBuffer24Complete = false;
        display24Complete = false;
    }
    /** The shown frame buffer as a complete 24-bit display-oriented image, or null before allocation. */
    uint8* displayImage(Bitmap::BitmapFormat format);

    /** The 24-bit frame-buffer-oriented image, or null before the first conversion. */
    const uint8* getFrameBuffer24() const { return frameBuffer24; }
    bool isFrameBuffer24Allocated() const { return frameBuffer24Allocated; }

    /**
     * Copies area of the display image display24 into the display texture of renderer
     * (created on first use; a new texture is filled completely).
     */
    void upload(SDL_Renderer* renderer, const Rect& area, const uint8* display24);
    /**
     * Draws the window without presenting it: black, the skin when it lies under the display,
     * the display texture where placement puts it, and the skin when it lies over the
     * display. skinUnder tells which; a null skin draws none. With windowArea
     * given, a renderer that keeps its back buffer and a window composed completely before,
     * only that area (window pixels) is drawn again; otherwise the whole window is. True when
     * only windowArea was drawn.
     */
    bool compose(SDL_Renderer* renderer, SDL_Surface* skin, bool skinUnder, const DisplayPlacement& placement,
                 const Rect* windowArea = 0);
    /** Whether the renderer's back buffer keeps its pixels from one present to the next. */
    void setKeepsBackBuffer(bool keeps) { keepsBackBuffer = keeps; }
    /** The next composition draws the whole window (its pixels were lost or drawn over). */
    void invalidateWindow() { windowComplete = false; }
    /** Forgets the textures; called before their renderer is destroyed. */
    void releaseTextures();

    /**
     * Partial frame-buffer strategy: starts the thread "FB TransferThread", which copies every
     * block the allocator marks ready into the shown buffer (16 or 24-bit frame buffers only).
     */
    void startTransfer(FrameBufferAllocator& allocator, Bitmap::BitmapFormat format);
    /** Ends the transfer thread, when there is one, and waits for it. */
    void stopTransfer();

private:
    SimulatorPresentation(const SimulatorPresentation&);
    SimulatorPresentation& operator=(const SimulatorPresentation&);

    /** Converts the frame-buffer area part of src into frameBuffer24. */
    void convertArea(const uint16* src, Bitmap::BitmapFormat format, const Rect& part);
    /** Body of the transfer thread; data is the presentation. */
    static int transferThreadMain(void* data);

    uint16* singleBuffer;
    uint16* doubleBuffer;
    uint16* animationStorage;
    uint16* shown;
    uint16 frameBufferWidth;
    uint16 frameBufferHeight;
    Rect dirty;
    bool frameHeld; ///< a swapped frame waits to be shown
    Rect heldArea;  ///< the area of the swapped frame to show

    uint8* frameBuffer24;                 ///< 24-bit image, frame-buffer orientation
    bool frameBuffer24Allocated;          ///< allocated here rather than borrowed from an RGB888 buffer
    size_t frameBuffer24Size;             ///< bytes allocated
    Bitmap::BitmapFormat convertedFormat; ///< format of the last conversion
    bool frameBuffer24Complete;           ///< every row of frameBuffer24 has been converted
    uint8* display24;                     ///< 24-bit image, display orientation
    size_t display24Size;
    bool display24Complete;
    int display24Width; ///< layout display24 was built for
    int display24Height;
    DisplayRotation display24Rotation;

    SDL_Texture* displayTexture; ///< the whole display image
    uint32 displayTextureFormat; ///< its SDL pixel format
    int displayTextureWidth;
    int displayTextureHeight;
    SDL_Texture* skinTexture;        ///< texture of skinTextureSurface
    SDL_Surface* skinTextureSurface; ///< the skin surface skinTexture was made from
    bool keepsBackBuffer;            ///< the renderer's back buffer survives a present
    bool windowComplete;             ///< the back buffer holds the whole composed window

    SDL_Thread* transferThread;          ///< copies finished blocks (partial strategy), or null
    bool transferStopping;               ///< tells the transfer thread to end
    FrameBufferAllocator* transferFrom;  ///< the allocator the thread empties
    Bitmap::BitmapFormat transferFormat; ///< the frame buffer's format, fetched once
};
} // namespace hmi

#endif // HMI_PLATFORM_HAL_SIMULATOR_SDL2_SIMULATORPRESENTATION_HPP
