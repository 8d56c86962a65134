#include <simulator/mainBase.hpp>

#include <fonts/ApplicationFontProvider.hpp>
#include <fonts/SimulatorFlashDataReader.hpp>
#include <hmi/Utils.hpp>
#include <hmi/hal/Assert.hpp>
#include <hmi/hal/NoDMA.hpp>
#include <platform/driver/lcd/LCD16bpp.hpp>
#include <platform/driver/touch/SDL2TouchController.hpp>
#include <platform/hal/simulator/sdl2/HALSDL2.hpp>
#include <platform/hal/simulator/sdl2/ResumeState.hpp>
#include <platform/hal/simulator/sdl2/Result.hpp>
#include <platform/hal/simulator/sdl2/SimulatorSession.hpp>
#include <simulator/HmiInit.hpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <unistd.h>

namespace
{
const hmi::int16 SIM_WIDTH = 240;
const hmi::int16 SIM_HEIGHT = 320;

hmi::LCD16bpp lcd;
SimulatorFlashDataReader flashReader;

// A skin image next to the executable frames the display, which sits in the middle of the
// image. A missing file is no error: the plain window is used, without a message; a file that
// is there but cannot be used is reported.
void loadSkinIfPresent(hmi::HALSDL2& hal, hmi::DisplayOrientation orientation, const char* fileName)
{
    char path[320];
    hal.localFileName(path, sizeof(path), fileName);
    if (access(path, F_OK) == 0)
    {
        // A refused skin is reported; the plain window stays.
        const hmi::Result loaded = hal.loadSkinFile(orientation, path);
        if (!loaded)
        {
            hmi_printf("%s\n", loaded.message().c_str());
        }
    }
}

/// The scripts, recordings, images and statistics the command line asks for.
hmi::SimulatorSession& session()
{
    static hmi::SimulatorSession theSession;
    return theSession;
}

/// Prints a problem that keeps the program from running.
int refuse(const hmi::Result& problem)
{
    fprintf(stderr, "%s\n", problem.message().c_str());
    fflush(stderr);
    return 2;
}

/// Requests the screen of screens.txt named name (in any case) in place of the start screen;
/// a name the application lacks is refused with the list of its screens.
hmi::Result startAtScreen(const std::string& name, const char* programPath)
{
    std::string names;
    for (hmi::uint16 i = 0; i < hmi::applicationScreenCount(); i++)
    {
        if (strcasecmp(name.c_str(), hmi::applicationScreenName(i)) == 0)
        {
            hmi::gotoApplicationScreen(i);
            return hmi::Result();
        }
        names += std::string(i ? ", " : "") + hmi::applicationScreenName(i);
    }
    const char* slash = programPath ? strrchr(programPath, '/') : 0;
    return hmi::Result::failure(std::string(slash ? slash + 1 : (programPath ? programPath : "simulator")) +
                                ": --screen: there is no screen '" + name + "'; the screens are " + names);
}
/// The name of the screen the application shows (or is about to show).
const char* requestedScreenName()
{
    return hmi::applicationScreenName(hmi::applicationRequestedScreen());
}

/// Whether the application has a screen of that name.
bool hasScreen(const std::string& name)
{
    for (hmi::uint16 i = 0; i < hmi::applicationScreenCount(); i++)
    {
        if (strcasecmp(name.c_str(), hmi::applicationScreenName(i)) == 0)
        {
            return true;
        }
    }
    return false;
}
} // namespace

hmi::LCD& setupLCD()
{
    return lcd;
}

int setupSimulator(int argc, char** argv, hmi::HAL& hal)
{
    hmi::HALSDL2& simulatorHAL = static_cast<hmi::HALSDL2&>(hal);
    // --help, --version and a bad command line end the program here, before any window.
    hmi::SimulatorOptions options;
    const hmi::CommandLineResult commandLine = hmi::handleCommandLine(argc, argv, options);
    if (!commandLine.run)
    {
        return commandLine.exitStatus;
    }
    hmi::ResumeState resume;
    if (!options.resumeFile.empty() && resume.load(options.resumeFile))
    {
        // Where the person left off wins over the command line; a screen removed since then
        // is not resumed.
        options.screen = hasScreen(resume.screen) ? resume.screen : options.screen;
        options.zoom = resume.zoom > 0 ? resume.zoom : options.zoom;
    }
    if (!options.screen.empty())
    {
        // Before the first frame: the start screen requested at start-up is never built.
        const hmi::Result started = startAtScreen(options.screen, argc > 0 ? argv[0] : 0);
        if (!started)
        {
            return refuse(started);
        }
    }
    simulatorHAL.setHeadless(options.headless);
    if (options.zoom > 0)
    {
        simulatorHAL.setZoom(options.zoom);
    }

    // One frame every 16.6667 ms, about 60 per second; replaces the constructor's 30 ms.
    simulatorHAL.setVsyncInterval(16.6667f);
    hmi::HALSDL2::setWindowTitle(hmi::applicationTitle()); // "MyApplication" for the specified one

    const bool sdl_init_result = simulatorHAL.sdl_init(argc, argv);
    if (!sdl_init_result && simulatorHAL.isDisplayMissing())
    {
        return 1; // said how to run without a display
    }
    HMI_ASSERT(sdl_init_result && "Error during SDL initialization");

    // Fonts kept in external flash on the device are read through the simulator's reader.
    ApplicationFontProvider::setFlashReader(&flashReader);

    session().setScreenNamer(&requestedScreenName);
    const hmi::Result installed = session().install(simulatorHAL, options);
    if (!installed)
    {
        return refuse(installed);
    }

    if (options.headless)
    {
        return SIMULATOR_RUNS; // a skin only frames the window
    }
    if (!options.skinFile.empty())
    {
        // A skin named on the command line frames the display in its current orientation; one
        // that cannot be used is a bad command line.
        const hmi::Result loaded =
            simulatorHAL.loadSkinFile(simulatorHAL.getDisplayOrientation(), options.skinFile.c_str());
        if (!loaded)
        {
            return refuse(loaded);
        }
    }
    else
    {
        loadSkinIfPresent(simulatorHAL, hmi::ORIENTATION_PORTRAIT, "portrait.png");
        loadSkinIfPresent(simulatorHAL, hmi::ORIENTATION_LANDSCAPE, "landscape.png");
    }
    if (resume.placed)
    {
        simulatorHAL.getWindow().moveKeepingACornerOnScreen(resume.windowX, resume.windowY);
    }
    return SIMULATOR_RUNS;
}

// The desktop's entry: the process arguments come from the HAL, which reads the process's own
// command line, so the ones main() was given are not used.
int hmi::runApplication(int, char**, const ProgramMemory& memory)
{
    int argc = 0;
    char** argv = HALSDL2::getArgv(&argc);

    NoDMA dma;
    LCD& display = setupLCD();
    SDL2TouchController tc;

    HAL& hal = hmi_generic_init<HALSDL2>(dma, display, tc, SIM_WIDTH, SIM_HEIGHT, memory.bitmapCache,
                                         memory.bitmapCacheSize, memory.numberOfDynamicBitmaps);

    // The touch panel reads the simulator HAL's input, which exists only now.
    tc.setInput(&static_cast<HALSDL2&>(hal).getInput());

    const int status = setupSimulator(argc, argv, hal);
    if (status != SIMULATOR_RUNS)
    {
        return status;
    }
    HAL::getInstance()->taskEntry();
    // The run's own status: 1 for a golden difference, 2 for a file it could not use.
    return session().getExitStatus();
}
