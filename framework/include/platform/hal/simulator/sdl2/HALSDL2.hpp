#ifndef HMI_PLATFORM_HAL_SIMULATOR_SDL2_HALSDL2_HPP
#define HMI_PLATFORM_HAL_SIMULATOR_SDL2_HALSDL2_HPP

#include <cstddef>
#include <cstdio>

#include <hmi/Bitmap.hpp>
#include <hmi/Utils.hpp>
#include <hmi/hal/HAL.hpp>
#include <hmi/hal/Types.hpp>
#include <platform/hal/simulator/sdl2/FramePacer.hpp>
#include <platform/hal/simulator/sdl2/SimulatorFrameHook.hpp>
#include <platform/hal/simulator/sdl2/SimulatorInput.hpp>
#include <platform/hal/simulator/sdl2/SimulatorLimits.hpp>
#include <platform/hal/simulator/sdl2/SimulatorPrint.hpp>
#include <platform/hal/simulator/sdl2/SimulatorScreen.hpp>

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
 * It keeps the operations the interface names and forwards them to the parts it owns: the
 * screen (SimulatorScreen: the window, the presentation of the frame buffers in it, the skins
 * and the display's placement among them), the user's input (SimulatorInput), the frame pacer
 * (FramePacer: vertical syncs from the wall clock, single-stepping) and the console settings
 * (SimulatorConsole). It calls no SDL itself. The class-wide operations the interface names
 * (single-stepping, stopping, the title) act on the simulator HAL constructed last, getActive().
 *
 * Everything runs on the thread that calls sdl_init() and taskEntry(); the input is written by
 * the event handlers and read by the framework's sampling on that same thread.
 */
class HALSDL2 : public HAL
{
public:
    /** A skin image and where the display sits inside it (the screen keeps the skins). */
    typedef SimulatorScreen::SkinInfo SkinInfo;

    HALSDL2(DMA_Interface& dmaInterface, LCD& display, TouchController& tc, uint16 width, uint16 height);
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
    /** Makes adr the shown buffer; the frame step presents it (presentFrame). */
    virtual void setTFTFrameBuffer(uint16* adr) override;
    virtual void performDisplayOrientationChange() override;
    /**
     * A touch sample of the simulator's touch panel: the display as the window shows it, so its
     * samples are display pixels already and reach the gestures unturned (and uncalibrated:
     * the mouse needs no calibration).
     */
    virtual void touch(int32 x, int32 y) override;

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
        pacer.setInterval(ms);
    }
    float getVsyncInterval() const { return pacer.getInterval(); }

    static void setWindowTitle(const char* title) { customTitle = title; }
    static const char* getWindowTitle();

    /** Loads portrait.png or landscape.png from the executable's folder; (x, y) is the display's place in it.
     */
    void loadSkin(DisplayOrientation orientation, int x, int y);
    /**
     * Loads the skin of an orientation from any image file, with the display in its middle.
     * An image that cannot be read, is larger than limits::MAX_SKIN_SIZE along a side or smaller
     * than the display is refused: the message naming the file and the reason is returned for
     * the caller to report, and that orientation then has no skin.
     */
    Result loadSkinFile(DisplayOrientation orientation, const char* path);

    static void setSingleStepping(bool enabled);
    static bool isSingleStepping();
    static void singleStep(uint16 steps = 1);

    /** The main loop ends at its next pass. */
    static void stopApplication();

    bool getWindowVisible() const { return screen.isWindowVisible(); }
    /** Stores the visibility used when the window is next created; with applyNow an open window is
     * re-created. */
    void setWindowVisible(bool visible, bool applyNow = false);

    bool getConsoleVisible() const { return console.isVisible(); }
    /** Stores whether the console may be shown; with applyNow the console is shown or hidden at once. */
    void setConsoleVisible(bool visible, bool applyNow = false)
    {
        console.setVisible(visible);
        if (applyNow)
        {
            hmi_enable_stdio();
        }
    }

    FILE* getPrintFile() const { return console.getPrintFile(); }
    /** Closes any open print file, then opens filename (truncating) unless it is null. */
    bool printToFile(const char* filename) { return console.printToFile(filename); }

    /** The process's arguments as narrow strings that live for the whole run. */
    static char** getArgv(int* argc);

    /** Writes programPath followed by filename into buffer (at most bufferSize bytes) and returns buffer. */
    char* localFileName(char* buffer, size_t bufferSize, const char* filename) const;

    /** Touch sample in display coordinates from the touch queue. */
    bool doSampleTouch(int32& x, int32& y);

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

    /** The simulator HAL constructed last (and not yet destroyed), or null. */
    static HALSDL2* getActive() { return active; }

    SimulatorInput& getInput() { return input; }
    SimulatorScreen& getScreen() { return screen; }
    SimulatorPresentation& getPresentation() { return screen.getPresentation(); }
    SimulatorWindow& getWindow() { return screen.getWindow(); }

    /**
     * Runs without a window: sdl_init then opens no video device and the frames are run by
     * runFrames on simulated time. Set before sdl_init.
     */
    void setHeadless(bool enabled) { headless = enabled; }
    bool isHeadless() const { return headless; }
    /**
     * Runs count frame steps as the main loop does, on simulated time: each is one vertical
     * sync followed by the frame step. Window events are neither waited for nor handled.
     * Stops early when the application is stopped.
     */
    void runFrames(uint32 count);
    /**
     * One frame step: the hook's beforeFrame, the back porch (buffer swap and one HAL::tick,
     * timed), the front porch, the presentation of the swapped frame, the queued screenshot,
     * and the hook's afterFrame.
     */
    void frameStep();
    /** Shows the frame the last buffer swap handed over, when there is one not yet shown. */
    void presentFrame();
    /** The complete display image (unzoomed, display orientation, blue-green-red), or null. */
    const uint8* getDisplayImage();
    /** Figures of the last frame step. */
    const SimulatorFrameStats& getLastFrameStats() const { return lastStats; }
    /** Receives every frame step (null for none); the caller keeps it alive. */
    void setFrameHook(SimulatorFrameHook* hook) { frameHook = hook; }
    /// Largest zoom (limits::MAX_ZOOM).
    static constexpr int MAX_ZOOM = limits::MAX_ZOOM;
    /**
     * Shows every display pixel (and the skin's) as zoom x zoom window pixels, within the limits;
     * an open window is made again in the new size. Ctrl+plus and Ctrl+minus step it.
     * Screenshots and the clipboard keep the unzoomed image.
     */
    void setZoom(int zoom);
    int getZoom() const { return screen.getZoom(); }

    /**
     * sdl_init failed because there is no display to open the window on (it said so and how
     * to run without one): the program ends with status 1.
     */
    bool isDisplayMissing() const { return displayMissing; }

    /** Whether the main loop still runs. */
    bool isRunning() const { return alive; }

protected:
    /** Takes the directory part of the executable path arg into programPath. */
    void setProgramPath(const char* arg);

    void recreateWindow(bool updateContent = true);
    void pushTouch(bool down) { input.pushTouch(down); }
    bool popTouch() { return input.popTouch(); }
    static void updateTitle();
    void alphaChannelCheck(SDL_Surface* surface, bool& isOpaque, bool& hasSemiTransparency)
    {
        SimulatorScreen::alphaChannelCheck(surface, isOpaque, hasSemiTransparency);
    }
    /** The skin of the display's orientation becomes current (none when it has no image). */
    void updateCurrentSkin();

    /** The main loop of a window: events, frame pacing from the clock, frame steps. */
    void runWindowLoop();
    /** Handles one window-system event of the main loop. */
    void handleEvent(const SDL_Event& event);
    void handleKeyRelease(int keycode, int modifiers);
    /** Redraws the whole display from the shown frame buffer. */
    void redrawWholeDisplay();
    /** Moves the window by the global mouse travel since the right-button drag began. */
    void moveDraggedWindow();
    /** Draws the whole window from the display texture and the skin, without presenting it. */
    void composeWindow() { screen.compose(); }
    /** Builds and sets this HAL's window title. */
    void refreshTitle();
    /** Makes surface (or none, when null) the skin of an orientation, the display at (x, y) in it. */
    void setSkin(DisplayOrientation orientation, SDL_Surface* surface, int x, int y);
    /** The display's size with the given orientation. */
    void displaySizeIn(DisplayOrientation orientation, int& width, int& height) const;
    /** Releases the window, the buffers and the transfer thread; SDL's subsystems are handed back. */
    void shutdown();
    /** At process exit: shuts the active simulator down and SDL with it. */
    static void cleanupAtExit();

    FramePacer pacer;         ///< vertical syncs from the wall clock, single-stepping
    char programPath[300];    ///< directory of the executable, with trailing separator
    SimulatorConsole console; ///< whether the console may be shown, and the print file
    SimulatorClock* clock;    ///< wall clock of the main loop

    SimulatorScreen screen; ///< window, presentation, skins and the display's placement
    SimulatorInput input;

    bool sdl_initialized;   ///< sdl_init succeeded and nothing has been shut down since
    bool displayMissing;    ///< sdl_init found no display to open the window on
    bool headless;          ///< no window: frames run on simulated time
    bool alive;             ///< the main loop runs while this is true
    bool debugInfoEnabled;  ///< title shows mouse position and colour
    bool statisticsInTitle; ///< the title shows the frame statistics (F6)
    int screenshotcount;    ///< frames still to be saved as screenshots
    int pressedKey;         ///< the key last pressed and not yet released, 0 for none
    int pressedModifiers;   ///< the modifiers held when pressedKey went down
    SimulatorFrameHook* frameHook;
    SimulatorFrameStats frameStats; ///< figures of the frame step under way
    SimulatorFrameStats lastStats;  ///< figures of the last finished frame step
    uint32 framesRun;

    static uint16 icon[1024];       ///< 32 x 32 RGB565 window icon
    static const char* customTitle; ///< window title set by the application, or null
    static HALSDL2* active;         ///< the simulator HAL constructed last
};

} // namespace hmi

#endif // HMI_PLATFORM_HAL_SIMULATOR_SDL2_HALSDL2_HPP
