#ifndef HMI_PLATFORM_HAL_SIMULATOR_SDL2_HALSDL2_HPP
#define HMI_PLATFORM_HAL_SIMULATOR_SDL2_HALSDL2_HPP

#include <cstddef>
#include <cstdio>

#include <hmi/Bitmap.hpp>
#include <hmi/Utils.hpp>
#include <hmi/hal/HAL.hpp>
#include <hmi/hal/Types.hpp>

// SDL types are only named through pointers here, so users of this header need no SDL include path.
struct SDL_Surface;
union SDL_Event;

namespace hmi
{
class SimulatorClock;

/**
 * The HAL of the desktop simulator. It opens an SDL2 window whose client area shows the
 * display (optionally inside a skin image), turns the wall clock into vertical syncs at a
 * configurable interval, turns the left mouse button into touch input and typed characters
 * into keys, and offers the developer keys (screenshots, single-stepping, flashing of
 * flushed areas, skins, restart of the start screen).
 *
 * Everything runs on the thread that calls sdl_init() and taskEntry(); the static input
 * members are written by the event handlers and read by the framework's sampling on that
 * same thread.
 */
class HALSDL2 : public HAL
{
public:
    /** A skin image and where the display sits inside it. The HAL never frees the surfaces. */
    class SkinInfo
    {
    public:
        SkinInfo() : surface(0), isOpaque(true), hasSemiTransparency(false), offsetX(0), offsetY(0) {}
        virtual ~SkinInfo() {}

        SDL_Surface* surface;     ///< the loaded skin image, or null
        bool isOpaque;            ///< no pixel of the skin is fully transparent
        bool hasSemiTransparency; ///< some pixel has an alpha strictly between 0 and opaque
        int offsetX;              ///< x of the display's top-left corner inside the skin
        int offsetY;              ///< y of the display's top-left corner inside the skin
    };

    HALSDL2(DMA_Interface& dma, LCD& display, TouchController& tc, uint16 width, uint16 height);
    virtual ~HALSDL2();

    // Overrides of HAL, in the base's slot order.
    virtual void setFrameBufferSize(uint16 width, uint16 height) override;
    virtual void taskEntry() override;
    virtual void flushFrameBuffer() override;
    virtual void flushFrameBuffer(const Rect& rect) override;
    virtual uint16* getTFTFrameBuffer() const override;
    virtual void configureInterrupts() override {}
    virtual void enableInterrupts() override {}
    virtual void disableInterrupts() override {}
    virtual void enableLCDControllerInterrupt() override {}
    virtual bool sampleKey(uint8& key) override;
    virtual void setTFTFrameBuffer(uint16* adr) override;
    virtual void performDisplayOrientationChange() override;

    // Operations added by the simulator, in slot order.
    /** Initialises SDL, allocates the frame buffers and opens the window. The count is not used. */
    virtual bool sdl_init(int argcount, char** args);
    /** The next n frames are each saved as a screenshot. */
    virtual void saveNextScreenshots(int n);
    /** Saves the window as screenshots/folder/filename, or screenshots/filename when folder is null. */
    virtual void saveScreenshot(char* folder, char* filename);
    /** Puts the current display image on the desktop clipboard as a 24-bit bitmap. */
    virtual void copyScreenshotToClipboard();
    /** Turns flashing of every flushed area on or off. */
    virtual void setFlashInvalidatedAreas(bool flash);
    /** Draws rect of the display-oriented 24-bit image frameBuffer into the window and presents it. */
    virtual void renderLCD_FrameBufferToMemory(const Rect& rect, uint8* frameBuffer);
    virtual void configureLCDInterrupt() {}

    /** Saves the window under a name made from the local time. */
    void saveScreenshot();

    /** Vertical-sync interval in milliseconds; the main loop raises one sync per elapsed interval. */
    void setVsyncInterval(float ms)
    {
        // A zero or negative interval would make the main loop count syncs forever.
        HMI_ASSERT(ms > 0.0f && "Vsync interval must be positive");
        msBetweenTicks = ms;
        msPassed = 0.0f;
    }

    static void setWindowTitle(const char* title) { customTitle = title; }
    static const char* getWindowTitle();

    /** Loads portrait.png or landscape.png from the executable's folder; (x, y) is the display's place in it.
     */
    void loadSkin(DisplayOrientation orientation, int x, int y);

    static void setSingleStepping(bool enabled);
    static bool isSingleStepping() { return singleSteppingEnabled; }
    static void singleStep(uint16 steps = 1);

    /** The main loop ends at its next pass. */
    static void stopApplication();

    bool getWindowVisible() const { return isWindowVisible; }
    /** Stores the visibility used when the window is next created; with applyNow an open window is
     * re-created. */
    void setWindowVisible(bool visible, bool applyNow = false);

    bool getConsoleVisible() const { return isConsoleVisible; }
    /** Stores whether the console may be shown; with applyNow the console is shown or hidden at once. */
    void setConsoleVisible(bool visible, bool applyNow = false)
    {
        isConsoleVisible = visible;
        if (applyNow)
        {
            hmi_enable_stdio();
        }
    }

    FILE* getPrintFile() const { return printFile; }
    /** Closes any open print file, then opens filename (truncating) unless it is null. */
    bool printToFile(const char* filename);

    /** The process's arguments as narrow strings that live for the whole run. */
    static char** getArgv(int* argc);

    /** Writes programPath followed by filename into buffer (at most bufferSize bytes) and returns buffer. */
    char* localFileName(char* buffer, size_t bufferSize, const char* filename) const;

    /** Touch sample in display coordinates from the touch queue; used by SDL2TouchController. */
    bool doSampleTouch(int32& x, int32& y) const;

    int getCurrentSkinX() const;
    int getCurrentSkinY() const;

    /** 24-bit (blue, green, red) image of the frame buffer src, in frame-buffer orientation. */
    static uint8* scaleTo24bpp(uint16* src, Bitmap::BitmapFormat format);
    /** The 24-bit frame-buffer image src in display orientation (src itself when nothing changes). */
    static uint8* doRotate(uint8* src);

    /** Replaces the clock the main loop paces frames from (null restores the SDL clock). */
    void setClock(SimulatorClock* clock);

    /** Directory of the executable as taken from the first argument, with its trailing separator. */
    const char* getProgramPath() const { return programPath; }

protected:
    /** Takes the directory part of the executable path arg into programPath. */
    void setProgramPath(const char* arg);

    void recreateWindow(bool updateContent = true);
    void pushTouch(bool down) const;
    bool popTouch() const;
    static void updateTitle();
    void alphaChannelCheck(SDL_Surface* surface, bool& isOpaque, bool& hasSemiTransparency);
    void updateCurrentSkin();

    /** Handles one window-system event of the main loop. */
    void handleEvent(const SDL_Event& event);
    void handleKeyRelease(int keycode, int modifiers);
    /** Redraws the whole display from the shown frame buffer. */
    void redrawWholeDisplay();
    /** Moves the window by the global mouse travel since the right-button drag began. */
    void moveDraggedWindow();
    bool isSkinShown() const;
    /**
     * Draws the whole window from the display texture and the skin, without presenting it.
     * Every presentation composes the complete window, so renderers that do not keep the
     * back buffer between presents still show a whole picture.
     */
    void composeWindow();
    /** Gives the window the 32 x 32 icon. */
    static void setWindowIcon();

    float msBetweenTicks;    ///< vertical-sync interval in milliseconds
    float msPassed;          ///< milliseconds accumulated since the last vertical sync
    char programPath[300];   ///< directory of the executable, with trailing separator
    SkinInfo portraitSkin;   ///< skin in portrait orientation
    SkinInfo landscapeSkin;  ///< skin in landscape orientation
    SkinInfo* currentSkin;   ///< skin of the current orientation, or null
    bool isSkinActive;       ///< skins are drawn and shape the window
    bool isWindowBorderless; ///< plain (unskinned) window has no border
    bool isWindowVisible;    ///< window is created visible
    bool isConsoleVisible;   ///< console window may be shown
    FILE* printFile;         ///< optional copy of all console output
    SimulatorClock* clock;   ///< wall clock of the main loop

    static bool debugInfoEnabled;     ///< title shows mouse position and colour
    static uint16 icon[1024];         ///< 32 x 32 RGB565 window icon
    static const char* customTitle;   ///< window title set by the application, or null
    static bool flashInvalidatedRect; ///< flushed areas flash before they are shown
    static int32 _xMouse;             ///< last mouse position, window coordinates
    static int32 _yMouse;
    static int32 _x; ///< last touch position, window coordinates
    static int32 _y;
    static bool isWindowBeingDragged; ///< right button is moving the window
    static int initialWindowX;        ///< window and global mouse position when the drag began
    static int initialWindowY;
    static int initialMouseX;
    static int initialMouseY;
    static bool _lastTouch;            ///< last touch state handed out
    static bool _touches[5];           ///< queue of touch states, alternating
    static int _numTouches;            ///< entries in the queue
    static uint8 keyPressed;           ///< pending key, 0 for none
    static bool singleSteppingEnabled; ///< frames only run when steps are allowed
    static uint16 singleSteppingSteps; ///< frames still allowed while single-stepping
};

} // namespace hmi

#endif // HMI_PLATFORM_HAL_SIMULATOR_SDL2_HALSDL2_HPP
