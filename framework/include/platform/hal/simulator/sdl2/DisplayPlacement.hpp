#ifndef HMI_PLATFORM_HAL_SIMULATOR_SDL2_DISPLAYPLACEMENT_HPP
#define HMI_PLATFORM_HAL_SIMULATOR_SDL2_DISPLAYPLACEMENT_HPP

#include <hmi/hal/Types.hpp>

namespace hmi
{
/**
 * Where the display lies in the simulator window and how large it is drawn there: the one
 * value that the window's size, the composition of the window, the flash of flushed areas and
 * the mapping of the mouse to display pixels all read. The screen (SimulatorScreen) owns it
 * and changes it with the skin and the zoom; the others hold a reference to it.
 */
struct DisplayPlacement
{
    int originX = 0; ///< the display's top-left corner in the skin, skin pixels; 0 without a skin
    int originY = 0;
    int zoom = 1; ///< window pixels per display or skin pixel, along each axis
    Rect skin;    ///< the skin shown, (0, 0, width, height) in skin pixels; empty when none is

    /** The area of the display (display pixels) in window pixels. */
    Rect toWindow(const Rect& displayArea) const
    {
        return Rect(static_cast<int16>((originX + displayArea.x) * zoom),
                    static_cast<int16>((originY + displayArea.y) * zoom),
                    static_cast<int16>(displayArea.width * zoom),
                    static_cast<int16>(displayArea.height * zoom));
    }

    /**
     * The display pixel under window position (wx, wy): relative to the display's origin and
     * divided by the zoom, rounded towards minus infinity, so every window pixel of a zoomed
     * display pixel maps to it (positions left of or above the display stay negative).
     */
    void windowToDisplay(int32 wx, int32 wy, int32& dx, int32& dy) const
    {
        dx = unzoom(wx) - originX;
        dy = unzoom(wy) - originY;
    }

    /** A window coordinate as it would be at zoom 1 (rounded towards minus infinity). */
    int32 unzoom(int32 w) const
    {
        const int32 scale = zoom > 0 ? zoom : 1;
        const int32 q = w / scale;
        return (w % scale != 0 && w < 0) ? q - 1 : q;
    }
};
} // namespace hmi

#endif // HMI_PLATFORM_HAL_SIMULATOR_SDL2_DISPLAYPLACEMENT_HPP
