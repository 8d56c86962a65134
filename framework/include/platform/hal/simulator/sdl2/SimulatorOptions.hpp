#ifndef HMI_PLATFORM_HAL_SIMULATOR_SDL2_SIMULATOROPTIONS_HPP
#define HMI_PLATFORM_HAL_SIMULATOR_SDL2_SIMULATOROPTIONS_HPP

#include <string>

#include <hmi/hal/Types.hpp>
#include <platform/hal/simulator/sdl2/Result.hpp>

namespace hmi
{
/**
 * What the simulator's command line asks for. Every field's default is "not given", and a
 * simulator run with all defaults behaves exactly as one started without options.
 */
struct SimulatorOptions
{
    int zoom = 0;               ///< window scale within limits::MIN_ZOOM to MAX_ZOOM; 0: not given
    bool headless = false;      ///< no window, simulated time
    uint32 frames = 0;          ///< stop after this many frames; 0: run until the user quits
    std::string screenshotFile; ///< display image written at the end (.png or .bmp)
    uint32 screenshotEvery = 0; ///< write the display image every this many frames; 0: never
    std::string screenshotDir;  ///< folder of the periodic display images
    std::string compareGolden;  ///< golden image the final display is compared with
    std::string inputFile;      ///< input script played during the run
    std::string recordFile;     ///< file the person's input is recorded into
    std::string statsFile;      ///< CSV file of per-frame statistics
    std::string skinFile;       ///< skin image loaded from any path
    std::string screen;         ///< screen to start at, by its name in screens.txt; empty: the start screen
    bool updateGolden = false;  ///< --compare writes the golden image when it is missing or differs
    std::string resumeFile;     ///< screen, zoom and window place: read at the start, written at the end

    /** True when no option was given, so the simulator behaves exactly as without a command line. */
    bool isDefault() const;
};

/** What the parser decided: run with the options, or stop with the text to print and a status. */
struct CommandLineResult
{
    bool run = true;    ///< start the simulator with the parsed options
    int exitStatus = 0; ///< when not run: 0 after --help or --version, 2 for a bad command line
    std::string out;    ///< text for standard output (help, version)
    std::string err;    ///< text for standard error (the problem, then the usage)
};

/**
 * Parses the program's arguments (argv[0] is the program path). Options take their values
 * either as the next argument ("--zoom 2") or after an equals sign ("--zoom=2").
 */
CommandLineResult parseCommandLine(int argc, const char* const* argv, SimulatorOptions& options);

/** The usage text: one line naming the program, then one line per option. */
std::string commandLineUsage(const char* programPath);

/**
 * Parses the command line into options and prints the result's texts (help and version on
 * standard output, a problem and the usage on standard error). When the result says not to
 * run, the program's entry ends with its status. Both simulator programs call it first at
 * start-up.
 */
CommandLineResult handleCommandLine(int argc, const char* const* argv, SimulatorOptions& options);

} // namespace hmi

#endif // HMI_PLATFORM_HAL_SIMULATOR_SDL2_SIMULATOROPTIONS_HPP
