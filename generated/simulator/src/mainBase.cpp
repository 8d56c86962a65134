#include <simulator/mainBase.hpp>

#include <fonts/ApplicationFontProvider.hpp>
#include <fonts/SimulatorFlashDataReader.hpp>
#include <hmi/hal/Assert.hpp>
#include <platform/driver/lcd/LCD16bpp.hpp>
#include <platform/hal/simulator/sdl2/HALSDL2.hpp>
#include <platform/hal/simulator/sdl2/SimulatorSession.hpp>

#include <SDL2/SDL_image.h>

namespace
{
hmi::LCD16bpp lcd;
SimulatorFlashDataReader flashReader;

// A skin image next to the executable frames the display, which sits in the middle of the
// image. A missing file is no error: the plain window is used, without a message.
void loadSkinIfPresent(hmi::HALSDL2& hal, hmi::DisplayOrientation orientation, const char* fileName,
                       int displayWidth, int displayHeight)
{
    char path[320];
    hal.localFileName(path, sizeof(path), fileName);
    SDL_Surface* image = IMG_Load(path);
    if (!image)
    {
        return;
    }
    const int x = image->w > displayWidth ? (image->w - displayWidth) / 2 : 0;
    const int y = image->h > displayHeight ? (image->h - displayHeight) / 2 : 0;
    SDL_FreeSurface(image);
    hal.loadSkin(orientation, x, y);
}
} // namespace

hmi::LCD& setupLCD()
{
    return lcd;
}

void setupSimulator(int argc, char** argv, hmi::HAL& hal)
{
    hmi::HALSDL2& simulatorHAL = static_cast<hmi::HALSDL2&>(hal);
    // --help, --version and a bad command line end the program here, before any window.
    const hmi::SimulatorOptions options = hmi::handleCommandLine(argc, argv);
    simulatorHAL.setHeadless(options.headless);

    // One frame every 16.6667 ms, about 60 per second; replaces the constructor's 30 ms.
    simulatorHAL.setVsyncInterval(16.6667f);
    hmi::HALSDL2::setWindowTitle("MyApplication");

    const bool sdl_init_result = simulatorHAL.sdl_init(argc, argv);
    HMI_ASSERT(sdl_init_result && "Error during SDL initialization");

    // Fonts kept in external flash on the device are read through the simulator's reader.
    ApplicationFontProvider::setFlashReader(&flashReader);

    // The scripts, recordings, images and statistics the command line asks for.
    static hmi::SimulatorSession session;
    session.install(simulatorHAL, options);

    if (options.headless)
    {
        return; // a skin only frames the window
    }
    // The display is the narrow side up in portrait and the wide side up in landscape.
    const int shortSide = hmi::HAL::DISPLAY_WIDTH < hmi::HAL::DISPLAY_HEIGHT ? hmi::HAL::DISPLAY_WIDTH
                                                                             : hmi::HAL::DISPLAY_HEIGHT;
    const int longSide = hmi::HAL::DISPLAY_WIDTH < hmi::HAL::DISPLAY_HEIGHT ? hmi::HAL::DISPLAY_HEIGHT
                                                                            : hmi::HAL::DISPLAY_WIDTH;
    loadSkinIfPresent(simulatorHAL, hmi::ORIENTATION_PORTRAIT, "portrait.png", shortSide, longSide);
    loadSkinIfPresent(simulatorHAL, hmi::ORIENTATION_LANDSCAPE, "landscape.png", longSide, shortSide);
}
