// The simulator HAL: its life cycle, the window and its skins, the main loop and the frame step.
// Events, developer keys and the title are in HALSDL2Events.cpp.
//
// The main loop handles at most one window-system event per pass. A pass without an event hands
// the milliseconds elapsed on the clock to the frame pacer (FramePacer), which says how many
// vertical syncs are due before one frame step (one back porch: buffer swap and one
// HAL::tick(), and one front porch), or how long to sleep until the next frame is due or an
// event arrives.
//
// The frame step itself is one function (frameStep), so the wall-clock loop here and a run on
// simulated time (runFrames) go through the same swap, tick, presentation and screenshot.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <SDL.h>

#include <hmi/Application.hpp>
#include <hmi/Utils.hpp>
#include <hmi/Version.hpp>
#include <hmi/hal/Assert.hpp>
#include <hmi/lcd/LCD.hpp>
#include <hmi/transforms/DisplayTransformation.hpp>
#include <hmi/hal/OSWrappers.hpp>
#include <platform/hal/simulator/sdl2/HALSDL2.hpp>
#include <platform/hal/simulator/sdl2/SDL2OSServices.hpp>
#include <platform/hal/simulator/sdl2/SimulatorClock.hpp>
#include <platform/hal/simulator/sdl2/SimulatorPrint.hpp>

#include "platform/DisplayConnection.hpp"
#include <platform/hal/simulator/sdl2/platform/TerminalConsole.hpp>

namespace hmi
{
namespace
{
/// Printed when there is no display to open the window on.
const char* const NO_DISPLAY_MESSAGE =
    "No usable video device (no X11 or Wayland display): run with --headless to run without a window\n";

/// A 32 x 32 icon: a white ring with a gap on a dark blue ground, like the boot screen's arc.
void fillIcon(uint16* icon)
{
    const uint16 ground = 0x0010; // dark blue
    const uint16 ring = 0xFFFF;
    for (int y = 0; y < 32; y++)
    {
        for (int x = 0; x < 32; x++)
        {
            // Twice the offset from the centre (15.5, 15.5), so the maths stays in integers.
            const int dx = 2 * x - 31;
            const int dy = 2 * y - 31;
            const int r2 = dx * dx + dy * dy;
            const bool onRing = r2 >= 18 * 18 && r2 <= 26 * 26;
            const bool inGap = dx > 0 && dy < 0 && -dy > dx; // a wedge at about one o'clock
            icon[y * 32 + x] = (onRing && !inGap) ? ring : ground;
        }
    }
}
} // namespace

uint16 HALSDL2::icon[1024];
const char* HALSDL2::customTitle = 0;
HALSDL2* HALSDL2::active = 0;

HALSDL2::HALSDL2(DMA_Interface& dmaInterface, LCD& display, TouchController& tc, uint16 width, uint16 height)
    : HAL(dmaInterface, display, tc, width, height), pacer(), console(), clock(&SimulatorClock::sdlClock()),
      screen(), input(), sdl_initialized(false), displayMissing(false), headless(false), alive(true),
      debugInfoEnabled(false), statisticsInTitle(false), screenshotcount(0), pressedKey(0),
      pressedModifiers(0), frameHook(0), frameStats(), lastStats(), framesRun(0)
{
    // The simulator's own lock and console replace the core's single-threaded defaults; the
    // lock is created when initialize() calls OSWrappers::initialize().
    OSWrappers::setServices(&SDL2OSServices::instance());
    installSimulatorPrint(&console);
    memset(programPath, 0, sizeof(programPath));
    input.setPlacement(screen.getPlacement());
    fillIcon(icon);
    setVsyncInterval(30.0f);
    updateCurrentSkin();
    active = this;
}

HALSDL2::~HALSDL2()
{
    shutdown();
    // A hook that outlives the HAL (the program's session is static) forgets it here.
    if (SimulatorFrameHook* hook = frameHook)
    {
        frameHook = 0;
        hook->halDestroyed(*this);
    }
    // Messages after the HAL is gone still reach the console, but no longer its print file.
    installSimulatorPrint(nullptr);
    OSWrappers::setServices(nullptr);
    console.printToFile(nullptr);
    if (active == this)
    {
        active = 0;
    }
}

void HALSDL2::cleanupAtExit()
{
    HALSDL2* hal = active;
    if (!hal || !hal->sdl_initialized)
    {
        return;
    }
    hal->shutdown();
    SimulatorWindow::quitSystem();
}

void HALSDL2::setClock(SimulatorClock* newClock)
{
    clock = newClock ? newClock : &SimulatorClock::sdlClock();
}

const char* HALSDL2::getWindowTitle()
{
    if (customTitle)
    {
        return customTitle;
    }
    static char defaultTitle[100];
    snprintf(defaultTitle, sizeof(defaultTitle), "HMI simulator v%d.%d.%d", HMI_VERSION_MAJOR,
             HMI_VERSION_MINOR, HMI_VERSION_PATCH);
    return defaultTitle;
}

void HALSDL2::setProgramPath(const char* arg)
{
    memset(programPath, 0, sizeof(programPath));
    if (!arg)
    {
        return;
    }
    strncpy(programPath, arg, sizeof(programPath) - 1);
    // A forward slash is looked for first, a backslash only when there is none.
    char* separator = strrchr(programPath, '/');
    if (!separator)
    {
        separator = strrchr(programPath, '\\');
    }
    if (separator)
    {
        separator[1] = '\0';
    }
    else
    {
        programPath[0] = '\0';
    }
}

char* HALSDL2::localFileName(char* buffer, size_t bufferSize, const char* filename) const
{
    if (bufferSize > 0)
    {
        snprintf(buffer, bufferSize, "%s%s", programPath, filename);
    }
    return buffer;
}

bool HALSDL2::sdl_init(int /*argcount*/, char** args)
{
    if (sdl_initialized)
    {
        hmi_printf("SDL already initialized\n");
        return false;
    }
    if (getWindowVisible() && !headless)
    {
        // Creates the console, then hides it until the first message shows it again.
        hmi_enable_stdio();
        if (platform::TerminalConsole::exists())
        {
            platform::TerminalConsole::hide();
        }
    }

    setProgramPath(args ? args[0] : 0);

    if (!headless)
    {
        DisplayConnection::prepare();
    }
    const SimulatorWindow::Start start = SimulatorWindow::startSystem(!headless);
    if (start == SimulatorWindow::FAILED)
    {
        hmi_printf("Unable to init SDL: %s\n", SimulatorWindow::lastError());
        return false;
    }
    displayMissing = start == SimulatorWindow::NO_DISPLAY;
    if (displayMissing)
    {
        // A window nobody can see would run for ever: say so and how to run without one.
        hmi_printf("%s", NO_DISPLAY_MESSAGE);
        return false;
    }

    USE_ANIMATION_STORAGE = true;
    USE_DOUBLE_BUFFERING = true;
    setFrameBufferSize(FRAME_BUFFER_WIDTH, FRAME_BUFFER_HEIGHT);

    if (!headless)
    {
        recreateWindow(false);
        if (!screen.getWindow().isOpen())
        {
            hmi_printf("Unable to set video mode: %s\n", SimulatorWindow::lastError());
            SimulatorWindow::stopSystem(!headless);
            return false;
        }
    }

    DisplayConnection::watch();
    sdl_initialized = true;
    static bool cleanupRegistered = false;
    if (!cleanupRegistered)
    {
        atexit(cleanupAtExit);
        cleanupRegistered = true;
    }
    lockDMAToFrontPorch(false);

    if (getFrameRefreshStrategy() == REFRESH_STRATEGY_PARTIAL_FRAMEBUFFER)
    {
        HMI_ASSERT(getFrameBufferAllocator() &&
                   "Framebuffer allocator must be provided when using REFRESH_STRATEGY_PARTIAL_FRAMEBUFFER");
        screen.getPresentation().startTransfer(*getFrameBufferAllocator(), lcd().framebufferFormat());
    }
    return true;
}

void HALSDL2::shutdown()
{
    screen.getPresentation().stopTransfer();
    screen.releaseSkins();
    if (!sdl_initialized)
    {
        return;
    }
    // Errors of the requests so far, and of destroying the window, reach our handler while it
    // is still in place.
    DisplayConnection::settle(screen.getWindow().getSDLWindow());
    screen.closeWindow();
    DisplayConnection::settle(0);
    screen.getPresentation().releaseFrameBuffers();
    sdl_initialized = false;
    SimulatorWindow::stopSystem(!headless);
}

void HALSDL2::recreateWindow(bool updateContent)
{
    if (headless || !screen.openWindow(getWindowTitle(), icon))
    {
        return;
    }
    // What SDL still sent to the window just replaced fails now, under our error handler.
    DisplayConnection::settle(screen.getWindow().getSDLWindow());
    if (updateContent)
    {
        redrawWholeDisplay();
    }
    refreshTitle();
}

void HALSDL2::redrawWholeDisplay()
{
    if (!getTFTFrameBuffer())
    {
        return;
    }
    screen.getPresentation().invalidateWindow();
    renderLCD_FrameBufferToMemory(Rect(0, 0, DISPLAY_WIDTH, DISPLAY_HEIGHT),
                                  doRotate(scaleTo24bpp(getTFTFrameBuffer(), lcd().framebufferFormat())));
}

void HALSDL2::setWindowVisible(bool visible, bool applyNow)
{
    screen.setWindowVisible(visible);
    if (applyNow && screen.getWindow().isOpen())
    {
        recreateWindow(true);
    }
}

void HALSDL2::setZoom(int zoom)
{
    HMI_ASSERT(zoom >= limits::MIN_ZOOM && zoom <= limits::MAX_ZOOM && "Zoom out of range");
    if (zoom == screen.getZoom())
    {
        return;
    }
    screen.setZoom(zoom);
    if (screen.getWindow().isOpen())
    {
        recreateWindow(true);
    }
}

// Skins: which file a skin comes from and which orientation it frames; the screen reads,
// checks and shows them.

void HALSDL2::loadSkin(DisplayOrientation orientation, int x, int y)
{
    HMI_ASSERT(sdl_initialized && "Please call sdl_init() before loading a skin");
    const bool portrait = orientation == ORIENTATION_PORTRAIT;
    char path[320];
    localFileName(path, sizeof(path), portrait ? "portrait.png" : "landscape.png");
    int displayWidth = 0;
    int displayHeight = 0;
    displaySizeIn(orientation, displayWidth, displayHeight);
    // A path cut short by the buffer would name some other file; treat it as missing.
    SDL_Surface* surface = 0;
    const Result read = strlen(programPath) + strlen("landscape.png") < sizeof(path)
                            ? SimulatorScreen::readSkinImage(path, displayWidth, displayHeight, surface)
                            : Result::failure(std::string("Unable to load skin image from ") + path);
    if (!read)
    {
        // The skins beside the executable keep their one message for a file that is missing
        // or cannot be read; the reason is the command line's --skin's to give.
        const std::string unreadable = std::string("Unable to load skin image from ") + path;
        hmi_printf("%s\n", read.message().compare(0, unreadable.size(), unreadable) == 0
                               ? unreadable.c_str()
                               : read.message().c_str());
    }
    setSkin(orientation, surface, x, y);
}

Result HALSDL2::loadSkinFile(DisplayOrientation orientation, const char* path)
{
    HMI_ASSERT(sdl_initialized && "Please call sdl_init() before loading a skin");
    int displayWidth = 0;
    int displayHeight = 0;
    displaySizeIn(orientation, displayWidth, displayHeight);
    SDL_Surface* surface = 0;
    const Result read = SimulatorScreen::readSkinImage(path, displayWidth, displayHeight, surface);
    const int x = surface ? (surface->w - displayWidth) / 2 : 0;
    const int y = surface ? (surface->h - displayHeight) / 2 : 0;
    setSkin(orientation, surface, x, y);
    return read;
}

void HALSDL2::setSkin(DisplayOrientation orientation, SDL_Surface* surface, int x, int y)
{
    screen.setSkin(orientation == ORIENTATION_PORTRAIT, surface, x, y);
    if (orientation == getDisplayOrientation())
    {
        updateCurrentSkin();
        recreateWindow(false);
    }
}

void HALSDL2::displaySizeIn(DisplayOrientation orientation, int& width, int& height) const
{
    // The display is the narrow side up in portrait and the wide side up in landscape.
    const int shortSide = DISPLAY_WIDTH < DISPLAY_HEIGHT ? DISPLAY_WIDTH : DISPLAY_HEIGHT;
    const int longSide = DISPLAY_WIDTH < DISPLAY_HEIGHT ? DISPLAY_HEIGHT : DISPLAY_WIDTH;
    width = orientation == ORIENTATION_PORTRAIT ? shortSide : longSide;
    height = orientation == ORIENTATION_PORTRAIT ? longSide : shortSide;
}

void HALSDL2::updateCurrentSkin()
{
    screen.selectSkin(getDisplayOrientation() == ORIENTATION_PORTRAIT);
}

int HALSDL2::getCurrentSkinX() const
{
    return screen.getCurrentSkinX();
}

int HALSDL2::getCurrentSkinY() const
{
    return screen.getCurrentSkinY();
}

void HALSDL2::performDisplayOrientationChange()
{
    HAL::performDisplayOrientationChange();
    updateCurrentSkin();
    recreateWindow(false);
}

bool HALSDL2::sampleKey(uint8& key)
{
    return input.takeKey(key);
}

void HALSDL2::setSingleStepping(bool enabled)
{
    if (HALSDL2* hal = active)
    {
        hal->pacer.setSingleStepping(enabled);
        hal->refreshTitle();
    }
}

bool HALSDL2::isSingleStepping()
{
    return active && active->pacer.isSingleStepping();
}

void HALSDL2::singleStep(uint16 steps)
{
    if (HALSDL2* hal = active)
    {
        hal->pacer.allowSteps(steps);
    }
}

void HALSDL2::stopApplication()
{
    if (active)
    {
        active->alive = false;
    }
}

void HALSDL2::taskEntry()
{
    if (headless)
    {
        // Simulated time: frames back to back until the run is stopped.
        while (alive)
        {
            runFrames(1);
        }
    }
    else
    {
        runWindowLoop();
    }
    if (frameHook)
    {
        frameHook->runEnded(*this);
    }
}

void HALSDL2::runWindowLoop()
{
    uint32 lastTick = clock->getTicks();
    while (alive)
    {
        SDL_Event event;
        if (SimulatorWindow::pollEvent(event))
        {
            handleEvent(event);
            continue;
        }

        const uint32 thisTick = clock->getTicks();
        const uint32 msSinceLastTick = thisTick - lastTick;
        lastTick = thisTick;
        uint32 syncs = 0;
        switch (pacer.elapse(msSinceLastTick, syncs))
        {
        case FramePacer::FRAME:
            for (uint32 i = 0; i < syncs; i++)
            {
                vSync();
            }
            frameStep();
            pacer.frameDone();
            break;
        case FramePacer::PAUSED:
            break; // the elapsed intervals are dropped
        case FramePacer::NOT_DUE:
            clock->waitForEvent(pacer.sleepTime());
            break;
        }
    }
}

void HALSDL2::runFrames(uint32 count)
{
    for (uint32 i = 0; i < count && alive; i++)
    {
        vSync();
        frameStep();
    }
}

void HALSDL2::frameStep()
{
    framesRun++;
    if (frameHook)
    {
        frameHook->beforeFrame(*this, framesRun);
    }
    frameStats = SimulatorFrameStats();
    frameStats.frame = framesRun;
    const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    backPorchExited();
    const std::chrono::steady_clock::time_point end = std::chrono::steady_clock::now();
    frameStats.tickDrawNanoseconds =
        static_cast<uint64>(std::chrono::duration_cast<std::chrono::nanoseconds>(end - start).count());
    frontPorchEntered();
    presentFrame();
    if (screenshotcount > 0)
    {
        screenshotcount--;
        saveScreenshot();
    }
    lastStats = frameStats;
    if (frameHook)
    {
        frameHook->afterFrame(*this, lastStats);
    }
    if (statisticsInTitle)
    {
        refreshTitle();
    }
}

const uint8* HALSDL2::getDisplayImage()
{
    return screen.getPresentation().displayImage(lcd().framebufferFormat());
}

} // namespace hmi
