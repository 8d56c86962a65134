// The simulator HAL's window, main loop and input.
//
// Frame pacing: the loop handles at most one window-system event per pass. A pass without an
// event adds the milliseconds elapsed on the clock to the float accumulator msPassed; once at
// least one vertical-sync interval has built up, one HAL::vSync() is raised per whole interval
// (so a late pass catches up in the sync counter), followed by exactly one back porch (buffer
// swap and one HAL::tick()) and one front porch. The fractional remainder stays in msPassed,
// so an interval of 16.6667 ms gives 60 frames a second from a millisecond clock. Otherwise the
// loop sleeps for the rest of the interval, at least 1 ms, so an idle simulator does not spin.
// While single-stepping is paused the elapsed intervals are dropped.
//
// Touch: mouse events arrive faster than the framework samples, so the left button's states
// go through a short queue of alternating states; a click whose press and release both fall
// between two samples still reaches the application as one press followed by one release.

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_shape.h>

#include <hmi/Application.hpp>
#include <hmi/Utils.hpp>
#include <hmi/hal/Assert.hpp>
#include <hmi/lcd/LCD.hpp>
#include <hmi/transforms/DisplayTransformation.hpp>
#include <hmi/hal/OSWrappers.hpp>
#include <platform/hal/simulator/sdl2/HALSDL2.hpp>
#include <platform/hal/simulator/sdl2/SDL2OSServices.hpp>
#include <platform/hal/simulator/sdl2/SimulatorClock.hpp>
#include <platform/hal/simulator/sdl2/SimulatorPrint.hpp>

#include "HALSDL2State.hpp"
#include "platform/TerminalConsole.hpp"

namespace hmi
{
bool sdl_initialized = false;

namespace sdl2sim
{
bool isAlive = true;
SDL_Window* simulatorWindow = 0;
SDL_Renderer* simulatorRenderer = 0;
SDL_threadID mainThreadHandle = 0;
} // namespace sdl2sim

using namespace sdl2sim;

namespace
{
/// Windows are never placed with their top edge above this, so the title bar stays reachable.
const int TOPBAR_MARGIN_PIXELS = 50;

// Version of the framework, shown in the default window title.
const int HMI_VERSION_MAJOR = 1;
const int HMI_VERSION_MINOR = 0;
const int HMI_VERSION_PATCH = 0;

/// Appends printf-style text to a fixed buffer as far as it has room; never overflows.
void appendText(char* buffer, size_t size, const char* format, ...)
{
    const size_t used = strlen(buffer);
    if (used + 1 >= size)
    {
        return;
    }
    va_list args;
    va_start(args, format);
    vsnprintf(buffer + used, size - used, format, args);
    va_end(args);
}

void simulatorCleanup()
{
    if (SDL_ThreadID() != mainThreadHandle || !sdl_initialized)
    {
        return;
    }
    releaseFrameBuffers();
    if (sem_transfer_ready)
    {
        SDL_DestroySemaphore(sem_transfer_ready);
        sem_transfer_ready = 0;
    }
    if (sem_transfer_done)
    {
        SDL_DestroySemaphore(sem_transfer_done);
        sem_transfer_done = 0;
    }
    sdl_initialized = false;
    releaseTextures();
    if (simulatorRenderer)
    {
        SDL_DestroyRenderer(simulatorRenderer);
        simulatorRenderer = 0;
    }
    if (simulatorWindow)
    {
        SDL_DestroyWindow(simulatorWindow);
        simulatorWindow = 0;
    }
    SDL_VideoQuit();
    SDL_Quit();
}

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

bool HALSDL2::debugInfoEnabled = false;
uint16 HALSDL2::icon[1024];
const char* HALSDL2::customTitle = 0;
bool HALSDL2::flashInvalidatedRect = false;
int32 HALSDL2::_xMouse = 0;
int32 HALSDL2::_yMouse = 0;
int32 HALSDL2::_x = 0;
int32 HALSDL2::_y = 0;
bool HALSDL2::isWindowBeingDragged = false;
int HALSDL2::initialWindowX = 0;
int HALSDL2::initialWindowY = 0;
int HALSDL2::initialMouseX = 0;
int HALSDL2::initialMouseY = 0;
bool HALSDL2::_lastTouch = false;
bool HALSDL2::_touches[5] = {false, false, false, false, false};
int HALSDL2::_numTouches = 0;
uint8 HALSDL2::keyPressed = 0;
bool HALSDL2::singleSteppingEnabled = false;
uint16 HALSDL2::singleSteppingSteps = 0;

HALSDL2::HALSDL2(DMA_Interface& dma, LCD& display, TouchController& tc, uint16 width, uint16 height)
    : HAL(dma, display, tc, width, height), msBetweenTicks(30.0f), msPassed(0.0f), portraitSkin(),
      landscapeSkin(), currentSkin(0), isSkinActive(true), isWindowBorderless(false), isWindowVisible(true),
      isConsoleVisible(true), printFile(0), clock(&SimulatorClock::sdlClock())
{
    // The simulator's own lock and console replace the core's single-threaded defaults; the
    // lock is created when initialize() calls OSWrappers::initialize().
    OSWrappers::setServices(&SDL2OSServices::instance());
    installSimulatorPrint(this);
    memset(programPath, 0, sizeof(programPath));
    fillIcon(icon);
    setVsyncInterval(30.0f);
    updateCurrentSkin();
}

HALSDL2::~HALSDL2()
{
    // Messages after the HAL is gone still reach the console, but no longer its print file.
    installSimulatorPrint(nullptr);
    OSWrappers::setServices(nullptr);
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
    if (getWindowVisible())
    {
        // Creates the console, then hides it until the first message shows it again.
        hmi_enable_stdio();
        if (platform::TerminalConsole::exists())
        {
            platform::TerminalConsole::hide();
        }
    }

    setProgramPath(args ? args[0] : 0);

    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO) != 0)
    {
        hmi_printf("Unable to init SDL: %s\n", SDL_GetError());
        return false;
    }

    USE_ANIMATION_STORAGE = true;
    USE_DOUBLE_BUFFERING = true;
    setFrameBufferSize(FRAME_BUFFER_WIDTH, FRAME_BUFFER_HEIGHT);

    recreateWindow(false);
    if (!simulatorWindow)
    {
        hmi_printf("Unable to set video mode: %s\n", SDL_GetError());
        return false;
    }

    sdl_initialized = true;
    static bool cleanupRegistered = false;
    if (!cleanupRegistered)
    {
        atexit(simulatorCleanup);
        cleanupRegistered = true;
    }
    setWindowIcon();

    lockDMAToFrontPorch(false);

    if (getFrameRefreshStrategy() == REFRESH_STRATEGY_PARTIAL_FRAMEBUFFER)
    {
        HMI_ASSERT(getFrameBufferAllocator() &&
                   "Framebuffer allocator must be provided when using REFRESH_STRATEGY_PARTIAL_FRAMEBUFFER");
        sem_transfer_ready = SDL_CreateSemaphore(0);
        sem_transfer_done = SDL_CreateSemaphore(0);
        SDL_Thread* transfer_thread = SDL_CreateThread(transferThreadMain, "FB TransferThread", 0);
        HMI_ASSERT(transfer_thread);
        // The thread runs for the whole process and is never joined.
        SDL_DetachThread(transfer_thread);
    }
    return true;
}

void HALSDL2::setWindowIcon()
{
    if (!simulatorWindow)
    {
        return;
    }
    SDL_Surface* iconSurface = SDL_CreateRGBSurfaceFrom(icon, 32, 32, 16, 32 * 2, 0xF800, 0x07E0, 0x001F, 0);
    if (iconSurface)
    {
        SDL_SetWindowIcon(simulatorWindow, iconSurface);
        SDL_FreeSurface(iconSurface);
    }
}

bool HALSDL2::isSkinShown() const
{
    // currentSkin only ever points to a skin whose surface is loaded.
    return isSkinActive && currentSkin && currentSkin->surface;
}

void HALSDL2::recreateWindow(bool updateContent)
{
    mainThreadHandle = SDL_ThreadID();

    int x = SDL_WINDOWPOS_UNDEFINED;
    int y = SDL_WINDOWPOS_UNDEFINED;
    if (simulatorWindow)
    {
        SDL_GetWindowPosition(simulatorWindow, &x, &y);
        releaseTextures();
        if (simulatorRenderer)
        {
            SDL_DestroyRenderer(simulatorRenderer);
            simulatorRenderer = 0;
        }
        SDL_DestroyWindow(simulatorWindow);
        simulatorWindow = 0;
    }
    if (x != static_cast<int>(SDL_WINDOWPOS_UNDEFINED) && x < 0)
    {
        x = 0;
    }
    if (y != static_cast<int>(SDL_WINDOWPOS_UNDEFINED) && y < TOPBAR_MARGIN_PIXELS)
    {
        y = TOPBAR_MARGIN_PIXELS;
    }

    int width = DISPLAY_WIDTH;
    int height = DISPLAY_HEIGHT;
    const Uint32 hidden = isWindowVisible ? 0 : SDL_WINDOW_HIDDEN;
    if (isSkinShown())
    {
        SDL_Surface* skin = currentSkin->surface;
        width = skin->w;
        height = skin->h;
        simulatorWindow =
            SDL_CreateShapedWindow(getWindowTitle(), x, y, width, height, SDL_WINDOW_BORDERLESS | hidden);
        if (simulatorWindow)
        {
            // Only fully opaque skin pixels belong to the window.
            SDL_WindowShapeMode mode;
            mode.mode = ShapeModeBinarizeAlpha;
            mode.parameters.binarizationCutoff = 255;
            SDL_SetWindowShape(simulatorWindow, skin, &mode);
            SDL_SetWindowSize(simulatorWindow, width, height);
            SDL_SetWindowPosition(simulatorWindow, x, y);
        }
        else
        {
            // No shaped windows here (offscreen driver, some window systems): a rectangular,
            // borderless window of the skin's size shows the skin with its transparent parts black.
            simulatorWindow =
                SDL_CreateWindow(getWindowTitle(), x, y, width, height, SDL_WINDOW_BORDERLESS | hidden);
        }
    }
    else
    {
        const Uint32 border = isWindowBorderless ? SDL_WINDOW_BORDERLESS : 0;
        simulatorWindow = SDL_CreateWindow(getWindowTitle(), x, y, width, height, border | hidden);
    }
    if (!simulatorWindow)
    {
        return;
    }
    simulatorRenderer = SDL_CreateRenderer(simulatorWindow, -1, 0);

    if (updateContent)
    {
        redrawWholeDisplay();
    }
    updateTitle();
    setWindowIcon();
}

void HALSDL2::redrawWholeDisplay()
{
    if (!getTFTFrameBuffer())
    {
        return;
    }
    renderLCD_FrameBufferToMemory(Rect(0, 0, DISPLAY_WIDTH, DISPLAY_HEIGHT),
                                  doRotate(scaleTo24bpp(getTFTFrameBuffer(), lcd().framebufferFormat())));
}

void HALSDL2::setWindowVisible(bool visible, bool applyNow)
{
    isWindowVisible = visible;
    if (applyNow && simulatorWindow)
    {
        recreateWindow(true);
    }
}

void HALSDL2::loadSkin(DisplayOrientation orientation, int x, int y)
{
    HMI_ASSERT(sdl_initialized && "Please call sdl_init() before loading a skin");
    const bool portrait = orientation == ORIENTATION_PORTRAIT;
    SkinInfo& skin = portrait ? portraitSkin : landscapeSkin;
    skin.offsetX = 0;
    skin.offsetY = 0;

    char path[320];
    localFileName(path, sizeof(path), portrait ? "portrait.png" : "landscape.png");
    // A path cut short by the buffer would name some other file; treat it as missing.
    SDL_Surface* surface = strlen(programPath) + strlen("landscape.png") < sizeof(path) ? IMG_Load(path) : 0;
    if (!surface)
    {
        hmi_printf("Unable to load skin image from %s\n", path);
        skin.surface = 0;
    }
    else
    {
        skin.surface = surface;
        skin.offsetX = x;
        skin.offsetY = y;
        alphaChannelCheck(surface, skin.isOpaque, skin.hasSemiTransparency);
    }
    if (orientation == getDisplayOrientation())
    {
        updateCurrentSkin();
        recreateWindow(false);
    }
}

void HALSDL2::updateCurrentSkin()
{
    currentSkin = 0;
    if (getDisplayOrientation() == ORIENTATION_PORTRAIT)
    {
        if (portraitSkin.surface)
        {
            currentSkin = &portraitSkin;
        }
    }
    else if (landscapeSkin.surface)
    {
        currentSkin = &landscapeSkin;
    }
}

void HALSDL2::alphaChannelCheck(SDL_Surface* surface, bool& isOpaque, bool& hasSemiTransparency)
{
    isOpaque = true;
    hasSemiTransparency = false;
    if (!surface || surface->format->BitsPerPixel < 32 || surface->format->BytesPerPixel < 4)
    {
        return;
    }
    // A 32-bit image without an alpha channel (XRGB) is opaque, not fully transparent.
    const Uint32 alphaMask = surface->format->Amask;
    if (alphaMask == 0 || SDL_LockSurface(surface) != 0)
    {
        return;
    }
    const uint8* rows = static_cast<const uint8*>(surface->pixels);
    for (int y = 0; y < surface->h && (isOpaque || !hasSemiTransparency); y++)
    {
        const uint8* row = rows + static_cast<size_t>(y) * surface->pitch;
        for (int x = 0; x < surface->w; x++)
        {
            Uint32 pixel;
            memcpy(&pixel, row + x * surface->format->BytesPerPixel, sizeof(pixel));
            const Uint32 alpha = pixel & alphaMask;
            if (alpha == 0)
            {
                isOpaque = false;
            }
            else if (alpha < alphaMask)
            {
                hasSemiTransparency = true;
            }
            if (!isOpaque && hasSemiTransparency)
            {
                break;
            }
        }
    }
    SDL_UnlockSurface(surface);
}

int HALSDL2::getCurrentSkinX() const
{
    return isSkinShown() ? currentSkin->offsetX : 0;
}

int HALSDL2::getCurrentSkinY() const
{
    return isSkinShown() ? currentSkin->offsetY : 0;
}

void HALSDL2::performDisplayOrientationChange()
{
    HAL::performDisplayOrientationChange();
    updateCurrentSkin();
    recreateWindow(false);
}

bool HALSDL2::sampleKey(uint8& key)
{
    if (keyPressed)
    {
        key = keyPressed;
        keyPressed = 0;
        return true;
    }
    return false;
}

void HALSDL2::setSingleStepping(bool enabled)
{
    singleSteppingEnabled = enabled;
    singleSteppingSteps = 0;
    updateTitle();
}

void HALSDL2::singleStep(uint16 steps)
{
    if (singleSteppingEnabled)
    {
        singleSteppingSteps = static_cast<uint16>(singleSteppingSteps + steps);
    }
}

void HALSDL2::stopApplication()
{
    isAlive = false;
}

void HALSDL2::taskEntry()
{
    uint32 lastTick = clock->getTicks();
    while (isAlive)
    {
        SDL_Event event;
        if (SDL_PollEvent(&event))
        {
            handleEvent(event);
            continue;
        }

        const uint32 thisTick = clock->getTicks();
        const uint32 msSinceLastTick = thisTick - lastTick;
        lastTick = thisTick;
        msPassed += static_cast<float>(msSinceLastTick);

        if (msPassed >= msBetweenTicks)
        {
            if (singleSteppingEnabled && singleSteppingSteps == 0)
            {
                // Paused: the elapsed intervals are dropped.
                while (msPassed >= msBetweenTicks)
                {
                    msPassed -= msBetweenTicks;
                }
            }
            else
            {
                while (msPassed >= msBetweenTicks)
                {
                    msPassed -= msBetweenTicks;
                    vSync();
                }
                backPorchExited();
                frontPorchEntered();
                if (screenshotcount > 0)
                {
                    screenshotcount--;
                    saveScreenshot();
                }
            }
            if (singleSteppingEnabled && singleSteppingSteps != 0)
            {
                singleSteppingSteps--;
            }
        }
        else
        {
            const uint32 rest = static_cast<uint32>(msBetweenTicks - msPassed);
            clock->delay(rest > 0 ? rest : 1);
        }
    }
}

void HALSDL2::handleEvent(const SDL_Event& event)
{
    switch (event.type)
    {
    case SDL_QUIT:
        isAlive = false;
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED)
        {
            if (simulatorWindow)
            {
                redrawWholeDisplay();
            }
        }
        else if (event.window.event == SDL_WINDOWEVENT_CLOSE)
        {
            isAlive = false;
        }
        break;
    case SDL_KEYUP:
        handleKeyRelease(event.key.keysym.sym, event.key.keysym.mod);
        break;
    case SDL_TEXTINPUT:
        // Only single-byte texts are keys; a multi-byte character is ignored.
        if (event.text.text[0] != '\0' && event.text.text[1] == '\0')
        {
            keyPressed = static_cast<uint8>(event.text.text[0]);
        }
        break;
    case SDL_MOUSEMOTION:
        _xMouse = event.motion.x;
        _yMouse = event.motion.y;
        if (debugInfoEnabled)
        {
            updateTitle();
        }
        if (event.motion.state & SDL_BUTTON_LMASK)
        {
            _x = event.motion.x;
            _y = event.motion.y;
            pushTouch(true);
        }
        if (isWindowBeingDragged)
        {
            moveDraggedWindow();
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        SDL_CaptureMouse(SDL_TRUE);
        if (event.button.button == SDL_BUTTON_LEFT)
        {
            _x = event.button.x;
            _y = event.button.y;
            pushTouch(true);
        }
        isWindowBeingDragged = event.button.button == SDL_BUTTON_RIGHT;
        if (isWindowBeingDragged)
        {
            if (simulatorWindow)
            {
                SDL_GetWindowPosition(simulatorWindow, &initialWindowX, &initialWindowY);
            }
            SDL_GetGlobalMouseState(&initialMouseX, &initialMouseY);
        }
        break;
    case SDL_MOUSEBUTTONUP:
        SDL_CaptureMouse(SDL_FALSE);
        if (event.button.button == SDL_BUTTON_LEFT)
        {
            pushTouch(false);
        }
        if (isWindowBeingDragged)
        {
            moveDraggedWindow();
            isWindowBeingDragged = false;
        }
        break;
    default:
        break;
    }
}

void HALSDL2::moveDraggedWindow()
{
    int gx = 0;
    int gy = 0;
    SDL_GetGlobalMouseState(&gx, &gy);
    if (simulatorWindow)
    {
        SDL_SetWindowPosition(simulatorWindow, initialWindowX + gx - initialMouseX,
                              initialWindowY + gy - initialMouseY);
    }
}

void HALSDL2::handleKeyRelease(int keycode, int modifiers)
{
    switch (keycode)
    {
    case SDLK_F1:
        debugInfoEnabled = !debugInfoEnabled;
        updateTitle();
        break;
    case SDLK_F2:
        setFlashInvalidatedAreas(!flashInvalidatedRect);
        break;
    case SDLK_F3:
        if (modifiers & KMOD_CTRL)
        {
            saveNextScreenshots(50);
        }
        else if (modifiers & KMOD_SHIFT)
        {
            copyScreenshotToClipboard();
        }
        else if (!(modifiers & (KMOD_ALT | KMOD_GUI)))
        {
            saveScreenshot();
        }
        break;
    case SDLK_F4:
        if (currentSkin && currentSkin->surface)
        {
            isSkinActive = !isSkinActive;
        }
        else
        {
            isWindowBorderless = !isWindowBorderless;
        }
        recreateWindow(true);
        break;
    case SDLK_F5:
        Application::getInstance()->changeToStartScreen();
        if (singleSteppingEnabled && singleSteppingSteps == 0)
        {
            // Let the restarted screen become visible. A frame step first shows the frame
            // drawn at the previous step and then draws the next one, so while a drawn frame
            // still waits to be shown the restart needs a second step to reach the window.
            singleStep(isSwapRequested() ? 2 : 1);
        }
        break;
    case SDLK_F9:
        setSingleStepping(!singleSteppingEnabled);
        break;
    case SDLK_F10:
        singleStep(1);
        break;
    case SDLK_ESCAPE:
        isAlive = false;
        break;
    default:
        break;
    }
}

void HALSDL2::pushTouch(bool down) const
{
    if (_numTouches == 0)
    {
        _touches[_numTouches++] = down;
    }
    else if (_numTouches < 4 && _touches[_numTouches - 1] != down)
    {
        _touches[_numTouches++] = down;
    }
}

bool HALSDL2::popTouch() const
{
    if (_numTouches == 0)
    {
        return _lastTouch;
    }
    _lastTouch = _touches[0];
    for (int i = 1; i < _numTouches; i++)
    {
        _touches[i - 1] = _touches[i];
    }
    _numTouches--;
    return _lastTouch;
}

bool HALSDL2::doSampleTouch(int32& x, int32& y) const
{
    x = _x - getCurrentSkinX();
    y = _y - getCurrentSkinY();
    if (DISPLAY_ROTATION == rotate90)
    {
        // Window (display) coordinates to frame-buffer coordinates, the inverse of the
        // HAL's transformFrameBufferToDisplay, so a touch lands on the pixel under the mouse.
        const int32 displayX = x;
        x = y;
        y = DISPLAY_WIDTH - 1 - displayX;
    }
    return popTouch();
}

void HALSDL2::updateTitle()
{
    if (!simulatorWindow)
    {
        return;
    }
    char title[500];
    title[0] = '\0';
    appendText(title, sizeof(title), "%s", getWindowTitle());
    if (debugInfoEnabled)
    {
        appendText(title, sizeof(title), " @%d,%d", static_cast<int>(_xMouse), static_cast<int>(_yMouse));
        if (tft_framebuffer24)
        {
            // The mouse is in window coordinates; the display starts at the skin offset.
            const HALSDL2* hal = static_cast<const HALSDL2*>(HAL::getInstance());
            const int32 displayX = _xMouse - (hal ? hal->getCurrentSkinX() : 0);
            const int32 displayY = _yMouse - (hal ? hal->getCurrentSkinY() : 0);
            if (displayX >= 0 && displayY >= 0 && displayX < DISPLAY_WIDTH && displayY < DISPLAY_HEIGHT)
            {
                int16 fx = static_cast<int16>(displayX);
                int16 fy = static_cast<int16>(displayY);
                DisplayTransformation::transformDisplayToFrameBuffer(fx, fy);
                if (fx >= 0 && fy >= 0 && fx < HALSDL2__FRAME_BUFFER_WIDTH &&
                    fy < HALSDL2__FRAME_BUFFER_HEIGHT)
                {
                    const uint8* p =
                        tft_framebuffer24 + (static_cast<size_t>(fy) * HALSDL2__FRAME_BUFFER_WIDTH + fx) * 3;
                    appendText(title, sizeof(title), "=%02X.%02X.%02X", p[2], p[1], p[0]);
                }
            }
        }
    }
    if (flashInvalidatedRect)
    {
        appendText(title, sizeof(title), " (flash)");
    }
    if (singleSteppingEnabled)
    {
        appendText(title, sizeof(title), " (step)");
    }
    SDL_SetWindowTitle(simulatorWindow, title);
}

} // namespace hmi
