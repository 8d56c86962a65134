// The web HAL: frame buffers in memory, frames paced by the browser's animation frames, the
// changed area of each frame put into the page's canvas, input from the page's events.
//
// The page and the HAL meet in two directions. The HAL calls the page through the functions of
// Module that the page defines (hmiPresent, hmiFlash, hmiScreenshot); a page that defines none
// of them still runs. The page calls the HAL through the exported hmi_web_* functions at the
// end of this file.

#include <platform/hal/web/HALWeb.hpp>

#include <cstring>

#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <hmi/Application.hpp>
#include <hmi/hal/Assert.hpp>
#include <hmi/hal/OSWrappers.hpp>
#include <hmi/lcd/LCD.hpp>
#include <platform/hal/web/WebPrint.hpp>

// clang-format off
EM_JS(void, hmi_web_present, (const hmi::uint8* rgba, int width, int height, int x, int y, int w, int h), {
    if (Module.hmiPresent) Module.hmiPresent(rgba, width, height, x, y, w, h);
});
EM_JS(void, hmi_web_flash, (int x, int y, int w, int h), {
    if (Module.hmiFlash) Module.hmiFlash(x, y, w, h);
});
EM_JS(void, hmi_web_screenshot, (const char* file, const hmi::uint8* rgb, int width, int height), {
    if (Module.hmiScreenshot) Module.hmiScreenshot(UTF8ToString(file), rgb, width, height);
});
// clang-format on

namespace hmi
{
namespace
{
/// 8-bit channels of an RGB565 pixel, the low bits repeating the top ones (as the desktop's).
inline void widen(uint16 p, uint8* out)
{
    const int r = (p >> 8) & 0xF8;
    const int g = (p >> 3) & 0xFC;
    const int b = (p << 3) & 0xF8;
    out[0] = static_cast<uint8>(r | (r >> 5));
    out[1] = static_cast<uint8>(g | (g >> 6));
    out[2] = static_cast<uint8>(b | (b >> 5));
}

/// The frame-buffer pixel shown at display pixel (x, y).
inline uint16 displayPixel(const uint16* fb, int x, int y)
{
    if (HAL::DISPLAY_ROTATION == rotate90)
    {
        return fb[y + (HAL::DISPLAY_WIDTH - 1 - x) * HAL::FRAME_BUFFER_WIDTH];
    }
    return fb[x + y * HAL::FRAME_BUFFER_WIDTH];
}

EM_BOOL animationFrame(double time, void* userData)
{
    static double last = -1.0;
    HALWeb* hal = static_cast<HALWeb*>(userData);
    if (last >= 0.0 && time > last)
    {
        hal->advance(time - last);
    }
    last = time;
    return HALWeb::getActive() == hal ? EM_TRUE : EM_FALSE;
}
} // namespace

HALWeb* HALWeb::active = 0;

HALWeb::HALWeb(DMA_Interface& dmaInterface, LCD& display, TouchController& tc, uint16 width, uint16 height)
    : HAL(dmaInterface, display, tc, width, height), pacer(), browserMs(0.0), manual(false), tft(0),
      frameBuffers(), canvasImage(), displayImage(), dirty(), presentArea(), presentPending(false),
      flashInvalidatedRect(false), framesRun(0), input(), script(), nextScriptEvent(0), scriptStartFrame(0),
      stats(), lastStats()
{
    // One thread: the core's own services (a frame-buffer lock that is one held flag) serve.
    OSWrappers::setServices(nullptr);
    installWebPrint();
    active = this;
}

HALWeb::~HALWeb()
{
    installWebPrint(false);
    if (active == this)
    {
        active = 0;
    }
}

bool HALWeb::webInit(int argc, char** argv)
{
    for (int i = 1; i < argc; i++)
    {
        if (argv[i] && strcmp(argv[i], "--manual") == 0)
        {
            manual = true;
        }
    }
    HMI_ASSERT(lcd().framebufferFormat() == Bitmap::RGB565 && "The web platform shows RGB565 frame buffers");
    USE_DOUBLE_BUFFERING = true;
    USE_ANIMATION_STORAGE = true;
    const size_t words = (static_cast<size_t>(lcd().framebufferStride()) * FRAME_BUFFER_HEIGHT + 1) / 2;
    const size_t pixels = static_cast<size_t>(DISPLAY_WIDTH) * DISPLAY_HEIGHT;
    frameBuffers.assign(words * 3, 0);
    canvasImage.assign(pixels * 4, 255);
    displayImage.assign(pixels * 3, 0);
    setFrameBufferStartAddresses(&frameBuffers[0], &frameBuffers[words], &frameBuffers[words * 2]);
    tft = &frameBuffers[0];
    lockDMAToFrontPorch(false);
    return true;
}

void HALWeb::setVsyncInterval(float ms)
{
    HMI_ASSERT(ms > 0.0f && "Vsync interval must be positive");
    pacer.setInterval(ms);
    browserMs = 0.0;
}

void HALWeb::taskEntry()
{
    if (!manual)
    {
        emscripten_request_animation_frame_loop(animationFrame, this);
    }
    // The browser's event loop runs from here on. The C stack is left as it is, so the entry
    // function's objects stay where they are for as long as the page lives.
    emscripten_unwind_to_js_event_loop();
}

void HALWeb::advance(double ms)
{
    browserMs += ms;
    const uint32 wholeMs = static_cast<uint32>(browserMs);
    browserMs -= wholeMs;
    uint32 syncs = 0;
    if (pacer.elapse(wholeMs, syncs) != FramePacer::FRAME)
    {
        return;
    }
    for (uint32 i = 0; i < syncs; i++)
    {
        vSync();
    }
    frameStep();
    pacer.frameDone();
}

void HALWeb::runFrames(uint32 n)
{
    for (uint32 i = 0; i < n; i++)
    {
        vSync();
        frameStep();
    }
}

void HALWeb::frameStep()
{
    framesRun++;
    applyScriptEvents();
    stats = FrameStats();
    const double start = emscripten_get_now();
    backPorchExited();
    stats.tickDrawMs = emscripten_get_now() - start;
    frontPorchEntered();
    presentFrame();
    takeScriptScreenshots();
    lastStats = stats;
}

void HALWeb::flushFrameBuffer()
{
    flushFrameBuffer(Rect(0, 0, DISPLAY_WIDTH, DISPLAY_HEIGHT));
}

void HALWeb::flushFrameBuffer(const Rect& rect)
{
    if (flashInvalidatedRect)
    {
        hmi_web_flash(rect.x, rect.y, rect.width, rect.height);
    }
    dirty.expandToFit(rect);
    if (rect.width > 0 && rect.height > 0)
    {
        stats.pixelsRedrawn += static_cast<uint32>(rect.width) * static_cast<uint32>(rect.height);
        stats.rectanglesDrawn++;
    }
    HAL::flushFrameBuffer(rect);
}

void HALWeb::setTFTFrameBuffer(uint16* adr)
{
    tft = adr;
    presentArea.expandToFit(dirty);
    dirty = Rect();
    presentPending = true;
}

void HALWeb::presentFrame()
{
    if (!presentPending)
    {
        return;
    }
    presentPending = false;
    const Rect area = presentArea & Rect(0, 0, DISPLAY_WIDTH, DISPLAY_HEIGHT);
    presentArea = Rect();
    if (area.isEmpty())
    {
        return;
    }
    const double start = emscripten_get_now();
    convertToCanvas(tft, area);
    hmi_web_present(canvasImage.data(), DISPLAY_WIDTH, DISPLAY_HEIGHT, area.x, area.y, area.width,
                    area.height);
    stats.presentMs = emscripten_get_now() - start;
}

void HALWeb::convertToCanvas(const uint16* fb, const Rect& area)
{
    for (int y = area.y; y < area.y + area.height; y++)
    {
        uint8* out = &canvasImage[(static_cast<size_t>(y) * DISPLAY_WIDTH + area.x) * 4];
        for (int x = area.x; x < area.x + area.width; x++, out += 4)
        {
            widen(displayPixel(fb, x, y), out); // alpha stays 255
        }
    }
}

const uint8* HALWeb::getDisplayImage()
{
    // After a tick that drew, the finished frame waits in the client buffer for the next swap.
    const uint16* fb = isSwapRequested() ? getClientFrameBuffer() : getTFTFrameBuffer();
    uint8* out = displayImage.data();
    for (int y = 0; y < DISPLAY_HEIGHT; y++)
    {
        for (int x = 0; x < DISPLAY_WIDTH; x++, out += 3)
        {
            widen(displayPixel(fb, x, y), out);
        }
    }
    return displayImage.data();
}

Result HALWeb::loadScript(const std::string& text, const std::string& name)
{
    InputScript loaded;
    const Result read = loaded.parse(text, name);
    if (read)
    {
        script = loaded;
        nextScriptEvent = 0;
        scriptStartFrame = framesRun;
    }
    return read;
}

void HALWeb::applyScriptEvents()
{
    const std::vector<InputEvent>& events = script.getEvents();
    const uint32 frame = framesRun - scriptStartFrame;
    // Screenshots of this frame are taken after it; everything else applies before its tick.
    for (size_t i = nextScriptEvent; i < events.size() && events[i].frame <= frame; i++)
    {
        if (!input.applyScriptEvent(events[i]) && events[i].type == InputEvent::DEVELOPER_KEY)
        {
            developerKey(events[i].key);
        }
    }
}

void HALWeb::takeScriptScreenshots()
{
    const std::vector<InputEvent>& events = script.getEvents();
    const uint32 frame = framesRun - scriptStartFrame;
    for (; nextScriptEvent < events.size() && events[nextScriptEvent].frame <= frame; nextScriptEvent++)
    {
        const InputEvent& event = events[nextScriptEvent];
        if (event.type == InputEvent::SCREENSHOT)
        {
            hmi_web_screenshot(event.file.c_str(), getDisplayImage(), DISPLAY_WIDTH, DISPLAY_HEIGHT);
        }
    }
}

void HALWeb::developerKey(int functionKey)
{
    switch (functionKey)
    {
    case 2:
        setFlashInvalidatedAreas(!flashInvalidatedRect);
        break;
    case 5:
        Application::getInstance()->changeToStartScreen();
        if (pacer.isPaused())
        {
            pacer.allowSteps(1); // the restart becomes visible
        }
        break;
    case 9:
        setSingleStepping(!pacer.isSingleStepping());
        break;
    case 10:
        singleStep(1);
        break;
    default:
        break;
    }
}

} // namespace hmi

// The page's way in. Each does nothing before the HAL exists.
extern "C"
{
    using hmi::HALWeb;

    /** A touch state in display coordinates: down (1) or lifted (0) at (x, y). */
    EMSCRIPTEN_KEEPALIVE void hmi_web_touch(int x, int y, int down)
    {
        if (HALWeb* hal = HALWeb::getActive())
        {
            hal->getInput().setTouchPosition(x, y);
            hal->getInput().pushTouch(down != 0);
        }
    }

    /** A typed character (1 to 255). */
    EMSCRIPTEN_KEEPALIVE void hmi_web_key(int code)
    {
        HALWeb* hal = HALWeb::getActive();
        if (hal && code > 0 && code < 256)
        {
            hal->getInput().pressKey(static_cast<hmi::uint8>(code));
        }
    }

    /** A developer key, by function-key number, released. */
    EMSCRIPTEN_KEEPALIVE void hmi_web_developer_key(int functionKey)
    {
        if (HALWeb* hal = HALWeb::getActive())
        {
            hal->developerKey(functionKey);
        }
    }

    EMSCRIPTEN_KEEPALIVE void hmi_web_run_frames(int n)
    {
        if (HALWeb* hal = HALWeb::getActive())
        {
            hal->runFrames(n > 0 ? static_cast<hmi::uint32>(n) : 0);
        }
    }

    /** Reads an input script; null when it is good, else the message (valid until the next call). */
    EMSCRIPTEN_KEEPALIVE const char* hmi_web_load_script(const char* text, const char* name)
    {
        static std::string error;
        HALWeb* hal = HALWeb::getActive();
        if (!hal)
        {
            error = "the display is not running";
            return error.c_str();
        }
        const hmi::Result read = hal->loadScript(text, name);
        error = read.message();
        return read ? nullptr : error.c_str();
    }

    EMSCRIPTEN_KEEPALIVE const hmi::uint8* hmi_web_display_image()
    {
        HALWeb* hal = HALWeb::getActive();
        return hal ? hal->getDisplayImage() : nullptr;
    }

    EMSCRIPTEN_KEEPALIVE int hmi_web_display_width()
    {
        return hmi::HAL::DISPLAY_WIDTH;
    }

    EMSCRIPTEN_KEEPALIVE int hmi_web_display_height()
    {
        return hmi::HAL::DISPLAY_HEIGHT;
    }

    /** Bit 0: flashing redrawn areas; bit 1: single-stepping. */
    EMSCRIPTEN_KEEPALIVE int hmi_web_state()
    {
        HALWeb* hal = HALWeb::getActive();
        if (!hal)
        {
            return 0;
        }
        return (hal->getFlashInvalidatedAreas() ? 1 : 0) | (hal->isSingleStepping() ? 2 : 0);
    }

    /**
     * Figures of the last frame step: frame number, tick and draw time (ms), presentation time
     * (ms), pixels redrawn, rectangles drawn; valid until the next call.
     */
    EMSCRIPTEN_KEEPALIVE const double* hmi_web_frame_stats()
    {
        static double figures[5];
        if (HALWeb* hal = HALWeb::getActive())
        {
            const HALWeb::FrameStats& s = hal->getLastFrameStats();
            figures[0] = hal->getFramesRun();
            figures[1] = s.tickDrawMs;
            figures[2] = s.presentMs;
            figures[3] = s.pixelsRedrawn;
            figures[4] = s.rectanglesDrawn;
        }
        return figures;
    }
}
