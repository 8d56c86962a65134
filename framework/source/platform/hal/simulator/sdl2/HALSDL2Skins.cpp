// The simulator HAL's skins: which file a skin comes from and which orientation it frames. The
// screen (SimulatorScreen) reads, checks and shows them.

#include <cstring>
#include <string>

#include <SDL.h>

#include <hmi/Utils.hpp>
#include <hmi/hal/Assert.hpp>
#include <platform/hal/simulator/sdl2/HALSDL2.hpp>

namespace hmi
{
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
        hmi_printf("%s\n", read.message().compare(0, unreadable.size(), unreadable) == 0 ? unreadable.c_str()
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

} // namespace hmi
