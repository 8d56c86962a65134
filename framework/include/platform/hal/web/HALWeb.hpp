#ifndef HMI_PLATFORM_HAL_WEB_HALWEB_HPP
#define HMI_PLATFORM_HAL_WEB_HALWEB_HPP

#include <string>
#include <vector>

#include <hmi/hal/HAL.hpp>
#include <hmi/hal/Types.hpp>
#include <platform/hal/simulator/sdl2/FramePacer.hpp>
#include <platform/hal/simulator/sdl2/InputScript.hpp>
#include <platform/hal/simulator/sdl2/SimulatorInput.hpp>

namespace hmi
{
/**
 * The HAL of the simulator in a web browser: the display is an HTML canvas of the page, no
 * SDL. The three frame buffers are plain memory; the page's animation frames hand over the
 * browser's time, which is accumulated so that one vSync() is raised per vertical-sync
 * interval (16.6667 ms), not one per browser frame: a 120 Hz screen runs every other browser
 * frame, a throttled tab catches up in the sync counter before a single tick, exactly as the
 * desktop's main loop does with its wall clock. Only the area a frame changed is converted and
 * put into the canvas.
 *
 * Input takes the desktop's road: the page's mouse and touch events become touch states of a
 * SimulatorInput in display coordinates, sampled by the touch controller; typed characters
 * become keys. The developer keys a page can offer act here: F2 (flash redrawn areas), F5
 * (restart the start screen), F9 and F10 (single-stepping). Screenshots are the page's
 * business (it has the image, see getDisplayImage).
 *
 * Everything runs on the browser's main thread; the core's single-threaded OS services are
 * used as they are. Diagnostic output goes to the browser's console.
 *
 * Deterministic runs: runFrames(n) runs n frame steps on simulated time, one vertical sync
 * each, as the desktop's headless run does, with an input script applied before the frames
 * that name its events (loadScript).
 */
class HALWeb : public HAL
{
public:
    HALWeb(DMA_Interface& dmaInterface, LCD& display, TouchController& tc, uint16 width, uint16 height);
    virtual ~HALWeb();

    // Overrides of HAL, in the base's slot order.
    /**
     * Starts the pacing by the browser's animation frames (not with --manual) and hands the
     * thread to the browser's event loop; never returns.
     */
    virtual void taskEntry() override;
    virtual void flushFrameBuffer() override;
    virtual void flushFrameBuffer(const Rect& rect) override;
    virtual uint16* getTFTFrameBuffer() const override { return tft; }
    virtual void configureInterrupts() override {}
    virtual void enableInterrupts() override {}
    virtual void disableInterrupts() override {}
    virtual void enableLCDControllerInterrupt() override {}
    virtual bool sampleKey(uint8& key) override { return input.takeKey(key); }
    /** Makes adr the shown buffer; the frame step presents the changed area. */
    virtual void setTFTFrameBuffer(uint16* adr) override;
    /**
     * A touch sample of the page's pointer: the display as the canvas shows it, so its samples
     * are display pixels already and reach the gestures as they are (as on the desktop).
     */
    virtual void touch(int32 x, int32 y) override
    {
        touchOnDisplay(static_cast<int16>(x), static_cast<int16>(y));
    }

    /**
     * Allocates the frame buffer, the second buffer and the animation storage, as the desktop
     * does. With "--manual" among the arguments taskEntry starts no pacing: the page runs the
     * frames itself (runFrames). False when the memory cannot be had.
     */
    bool webInit(int argc, char** argv);

    /** Vertical-sync interval in milliseconds. */
    void setVsyncInterval(float ms);
    float getVsyncInterval() const { return pacer.getInterval(); }

    /**
     * ms of browser time have passed: the desktop's pacer gets them as whole milliseconds (the
     * fraction waits for the next browser frame), as its loop gets the wall clock's; when it
     * says a frame is due, one vertical sync per whole interval, then one frame step. While
     * single-stepping is paused the elapsed intervals are dropped.
     */
    void advance(double ms);
    /** n frame steps on simulated time, one vertical sync each. */
    void runFrames(uint32 n);
    /**
     * One frame step: the script's events of this frame, the back porch (buffer swap and one
     * HAL::tick, timed), the front porch, the presentation of the swapped frame, then the
     * script's screenshots of this frame.
     */
    void frameStep();

    /**
     * Reads an input script (the desktop's format); its events are applied before the frames
     * they name, counting from the next frame step as frame 1. A script with a problem is
     * refused, the result saying where and what.
     */
    Result loadScript(const std::string& text, const std::string& name);

    /**
     * The display image as the desktop's screenshots hold it: 8-bit red, green, blue per
     * pixel, rows top to bottom in display orientation, of the frame just drawn (the client
     * buffer while its swap is pending, otherwise the shown buffer).
     */
    const uint8* getDisplayImage();

    /** Developer keys by function-key number; those a page cannot offer do nothing. */
    void developerKey(int functionKey);

    void setFlashInvalidatedAreas(bool flash) { flashInvalidatedRect = flash; }
    bool getFlashInvalidatedAreas() const { return flashInvalidatedRect; }
    void setSingleStepping(bool enabled) { pacer.setSingleStepping(enabled); }
    bool isSingleStepping() const { return pacer.isSingleStepping(); }
    /** Allows n more frames while single-stepping; nothing otherwise. */
    void singleStep(uint16 n = 1) { pacer.allowSteps(n); }

    SimulatorInput& getInput() { return input; }
    uint32 getFramesRun() const { return framesRun; }

    /** Figures of the last frame step. */
    struct FrameStats
    {
        double tickDrawMs; ///< buffer swap, the application's tick and its drawing
        double presentMs;  ///< conversion of the changed area and its hand-over to the canvas
        uint32 pixelsRedrawn;
        uint32 rectanglesDrawn;
    };
    const FrameStats& getLastFrameStats() const { return lastStats; }

    /** The web HAL constructed last, or null. */
    static HALWeb* getActive() { return active; }

private:
    void presentFrame();
    void applyScriptEvents();
    void takeScriptScreenshots();
    /** Converts area (display coordinates) of the frame buffer fb into the canvas image. */
    void convertToCanvas(const uint16* fb, const Rect& area);

    FramePacer pacer;
    double browserMs; ///< browser time not yet handed to the pacer: less than a millisecond
    bool manual;
    uint16* tft;
    std::vector<uint16> frameBuffers;
    std::vector<uint8> canvasImage;  ///< red, green, blue, alpha per display pixel
    std::vector<uint8> displayImage; ///< red, green, blue per display pixel
    Rect dirty;
    Rect presentArea;
    bool presentPending;
    bool flashInvalidatedRect;
    uint32 framesRun;
    SimulatorInput input;
    InputScript script;
    size_t nextScriptEvent;
    uint32 scriptStartFrame;
    FrameStats stats;
    FrameStats lastStats;

    static HALWeb* active;
};
} // namespace hmi

#endif // HMI_PLATFORM_HAL_WEB_HALWEB_HPP
