#ifndef HMI_PLATFORM_HAL_SIMULATOR_SDL2_SIMULATORSCREEN_HPP
#define HMI_PLATFORM_HAL_SIMULATOR_SDL2_SIMULATORSCREEN_HPP

#include <vector>

#include <hmi/hal/Types.hpp>
#include <platform/hal/simulator/sdl2/DisplayPlacement.hpp>
#include <platform/hal/simulator/sdl2/Result.hpp>
#include <platform/hal/simulator/sdl2/SimulatorPresentation.hpp>
#include <platform/hal/simulator/sdl2/SimulatorWindow.hpp>

struct SDL_Surface;

namespace hmi
{
/**
 * What the person sees of the simulator: the window, the presentation of the frame buffers in
 * it and the skins around the display, together with the one DisplayPlacement that says where
 * the display lies in the window and how large. Every change of skin or zoom goes through
 * here, so the placement, the window's size and shape and the composition never disagree.
 *
 * The screen does not decide when anything happens; the HAL does, and forwards here.
 */
class SimulatorScreen
{
public:
    /** A skin image and where the display sits inside it. The surface belongs to the screen. */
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

    SimulatorScreen();
    ~SimulatorScreen();

    SimulatorWindow& getWindow() { return window; }
    const SimulatorWindow& getWindow() const { return window; }
    SimulatorPresentation& getPresentation() { return presentation; }
    const SimulatorPresentation& getPresentation() const { return presentation; }
    /** Where the display lies in the window; the reference stays valid for the screen's life. */
    const DisplayPlacement& getPlacement() const { return placement; }

    /**
     * Destroys any open window (keeping its position) and opens one of the current kind: the
     * skin's shape and size when a skin is shown, else the display's with or without border,
     * all enlarged by the zoom. False when no window could be opened.
     */
    bool openWindow(const char* title, const uint16* icon);
    /** Releases the textures and the window; the frame buffers stay. */
    void closeWindow();

    /** Window is created visible. */
    bool isWindowVisible() const { return windowVisible; }
    void setWindowVisible(bool visible) { windowVisible = visible; }

    /** Window pixels per display pixel; takes effect in the placement now, in the window when it is next
     * opened. */
    void setZoom(int zoom);
    /**
     * Lowers the zoom, with a message, until the window fits limits::WINDOW_SCREENS screens and
     * the renderer's largest texture (limits::MAX_WINDOW_SIDE) along each axis; a window larger
     * than that at zoom 1 is left at zoom 1.
     */
    void fitZoom();
    int getZoom() const { return placement.zoom; }

    /**
     * Reads the skin image at path for a display of displayWidth x displayHeight into surface
     * (the caller's then), refusing one that cannot be read or has the wrong size: surface is
     * then null and the failure names path and says why.
     */
    static Result readSkinImage(const char* path, int displayWidth, int displayHeight, SDL_Surface*& surface);
    /** Makes surface (or none, when null) the skin of portrait or landscape, the display at (x, y) in it. */
    void setSkin(bool portrait, SDL_Surface* surface, int x, int y);
    /** The skin of the orientation shown becomes current (none when it has no image). */
    void selectSkin(bool portrait);
    /** Frees the skin images; no skin is current afterwards. */
    void releaseSkins();
    /** F4: shows or hides the current skin, or, without one, toggles the plain window's border. */
    void toggleSkinOrBorder();
    /** A current skin is there and is shown. */
    bool isSkinShown() const;
    /** The display's place in the current skin when one is shown, else (0, 0). */
    int getCurrentSkinX() const { return placement.originX; }
    int getCurrentSkinY() const { return placement.originY; }
    /** Reads the alpha channel of surface: whether it is opaque and whether it has soft pixels. */
    static void alphaChannelCheck(SDL_Surface* surface, bool& isOpaque, bool& hasSemiTransparency);

    /** Every flushed area flickers before it is shown. */
    void setFlashing(bool flash) { flashing = flash; }
    bool isFlashing() const { return flashing; }
    /** Flashes area (display pixels) black, then white, presenting each. */
    void flash(const Rect& area);

    /**
     * Draws area (display pixels) of the display-oriented 24-bit image display24 into the
     * window, under or over the skin, and presents the window.
     */
    void show(const Rect& area, const uint8* display24);
    /** Draws the whole window from the display texture and the skin, without presenting it. */
    void compose();
    /**
     * The window as composed, one pixel per display or skin pixel (the zoom and the desktop's
     * scale taken out), as the bytes of a 32-bit BMP file (alpha, red, green, blue from the top
     * bit down). Without a window to read bmp stays empty; a failure says why it could not be
     * encoded.
     */
    Result captureBmp(std::vector<uint8>& bmp);

    /**
     * The skins of portrait and landscape orientation, and the current one (null when the
     * orientation shown has none). A change made to a skin directly takes effect at the next
     * selectSkin.
     */
    SkinInfo& getPortraitSkin() { return portraitSkin; }
    SkinInfo& getLandscapeSkin() { return landscapeSkin; }
    SkinInfo* const& getCurrentSkin() const { return currentSkin; }

private:
    SimulatorScreen(const SimulatorScreen&);
    SimulatorScreen& operator=(const SimulatorScreen&);

    /** Takes the placement from the current skin and the zoom. */
    void place();

    SkinInfo portraitSkin;  ///< skin in portrait orientation
    SkinInfo landscapeSkin; ///< skin in landscape orientation
    SkinInfo* currentSkin;  ///< skin of the current orientation, or null
    SimulatorWindow window;
    SimulatorPresentation presentation;
    DisplayPlacement placement;
    bool isSkinActive;        ///< skins are drawn and shape the window
    bool isWindowBorderless;  ///< plain (unskinned) window has no border
    bool windowVisible;       ///< window is created visible
    bool flashing;            ///< flushed areas flash before they are shown
    SDL_Surface* zoomedShape; ///< the skin enlarged for the window's shape, or null
};
} // namespace hmi

#endif // HMI_PLATFORM_HAL_SIMULATOR_SDL2_SIMULATORSCREEN_HPP
