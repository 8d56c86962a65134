#ifndef TESTS_SIMULATOR_SIMULATORFIXTURE_HPP
#define TESTS_SIMULATOR_SIMULATORFIXTURE_HPP

// Shared pieces of the simulator tests: a HALSDL2 that exposes its protected members, a fake
// clock for the main loop and a display driver whose frame-buffer format can be chosen. Each
// HAL carries its own window, presentation and input, so a fresh HAL is a fresh simulator.
// Tests that open a window use SDL's offscreen video driver.

#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include <hmi/hal/NoDMA.hpp>
#include <platform/driver/lcd/LCD16bpp.hpp>
#include <platform/driver/touch/SDL2TouchController.hpp>
#include <platform/hal/simulator/sdl2/HALSDL2.hpp>
#include <platform/hal/simulator/sdl2/SimulatorClock.hpp>

namespace hmi
{
namespace test
{
/// Time stands still until the loop sleeps; the loop is stopped when time reaches the limit.
class FakeClock : public SimulatorClock
{
public:
    explicit FakeClock(uint32 limitMs = 0xFFFFFFFFu) : now(0), limit(limitMs) {}
    virtual uint32 getTicks() { return now; }
    virtual void delay(uint32 ms)
    {
        delays.push_back(ms);
        if (now >= limit)
        {
            HALSDL2::stopApplication();
            return;
        }
        now = (limit - now < ms) ? limit : now + ms;
    }
    virtual void waitForEvent(uint32 ms) { delay(ms); }
    uint32 now;
    uint32 limit;
    std::vector<uint32> delays;
};

/// A 16-bit display driver that reports a chosen frame-buffer format and stride.
class FormatLCD : public LCD16bpp
{
public:
    FormatLCD() : format(Bitmap::RGB565), stride(0) {}
    virtual Bitmap::BitmapFormat framebufferFormat() const { return format; }
    virtual uint16_t framebufferStride() const { return stride ? stride : LCD16bpp::framebufferStride(); }
    Bitmap::BitmapFormat format;
    uint16_t stride;
};

/// HALSDL2 with its protected members reachable from tests; its touch controller reads its input.
class OpenHALSDL2 : public HALSDL2
{
public:
    OpenHALSDL2(DMA_Interface& dmaInterface, LCD& display, SDL2TouchController& tc, uint16 width = 240,
                uint16 height = 320)
        : HALSDL2(dmaInterface, display, tc, width, height), currentSkin(screen.getCurrentSkin()),
          portraitSkin(screen.getPortraitSkin()), landscapeSkin(screen.getLandscapeSkin()),
          presentation(screen.getPresentation()), window(screen.getWindow())
    {
        tc.setInput(&input);
    }
    using HALSDL2::alive;
    using HALSDL2::alphaChannelCheck;
    using HALSDL2::composeWindow;
    using HALSDL2::customTitle;
    using HALSDL2::debugInfoEnabled;
    using HALSDL2::handleEvent;
    using HALSDL2::input;
    using HALSDL2::pacer;
    using HALSDL2::popTouch;
    using HALSDL2::pushTouch;
    using HALSDL2::recreateWindow;
    using HALSDL2::redrawWholeDisplay;
    using HALSDL2::screenshotcount;
    using HALSDL2::setProgramPath;
    using HALSDL2::updateCurrentSkin;

    // The screen's parts, by the names the HAL's tests know them by.
    SkinInfo* const& currentSkin;
    SkinInfo& portraitSkin;
    SkinInfo& landscapeSkin;
    SimulatorPresentation& presentation;
    SimulatorWindow& window;

    void setStrategy(FrameRefreshStrategy s) { refreshStrategy = s; }

    /// Hands the finished frame fb over and presents it, as a frame step does.
    void show(uint16* fb)
    {
        setTFTFrameBuffer(fb);
        presentFrame();
    }

    SDL_Renderer* renderer() const { return window.getRenderer(); }
    SDL_Window* sdlWindow() const { return window.getSDLWindow(); }

    /// Counts frames instead of running the application (there is none in these tests).
    virtual void tick() { ticks++; }
    int ticks = 0;
};

/// What is still process-wide in the framework: the display's rotation, queued SDL events and
/// the application's window title.
inline void resetProcessState()
{
    HAL::DISPLAY_ROTATION = rotate0;
    OpenHALSDL2::customTitle = 0;
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

/// Builds a key-release event.
inline SDL_Event keyRelease(SDL_Keycode key, Uint16 mod = KMOD_NONE)
{
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_KEYUP;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    return e;
}

inline SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y)
{
    SDL_Event e;
    SDL_zero(e);
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

inline SDL_Event mouseMotion(int x, int y, Uint32 state)
{
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = state;
    return e;
}

/// Opens SDL with the offscreen video driver once per test program.
inline void ensureOffscreenSDL()
{
    static bool done = false;
    if (!done)
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ASSERT_EQ(0, SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO | SDL_INIT_EVENTS)) << SDL_GetError();
        done = true;
    }
}
} // namespace test
} // namespace hmi

#endif
