#include <platform/hal/simulator/sdl2/SimulatorWindow.hpp>

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include <SDL.h>
#include <SDL_shape.h>

namespace hmi
{
namespace
{
/**
 * The software renderer draws into the window's own surface. For a display of this size it
 * costs less than a tenth of what a GL renderer costs where GL itself runs in software (no GPU
 * driver, a virtual X server), and about as little as any renderer where a GPU is there, so it
 * is always taken; the first renderer that works is the fallback.
 */
SDL_Renderer* createRenderer(SDL_Window* window)
{
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    return renderer ? renderer : SDL_CreateRenderer(window, -1, 0);
}
} // namespace

SimulatorWindow::Start SimulatorWindow::startSystem(bool video)
{
    const char* requested = getenv("SDL_VIDEODRIVER");
    if (video && !requested)
    {
        // Which window system could be there, looked at before SDL tries them: SDL's Wayland
        // driver lets libwayland print its own complaints (about XDG_RUNTIME_DIR) before ours.
        const char* x11 = getenv("DISPLAY");
        const char* wayland = getenv("WAYLAND_DISPLAY");
        const char* runtime = getenv("XDG_RUNTIME_DIR");
        const bool x11Named = x11 && *x11;
        const bool waylandNamed =
            (wayland && *wayland) ||
            (runtime && *runtime && access((std::string(runtime) + "/wayland-0").c_str(), F_OK) == 0);
        if (!x11Named && !waylandNamed)
        {
            return NO_DISPLAY;
        }
        if (!waylandNamed)
        {
            // X11 only; an X server that does not answer is no display either.
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
            if (SDL_InitSubSystem(SDL_INIT_TIMER | SDL_INIT_VIDEO) != 0)
            {
                return NO_DISPLAY;
            }
            return STARTED;
        }
    }
    const Uint32 subsystems = video ? (SDL_INIT_TIMER | SDL_INIT_VIDEO) : SDL_INIT_TIMER;
    if (SDL_InitSubSystem(subsystems) != 0)
    {
        return FAILED;
    }
    if (!video)
    {
        return STARTED;
    }
    // SDL falls back to drivers that show nothing when no window system is reachable.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool usable = driver && ((strcmp(driver, "offscreen") != 0 && strcmp(driver, "dummy") != 0) ||
                                   (requested && strstr(requested, driver) != 0));
    if (!usable)
    {
        SDL_QuitSubSystem(subsystems);
        return NO_DISPLAY;
    }
    return STARTED;
}

void SimulatorWindow::stopSystem(bool video)
{
    SDL_QuitSubSystem(video ? (SDL_INIT_TIMER | SDL_INIT_VIDEO) : SDL_INIT_TIMER);
}

void SimulatorWindow::quitSystem()
{
    SDL_VideoQuit();
    SDL_Quit();
}

const char* SimulatorWindow::lastError()
{
    return SDL_GetError();
}

bool SimulatorWindow::pollEvent(SDL_Event& event)
{
    return SDL_PollEvent(&event) != 0;
}

void SimulatorWindow::captureMouse(bool capture)
{
    SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE);
}

void SimulatorWindow::getGlobalMouse(int& x, int& y)
{
    SDL_GetGlobalMouseState(&x, &y);
}

SimulatorWindow::SimulatorWindow() : window(0), renderer(0), softwareRenderer(false), deviceScale(1) {}

SimulatorWindow::~SimulatorWindow()
{
    destroy();
}

void SimulatorWindow::clampPosition(int& x, int& y)
{
    if (x != static_cast<int>(SDL_WINDOWPOS_UNDEFINED) && x < 0)
    {
        x = 0;
    }
    if (y != static_cast<int>(SDL_WINDOWPOS_UNDEFINED) && y < TOPBAR_MARGIN_PIXELS)
    {
        y = TOPBAR_MARGIN_PIXELS;
    }
}

bool SimulatorWindow::create(const char* title, const Kind& kind)
{
    int x = SDL_WINDOWPOS_UNDEFINED;
    int y = SDL_WINDOWPOS_UNDEFINED;
    if (window)
    {
        SDL_GetWindowPosition(window, &x, &y);
        destroy();
    }
    clampPosition(x, y);

    // The window surface lives in plain memory (no GL texture behind it), and zoomed pixels
    // stay sharp squares.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // High-DPI aware: on such a desktop the renderer gets the device pixels and the display is
    // drawn in whole device pixels per window pixel (setDeviceScale below).
    const Uint32 hidden = (kind.hidden ? SDL_WINDOW_HIDDEN : 0) | SDL_WINDOW_ALLOW_HIGHDPI;
    const bool placedByUs = x == static_cast<int>(SDL_WINDOWPOS_UNDEFINED);
    if (kind.shape)
    {
        // A shaped window is made off screen and only placed by the explicit move below; with no
        // position of its own yet it goes to the middle of the screen.
        if (placedByUs)
        {
            x = SDL_WINDOWPOS_CENTERED;
            y = SDL_WINDOWPOS_CENTERED;
        }
        window = SDL_CreateShapedWindow(title, x, y, kind.width, kind.height, SDL_WINDOW_BORDERLESS | hidden);
        if (window)
        {
            // Only fully opaque skin pixels belong to the window.
            SDL_WindowShapeMode mode;
            mode.mode = ShapeModeBinarizeAlpha;
            mode.parameters.binarizationCutoff = 255;
            SDL_SetWindowShape(window, kind.shape, &mode);
            SDL_SetWindowSize(window, kind.width, kind.height);
            SDL_SetWindowPosition(window, x, y);
        }
        else
        {
            // No shaped windows here (offscreen driver, some window systems): a rectangular,
            // borderless window of the skin's size shows the skin with its transparent parts black.
            window = SDL_CreateWindow(title, x, y, kind.width, kind.height, SDL_WINDOW_BORDERLESS | hidden);
        }
    }
    else
    {
        const Uint32 border = kind.borderless ? SDL_WINDOW_BORDERLESS : 0;
        window = SDL_CreateWindow(title, x, y, kind.width, kind.height, border | hidden);
    }
    if (!window)
    {
        return false;
    }
    renderer = createRenderer(window);
    setDeviceScale();
    keepOnScreen();
    SDL_RendererInfo info;
    softwareRenderer = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && info.name &&
                       strcmp(info.name, "software") == 0;
    return true;
}

void SimulatorWindow::setDeviceScale()
{
    deviceScale = 1;
    int windowWidth = 0;
    int windowHeight = 0;
    int outputWidth = 0;
    int outputHeight = 0;
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    if (renderer && windowWidth > 0 &&
        SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight) == 0 &&
        outputWidth >= 2 * windowWidth)
    {
        deviceScale = outputWidth / windowWidth;
        SDL_RenderSetScale(renderer, static_cast<float>(deviceScale), static_cast<float>(deviceScale));
    }
}

bool SimulatorWindow::getScreenBounds(Rect& bounds) const
{
    if (!window)
    {
        return false;
    }
    int index = SDL_GetWindowDisplayIndex(window);
    SDL_Rect r;
    if (SDL_GetDisplayUsableBounds(index < 0 ? 0 : index, &r) != 0 &&
        SDL_GetDisplayBounds(index < 0 ? 0 : index, &r) != 0)
    {
        return false;
    }
    bounds = Rect(static_cast<int16>(r.x), static_cast<int16>(r.y), static_cast<int16>(r.w),
                  static_cast<int16>(r.h));
    return !bounds.isEmpty();
}

void SimulatorWindow::keepOnScreen()
{
    Rect screen;
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    if (!getScreenBounds(screen) || !getPosition(x, y))
    {
        return;
    }
    SDL_GetWindowSize(window, &w, &h);
    int fx = x;
    int fy = y;
    fitOnScreen(fx, fy, w, h, screen);
    if (fx != x || fy != y)
    {
        SDL_SetWindowPosition(window, fx, fy);
    }
}

void SimulatorWindow::fitOnScreen(int& x, int& y, int w, int h, const Rect& screen)
{
    // Right and bottom edges first, so a window larger than the screen keeps its top-left corner.
    x = x + w > screen.right() ? screen.right() - w : x;
    y = y + h > screen.bottom() ? screen.bottom() - h : y;
    x = x < screen.x ? screen.x : x;
    y = y < screen.y ? screen.y : y;
}

void SimulatorWindow::keepCornerOnScreen(int& x, int& y, int w, int h, const Rect& screen)
{
    const int c = VISIBLE_CORNER_PIXELS;
    const int minX = screen.x - w + c;
    const int maxX = screen.right() - c;
    // The top edge stays on screen, so whatever title bar there is can still be grabbed.
    const int maxY = screen.bottom() - c;
    x = x < minX ? minX : (x > maxX ? maxX : x);
    y = y < screen.y ? screen.y : (y > maxY ? maxY : y);
    (void)h;
}

void SimulatorWindow::moveKeepingACornerOnScreen(int x, int y)
{
    Rect screen;
    int w = 0;
    int h = 0;
    if (!window)
    {
        return;
    }
    SDL_GetWindowSize(window, &w, &h);
    if (getScreenBounds(screen))
    {
        keepCornerOnScreen(x, y, w, h, screen);
    }
    SDL_SetWindowPosition(window, x, y);
}

void SimulatorWindow::destroy()
{
    if (renderer)
    {
        SDL_DestroyRenderer(renderer);
        renderer = 0;
    }
    softwareRenderer = false;
    if (window)
    {
        SDL_DestroyWindow(window);
        window = 0;
    }
}

void SimulatorWindow::present(const Rect* area)
{
    if (!renderer)
    {
        return;
    }
    if (area && keepsBackBuffer())
    {
        // The software renderer draws straight into the window surface: finish its drawing and
        // hand over only the changed rectangle.
        const SDL_Rect r = {area->x * deviceScale, area->y * deviceScale, area->width * deviceScale,
                            area->height * deviceScale};
        SDL_RenderFlush(renderer);
        if (SDL_UpdateWindowSurfaceRects(window, &r, 1) == 0)
        {
            return;
        }
    }
    SDL_RenderPresent(renderer);
}

void SimulatorWindow::abandon()
{
    renderer = 0;
    window = 0;
    softwareRenderer = false;
}

void SimulatorWindow::setTitle(const char* title)
{
    if (window)
    {
        SDL_SetWindowTitle(window, title);
    }
}

void SimulatorWindow::setIcon(const uint16* icon)
{
    if (!window)
    {
        return;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceFrom(const_cast<uint16*>(icon), 32, 32, 16, 32 * 2, 0xF800, 0x07E0, 0x001F, 0);
    if (surface)
    {
        SDL_SetWindowIcon(window, surface);
        SDL_FreeSurface(surface);
    }
}

bool SimulatorWindow::getPosition(int& x, int& y) const
{
    if (!window)
    {
        return false;
    }
    SDL_GetWindowPosition(window, &x, &y);
    return true;
}

void SimulatorWindow::setPosition(int x, int y)
{
    if (window)
    {
        SDL_SetWindowPosition(window, x, y);
    }
}
} // namespace hmi
