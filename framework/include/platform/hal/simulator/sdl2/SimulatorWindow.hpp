#ifndef HMI_PLATFORM_HAL_SIMULATOR_SDL2_SIMULATORWINDOW_HPP
#define HMI_PLATFORM_HAL_SIMULATOR_SDL2_SIMULATORWINDOW_HPP

#include <hmi/hal/Types.hpp>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
union SDL_Event;

namespace hmi
{
/**
 * The simulator's one window and its renderer. It is destroyed and created again whenever its
 * kind changes (skin on or off, border, orientation); the position survives that, kept below
 * the top margin so the title bar stays reachable.
 */
class SimulatorWindow
{
public:
    /// Windows are never placed with their top edge above this.
    static constexpr int TOPBAR_MARGIN_PIXELS = 50;
    /// A window moved by hand keeps at least this much of a corner on the screen.
    static constexpr int VISIBLE_CORNER_PIXELS = 32;

    SimulatorWindow();
    ~SimulatorWindow();

    /// How starting the window system went.
    enum Start
    {
        STARTED,   ///< SDL runs (with video when asked for)
        FAILED,    ///< SDL could not start: lastError() says why
        NO_DISPLAY ///< video started on a driver that shows nothing; SDL is stopped again
    };
    /**
     * Starts SDL's timer, and its video when video is set. A video driver that shows nothing
     * (offscreen, dummy) counts only when SDL_VIDEODRIVER asks for it by name.
     */
    static Start startSystem(bool video);
    /** Hands back what startSystem(video) started. */
    static void stopSystem(bool video);
    /** Ends SDL altogether, at process exit. */
    static void quitSystem();
    /** SDL's text for the last failure. */
    static const char* lastError();
    /** The next window-system event into event; false when none is waiting. */
    static bool pollEvent(SDL_Event& event);
    /** While a mouse button is held, the window keeps the mouse even outside it. */
    static void captureMouse(bool capture);
    /** The mouse position on the desktop. */
    static void getGlobalMouse(int& x, int& y);

    /** What the next window looks like. */
    struct Kind
    {
        int width;
        int height;
        bool borderless;
        bool hidden;
        SDL_Surface* shape; ///< skin whose fully opaque pixels make up the window, or null
    };

    /**
     * Destroys any open window (keeping its position) and opens one of the given kind with
     * its renderer. False when no window could be created.
     */
    bool create(const char* title, const Kind& kind);
    /** Destroys the renderer and the window. */
    void destroy();
    /**
     * Forgets the window and renderer without a word to the window system, for when its
     * connection is gone and any call would wait for an answer that never comes.
     */
    void abandon();

    bool isOpen() const { return window != 0; }
    SDL_Window* getSDLWindow() const { return window; }
    SDL_Renderer* getRenderer() const { return renderer; }

    /** Whether the renderer draws into the window's own surface, whose pixels stay between presents. */
    bool keepsBackBuffer() const { return softwareRenderer; }

    /**
     * Shows what was rendered. With area given (window pixels) and a renderer that draws into
     * the window's surface, only that part of the surface is handed to the window system.
     */
    void present(const Rect* area = 0);

    void setTitle(const char* title);
    /** Gives the window a 32 x 32 RGB565 icon. */
    void setIcon(const uint16* icon);
    bool getPosition(int& x, int& y) const;
    void setPosition(int x, int y);
    /** Moves the window to (x, y), or as near as keeps a corner of it on the screen. */
    void moveKeepingACornerOnScreen(int x, int y);
    /** Device pixels per window pixel along each axis (above 1 on a high-DPI desktop). */
    int getDeviceScale() const { return deviceScale; }

    /**
     * Moves a window of w x h at (x, y) onto the screen: wholly when it fits, else with its
     * top-left corner on the screen.
     */
    static void fitOnScreen(int& x, int& y, int w, int h, const Rect& screen);
    /**
     * Moves a window of w x h at (x, y) so that at least VISIBLE_CORNER_PIXELS of it along each
     * axis stay on the screen and its top edge is not above it.
     */
    static void keepCornerOnScreen(int& x, int& y, int w, int h, const Rect& screen);

    /**
     * The position a re-created window gets: a y above the top margin is moved down to it, a
     * negative x to 0; the window system's "undefined" position is left alone.
     */
    static void clampPosition(int& x, int& y);

private:
    SimulatorWindow(const SimulatorWindow&);
    void setDeviceScale();
    /** Moves a freshly created window onto the screen (fitOnScreen). */
    void keepOnScreen();
    bool getScreenBounds(Rect& bounds) const;
    SimulatorWindow& operator=(const SimulatorWindow&);

    SDL_Window* window;
    SDL_Renderer* renderer;
    bool softwareRenderer; ///< renderer draws into the window surface
    int deviceScale;       ///< device pixels per window pixel
};
} // namespace hmi

#endif // HMI_PLATFORM_HAL_SIMULATOR_SDL2_SIMULATORWINDOW_HPP
