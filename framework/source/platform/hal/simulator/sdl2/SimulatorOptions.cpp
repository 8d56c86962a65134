// The simulator's command line. One table lists every option with its values and its help
// line, so the usage text and the parser cannot drift apart. An option takes its values from
// the following arguments, or its first value after '=' in the same argument. Every problem
// is reported as one line (program name, then what is wrong) followed by the usage, and ends
// the program with status 2; --help and --version end it with status 0. A value that starts
// with "--" is taken for a forgotten value followed by the next option, unless it is given
// after '=' ("--stats=--odd-name"). Options naming the same file (by device and inode, or by
// the folder it would be created in) are refused: a run must not read what it overwrites.

#include <platform/hal/simulator/sdl2/SimulatorOptions.hpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <hmi/Version.hpp>
#include <platform/hal/simulator/sdl2/SimulatorLimits.hpp>
#include <platform/hostio/SameFile.hpp>

#include "TextValues.hpp"

namespace hmi
{
using limits::MAX_FRAME;
using limits::MAX_ZOOM;
using limits::MIN_ZOOM;
using textvalues::hasImageExtension;
using textvalues::parseWholeNumber;
using textvalues::quote;
using textvalues::rangeText;

namespace
{
// The values index the parser's list of options already seen. They must run on from 0 without
// gaps, with OPTION_COUNT last, or that list would be too short.
enum OptionId
{
    OPT_HELP,
    OPT_VERSION,
    OPT_ZOOM,
    OPT_HEADLESS,
    OPT_FRAMES,
    OPT_SCREENSHOT,
    OPT_SCREENSHOT_EVERY,
    OPT_COMPARE,
    OPT_INPUT,
    OPT_REPLAY,
    OPT_RECORD,
    OPT_STATS,
    OPT_SKIN,
    OPT_SCREEN,
    OPT_UPDATE_GOLDEN,
    OPT_RESUME,
    OPTION_COUNT ///< the number of options, not one of them
};

// One row of the table. The number of names in values must equal valueCount: the parser goes by
// the count, while the usage and the messages show the names.
struct OptionInfo
{
    OptionId id;
    const char* name;
    const char* values; ///< value names shown in the usage, space separated; "" for a flag
    int valueCount;
    std::string help;
};

// The usage lists the options in this order. A new option needs an id, a row here and a case in
// Parser::apply, or its own handling in parse as --help and --version have. The ranges in the help
// come from the same limits that apply checks against.
const OptionInfo OPTIONS[] = {
    {OPT_HELP, "--help", "", 0, "print this help and exit"},
    {OPT_VERSION, "--version", "", 0, "print the framework version and exit"},
    {OPT_ZOOM, "--zoom", "N", 1,
     "scale the window by N (" + rangeText(MIN_ZOOM, MAX_ZOOM) + "); Ctrl+plus and Ctrl+minus change it"},
    {OPT_HEADLESS, "--headless", "", 0, "run without a window on simulated time (needs --frames)"},
    {OPT_FRAMES, "--frames", "N", 1, "stop after N frames"},
    {OPT_SCREENSHOT, "--screenshot", "FILE", 1, "write the display image at the end (.png or .bmp)"},
    {OPT_SCREENSHOT_EVERY, "--screenshot-every", "K DIR", 2,
     "write the display image every K frames into DIR (DIR/frame_000010.png ...)"},
    {OPT_COMPARE, "--compare", "GOLDEN", 1,
     "compare the final display with GOLDEN (.png or .bmp); exit 1 on a difference"},
    {OPT_INPUT, "--input", "FILE", 1, "play the input script FILE"},
    {OPT_REPLAY, "--replay", "FILE", 1, "the same as --input"},
    {OPT_RECORD, "--record", "FILE", 1, "record what is done in the window into FILE as an input script"},
    {OPT_STATS, "--stats", "FILE", 1, "write frame statistics to FILE as CSV (F6 shows them in the title)"},
    {OPT_SKIN, "--skin", "FILE", 1, "load the skin image FILE (PNG) for the display's orientation"},
    {OPT_SCREEN, "--screen", "NAME", 1, "start at the screen NAME of the program's screens.txt"},
    {OPT_UPDATE_GOLDEN, "--update-golden", "", 0,
     "with --compare: write the golden image when it is missing or differs"},
    {OPT_RESUME, "--resume", "FILE", 1,
     "start at the screen, zoom and window place FILE holds, and write them to it at the end"},
};

// "/opt/bin/sim" gives "sim"; a null or empty path gives "simulator". The result may point into
// path, so path has to outlive it.
const char* programName(const char* path)
{
    if (!path || !*path)
    {
        return "simulator";
    }
    const char* slash = strrchr(path, '/');
    return slash ? slash + 1 : path;
}

// Reads one command line. It stores values into the caller's options as it goes, so after a
// failure they are partly filled; parseCommandLine resets them then.
class Parser
{
public:
    // An argument count of 0 is allowed: the program name then falls back to the default instead
    // of reading arguments[0].
    Parser(int count, const char* const* arguments, SimulatorOptions& parsed)
        : argc(count), argv(arguments), options(parsed), program(programName(count > 0 ? arguments[0] : 0))
    {
    }

    CommandLineResult parse()
    {
        // Indexed by the option's id, whatever the table's order.
        std::vector<bool> seen(OPTION_COUNT, false);
        // Starts at 1 because the first argument is the program itself.
        for (int i = 1; i < argc; i++)
        {
            const std::string arg = argv[i];
            std::string name = arg;
            std::string inlineValue;
            bool hasInline = false;
            const size_t equals = arg.find('=');
            // The split is at the first '=', so "--stats=a=b.csv" gives the value "a=b.csv". An
            // argument without the leading "--" stays whole.
            if (arg.compare(0, 2, "--") == 0 && equals != std::string::npos)
            {
                name = arg.substr(0, equals);
                inlineValue = arg.substr(equals + 1);
                hasInline = true;
            }
            const OptionInfo* option = find(name);
            if (!option)
            {
                // A lone "-" does not count as an option and is reported as an unexpected
                // argument.
                if (arg.compare(0, 1, "-") == 0 && arg.size() > 1)
                {
                    return fail("unknown option " + quote(arg));
                }
                return fail("unexpected argument " + quote(arg));
            }
            // Both fill inputFile, so without this test the second would silently replace the
            // first. The test below cannot catch that, since the two have different ids.
            if ((option->id == OPT_INPUT && seen[OPT_REPLAY]) ||
                (option->id == OPT_REPLAY && seen[OPT_INPUT]))
            {
                return fail("--input and --replay are the same option");
            }
            if (seen[option->id])
            {
                return fail(std::string(option->name) + " is given more than once");
            }
            seen[option->id] = true;
            // Remembered so that a later message about the input file names the option as the user
            // typed it.
            seenReplay = seenReplay || option->id == OPT_REPLAY;

            std::vector<std::string> values;
            if (hasInline)
            {
                // A flag refuses even an empty value, so "--headless=" fails as well.
                if (option->valueCount == 0)
                {
                    return fail(std::string(option->name) + " takes no value");
                }
                values.push_back(inlineValue);
            }
            // Takes what is still missing from the following arguments. "--screenshot-every=10
            // shots" has "10" already and takes "shots" here; with a blank in place of the '='
            // both come from this loop.
            while (static_cast<int>(values.size()) < option->valueCount)
            {
                if (i + 1 >= argc)
                {
                    return fail(std::string(option->name) + " needs " + option->values);
                }
                // Advancing i uses the argument up, so the outer loop does not take it for an
                // option. A value with a single dash is let through and judged by apply.
                const std::string value = argv[++i];
                if (value.compare(0, 2, "--") == 0)
                {
                    return fail(std::string(option->name) + " needs " + option->values + ", not the option " +
                                quote(value) + " (a value starting with -- is given as " + option->name +
                                "=VALUE)");
                }
                values.push_back(value);
            }
            // Answered at once, without looking at what follows: "--help --bogus" prints the help,
            // while "--bogus --help" fails on the unknown option first.
            if (option->id == OPT_HELP)
            {
                CommandLineResult result;
                result.run = false;
                result.exitStatus = 0;
                result.out = commandLineUsage(argc > 0 ? argv[0] : 0);
                return result;
            }
            if (option->id == OPT_VERSION)
            {
                CommandLineResult result;
                result.run = false;
                result.exitStatus = 0;
                char text[100];
                snprintf(text, sizeof(text), "%s: NORVAX HMI framework %d.%d.%d\n", program,
                         HMI_VERSION_MAJOR, HMI_VERSION_MINOR, HMI_VERSION_PATCH);
                result.out = text;
                return result;
            }
            const Result applied = apply(*option, values);
            if (!applied)
            {
                return fail(applied.message());
            }
        }
        // Rules about several options wait until every argument is read, so the order in which
        // they are given does not matter.
        return checkCombinations();
    }

private:
    // Names must match in full; a shortened "--head" is unknown. Null means that there is no such
    // option.
    static const OptionInfo* find(const std::string& name)
    {
        for (const OptionInfo& option : OPTIONS)
        {
            if (name == option.name)
            {
                return &option;
            }
        }
        return 0;
    }

    /// Stores the option's values; a failure says what is wrong with them.
    Result apply(const OptionInfo& option, const std::vector<std::string>& values)
    {
        // Used in the messages of cases that several options share.
        const std::string name = option.name;
        uint32 number = 0;
        switch (option.id)
        {
        case OPT_ZOOM:
            if (!parseWholeNumber(values[0], MIN_ZOOM, MAX_ZOOM, number))
            {
                return Result::failure("--zoom needs a whole number from " + rangeText(MIN_ZOOM, MAX_ZOOM) +
                                       ", not " + quote(values[0]));
            }
            options.zoom = static_cast<int>(number);
            break;
        case OPT_HEADLESS:
            options.headless = true;
            break;
        case OPT_UPDATE_GOLDEN:
            options.updateGolden = true;
            break;
        case OPT_SCREEN:
            // "--screen=" gets this far with an empty value. Stored, it would look the same as an
            // option that was not given and be ignored without a word.
            if (values[0].empty())
            {
                return Result::failure("--screen needs the name of a screen");
            }
            options.screen = values[0];
            break;
        case OPT_FRAMES:
            // Zero is refused because frames == 0 means that no number was given, which is what
            // checkCombinations tests for.
            if (!parseWholeNumber(values[0], 1, MAX_FRAME, number))
            {
                return Result::failure("--frames needs a whole number of frames from " +
                                       rangeText(1, MAX_FRAME) + ", not " + quote(values[0]));
            }
            options.frames = number;
            break;
        case OPT_SCREENSHOT_EVERY:
            if (!parseWholeNumber(values[0], 1, MAX_FRAME, number))
            {
                return Result::failure("--screenshot-every needs a whole number of frames from " +
                                       rangeText(1, MAX_FRAME) + ", not " + quote(values[0]));
            }
            if (values[1].empty())
            {
                return Result::failure("--screenshot-every needs a folder after the number of frames");
            }
            // Stored after both values have passed, so the interval and its folder are set
            // together.
            options.screenshotEvery = number;
            options.screenshotDir = values[1];
            break;
        case OPT_SCREENSHOT:
        case OPT_COMPARE:
            // The two options share this check and differ just in the field that receives the
            // name.
            if (!hasImageExtension(values[0]))
            {
                return Result::failure(name + " needs a file name ending in .png or .bmp, not " +
                                       quote(values[0]));
            }
            (option.id == OPT_SCREENSHOT ? options.screenshotFile : options.compareGolden) = values[0];
            break;
        case OPT_RESUME:
            if (values[0].empty())
            {
                return Result::failure("--resume needs a file name");
            }
            options.resumeFile = values[0];
            break;
        case OPT_INPUT:
        case OPT_REPLAY:
        case OPT_RECORD:
        case OPT_STATS:
        case OPT_SKIN:
            // These options accept any name that is not empty. The choice below picks the field,
            // and --input and --replay both end in the last branch.
            if (values[0].empty())
            {
                return Result::failure(name + " needs a file name");
            }
            (option.id == OPT_RECORD  ? options.recordFile
             : option.id == OPT_STATS ? options.statsFile
             : option.id == OPT_SKIN  ? options.skinFile
                                      : options.inputFile) = values[0];
            break;
        // Parse answers --help and --version itself and returns before it calls apply.
        default:
            break;
        }
        return Result();
    }

    CommandLineResult checkCombinations()
    {
        // Looks at the finished options, where 0 and an empty string mean "not given". The first
        // rule that is broken is the one reported.
        if (options.headless && options.frames == 0)
        {
            return fail("--headless needs --frames N: a run without a window must know when to stop");
        }
        if (options.headless && !options.recordFile.empty())
        {
            return fail("--record needs a window: it records what a person does, so not with --headless");
        }
        if (options.headless && !options.skinFile.empty())
        {
            return fail("--skin needs a window: the images of a run without one never show the skin");
        }
        if (!options.recordFile.empty() && !options.inputFile.empty())
        {
            return fail("--record cannot be combined with --input or --replay");
        }
        if (options.updateGolden && options.compareGolden.empty())
        {
            return fail("--update-golden needs --compare GOLDEN: it names the image to write");
        }
        // Comes last because it asks about files on the disk, while the rules above need nothing
        // but the options.
        return checkFilesDiffer();
    }

    /// A file written by the run may not be one it reads or another it writes.
    CommandLineResult checkFilesDiffer()
    {
        // The entries refer to the strings in options and copy nothing. The golden image counts as
        // written when --update-golden is given, and otherwise as read.
        const struct
        {
            const char* option;
            const std::string& file;
            bool written;
        } files[] = {
            {"--screenshot", options.screenshotFile, true},
            {"--compare", options.compareGolden, options.updateGolden},
            {seenReplay ? "--replay" : "--input", options.inputFile, false},
            {"--record", options.recordFile, true},
            {"--stats", options.statsFile, true},
            {"--skin", options.skinFile, false},
        };
        const size_t count = sizeof(files) / sizeof(files[0]);
        for (size_t a = 0; a < count; a++)
        {
            // Starting after a compares each pair once and no file with itself.
            for (size_t b = a + 1; b < count; b++)
            {
                // Two files that are both just read may be the same: --compare and --skin can
                // share a PNG until --update-golden makes the first a written file. Empty names
                // belong to options that were not given.
                if ((files[a].written || files[b].written) && !files[a].file.empty() &&
                    !files[b].file.empty() && hostio::sameFile(files[a].file, files[b].file))
                {
                    return fail(std::string(files[a].option) + " and " + files[b].option +
                                " name the same file");
                }
            }
        }
        return CommandLineResult();
    }

    // Builds the result for a wrong command line. Its text goes into err, not out, so that
    // handleCommandLine prints it to stderr and a redirected stdout stays free of it.
    CommandLineResult fail(const std::string& problem)
    {
        CommandLineResult result;
        result.run = false;
        result.exitStatus = 2;
        result.err = std::string(program) + ": " + problem + "\n" + commandLineUsage(argc > 0 ? argv[0] : 0);
        return result;
    }

    int argc;
    const char* const* argv;
    SimulatorOptions& options;
    const char* program;
    bool seenReplay = false;
};
} // namespace

bool SimulatorOptions::isDefault() const
{
    // True when each field still has its "not given" value, so "--frames 1" already makes it
    // false. A new field has to be added here, or a command line that sets it alone would pass for
    // an empty one.
    return zoom == 0 && !headless && frames == 0 && screenshotFile.empty() && screenshotEvery == 0 &&
           compareGolden.empty() && inputFile.empty() && recordFile.empty() && statsFile.empty() &&
           skinFile.empty() && screen.empty() && !updateGolden && resumeFile.empty();
}

std::string commandLineUsage(const char* programPath)
{
    std::string text = std::string("usage: ") + programName(programPath) + " [OPTION]...\n";
    for (const OptionInfo& option : OPTIONS)
    {
        // The blank before the value names is left out for a flag, which has none.
        std::string left = std::string("  ") + option.name + (option.valueCount ? " " : "") + option.values;
        // Pads the left column to 28 characters, so "  --zoom N" with its 10 gets 18 blanks. An
        // entry of 28 or more gets one blank, which keeps it apart from its help text.
        left.resize(left.size() < 28 ? 28 : left.size() + 1, ' ');
        text += left + option.help + "\n";
    }
    return text;
}

CommandLineResult parseCommandLine(int argc, const char* const* argv, SimulatorOptions& options)
{
    // Cleared first, so nothing from an earlier call survives.
    options = SimulatorOptions();
    CommandLineResult result = Parser(argc, argv, options).parse();
    // The parser may have stored some options before it stopped: "--headless --bogus" has set
    // headless by the time it fails. A caller that is told not to run gets the defaults instead.
    if (!result.run)
    {
        options = SimulatorOptions();
    }
    return result;
}

CommandLineResult handleCommandLine(int argc, const char* const* argv, SimulatorOptions& options)
{
    const CommandLineResult result = parseCommandLine(argc, argv, options);
    // An empty text prints nothing, so both can be written without asking which one is set. Ending
    // the program is left to the caller, which finds run and exitStatus in the result.
    fputs(result.out.c_str(), stdout);
    fputs(result.err.c_str(), stderr);
    // Stdout may be buffered; flushing brings the help or version text out before the caller goes
    // on.
    fflush(stdout);
    return result;
}

} // namespace hmi
