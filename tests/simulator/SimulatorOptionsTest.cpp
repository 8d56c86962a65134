// The simulator's command line: what each command line runs with, or the status it ends with
// and the first line it prints.

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <platform/hal/simulator/sdl2/SimulatorOptions.hpp>

namespace
{
using hmi::CommandLineResult;
using hmi::SimulatorOptions;

// Runs the parser as main would, with a program path put in front of the arguments. The vector is
// taken by value so that this insertion stays out of the caller's list, but the strings it points
// to are borrowed and must outlive the call.
CommandLineResult parse(std::vector<const char*> args, SimulatorOptions& options)
{
    // The expected texts begin with "norvax_simulator", without the folder, so a full path here
    // also checks that only the last part of it is printed.
    args.insert(args.begin(), "/opt/bin/norvax_simulator");
    // Unlike the argv of main, this array has no closing null pointer: the count is the only mark
    // of its end.
    return hmi::parseCommandLine(static_cast<int>(args.size()), args.data(), options);
}

// Text without a line break comes back whole, since find then gives npos and substr takes
// everything.
std::string firstLine(const std::string& text)
{
    return text.substr(0, text.find('\n'));
}

// One command line that must not start a run. The arguments are owned strings rather than literals
// so that a case can build its text, as the one with 5000 sevens does.
struct StopCase
{
    // Without the program name, which parse() adds.
    std::vector<std::string> args;
    int status;
    std::string firstLine; ///< of standard output for status 0, of standard error otherwise
};

TEST(SimulatorOptionsTest, CommandLinesThatStopGiveTheirStatusAndFirstLine)
{
    // The first argument that settles the matter decides: "--zoom 2 --help" ends with status 0,
    // while "--bogus --help" ends with status 2 because the unknown option comes first. Cases
    // about options that exclude or need each other are otherwise valid, so that no earlier
    // complaint takes the place of the expected one.
    const std::vector<StopCase> cases = {
        {{"--help"}, 0, "usage: norvax_simulator [OPTION]..."},
        {{"--zoom", "2", "--help"}, 0, "usage: norvax_simulator [OPTION]..."},
        {{"--version"}, 0, "norvax_simulator: NORVAX HMI framework 1.0.0"},
        {{"--bogus"}, 2, "norvax_simulator: unknown option '--bogus'"},
        {{"-z"}, 2, "norvax_simulator: unknown option '-z'"},
        {{"stray"}, 2, "norvax_simulator: unexpected argument 'stray'"},
        {{"--bogus", "--help"}, 2, "norvax_simulator: unknown option '--bogus'"},
        {{"--help=yes"}, 2, "norvax_simulator: --help takes no value"},
        {{"--zoom"}, 2, "norvax_simulator: --zoom needs N"},
        {{"--zoom", "0"}, 2, "norvax_simulator: --zoom needs a whole number from 1 to 8, not '0'"},
        {{"--zoom=9"}, 2, "norvax_simulator: --zoom needs a whole number from 1 to 8, not '9'"},
        {{"--zoom", "2x"}, 2, "norvax_simulator: --zoom needs a whole number from 1 to 8, not '2x'"},
        {{"--zoom", "-1"}, 2, "norvax_simulator: --zoom needs a whole number from 1 to 8, not '-1'"},
        {{"--zoom", "2", "--zoom", "3"}, 2, "norvax_simulator: --zoom is given more than once"},
        {{"--frames", "0"},
         2,
         "norvax_simulator: --frames needs a whole number of frames from 1 to 2000000000, not '0'"},
        {{"--frames", "99999999999999999999"},
         2,
         "norvax_simulator: --frames needs a whole number of frames from 1 to 2000000000, not "
         "'99999999999999999999'"},
        {{"--screenshot-every", "10"}, 2, "norvax_simulator: --screenshot-every needs K DIR"},
        {{"--screenshot-every", "x", "dir"},
         2,
         "norvax_simulator: --screenshot-every needs a whole number of frames from 1 to 2000000000, not 'x'"},
        {{"--screenshot", "out.jpg"},
         2,
         "norvax_simulator: --screenshot needs a file name ending in .png or .bmp, not 'out.jpg'"},
        {{"--screenshot", "dir.png/"},
         2,
         "norvax_simulator: --screenshot needs a file name ending in .png or .bmp, not 'dir.png/'"},
        {{"--compare", ".png"},
         2,
         "norvax_simulator: --compare needs a file name ending in .png or .bmp, not '.png'"},
        {{"--input", ""}, 2, "norvax_simulator: --input needs a file name"},
        {{"--input", "a.txt", "--replay", "b.txt"},
         2,
         "norvax_simulator: --input and --replay are the same option"},
        {{"--headless"},
         2,
         "norvax_simulator: --headless needs --frames N: a run without a window must know when to stop"},
        {{"--headless", "--frames", "5", "--record", "r.txt"},
         2,
         "norvax_simulator: --record needs a window: it records what a person does, so not with --headless"},
        {{"--record", "r.txt", "--input", "i.txt"},
         2,
         "norvax_simulator: --record cannot be combined with --input or --replay"},
        {{"--screen"}, 2, "norvax_simulator: --screen needs NAME"},
        {{"--screen="}, 2, "norvax_simulator: --screen needs the name of a screen"},
        {{"--update-golden", "--screenshot", "a.png"},
         2,
         "norvax_simulator: --update-golden needs --compare GOLDEN: it names the image to write"},
        {{"--headless", "--frames", "5", "--skin", "s.png"},
         2,
         "norvax_simulator: --skin needs a window: the images of a run without one never show the skin"},
        // A forgotten value: the next option is not taken for it.
        {{"--frames", "10", "--stats", "--headless"},
         2,
         "norvax_simulator: --stats needs FILE, not the option '--headless' (a value starting with -- is given "
         "as --stats=VALUE)"},
        {{"--screenshot-every", "5", "--frames", "3"},
         2,
         "norvax_simulator: --screenshot-every needs K DIR, not the option '--frames' (a value starting with -- "
         "is given as --screenshot-every=VALUE)"},
        // A huge word and control characters are quoted short and spelt out.
        {{"--zoom", std::string(5000, '7')},
         2,
         "norvax_simulator: --zoom needs a whole number from 1 to 8, not '" + std::string(60, '7') + "...'"},
        {{"stray\r\x1b[2J"}, 2, "norvax_simulator: unexpected argument 'stray\\r\\x1B[2J'"},
        // Files written by the run may not be files it reads or writes otherwise.
        {{"--screenshot", "g.png", "--compare", "g.png"},
         2,
         "norvax_simulator: --screenshot and --compare name the same file"},
        {{"--screenshot", "./g.png", "--compare", "g.png"},
         2,
         "norvax_simulator: --screenshot and --compare name the same file"},
        {{"--input", "s.txt", "--stats", "./s.txt"},
         2,
         "norvax_simulator: --input and --stats name the same file"},
        {{"--record", "r", "--stats", "r"}, 2, "norvax_simulator: --record and --stats name the same file"},
        {{"--compare", "g.png", "--update-golden", "--skin", "g.png"},
         2,
         "norvax_simulator: --compare and --skin name the same file"},
    };
    for (const StopCase& c : cases)
    {
        // Labels a failure with the first argument only, so cases that begin with the same option
        // are told apart by the values in the failure report.
        const std::string line = c.args.empty() ? "" : c.args[0];
        SimulatorOptions options;
        std::vector<const char*> args;
        for (const std::string& arg : c.args)
        {
            // The pointers lead into the strings of the table, which does not change while the
            // loop runs.
            args.push_back(arg.c_str());
        }
        const CommandLineResult result = parse(args, options);
        // EXPECT rather than ASSERT, so that one failing case does not keep the later ones from
        // being checked.
        EXPECT_FALSE(result.run) << line;
        EXPECT_EQ(c.status, result.exitStatus) << line;
        EXPECT_EQ(c.firstLine, firstLine(c.status == 0 ? result.out : result.err)) << line;
        // Help and version go to standard output only, problems to standard error only,
        // and a problem is always followed by the usage.
        EXPECT_EQ(c.status == 0, result.err.empty()) << line;
        EXPECT_EQ(c.status != 0, result.out.empty()) << line;
        if (c.status != 0)
        {
            // The line break in the pattern makes the usage start a line of its own after the
            // message; a usage printed first would not match.
            EXPECT_NE(std::string::npos, result.err.find("\nusage: norvax_simulator")) << line;
        }
        // Options read before the stop must not show in the result: after "--zoom 2 --help" the
        // zoom is still the default.
        EXPECT_TRUE(options.isDefault()) << line;
    }
}

/// A valid value for a value name of the usage.
std::string valueFor(const std::string& name)
{
    if (name == "N" || name == "K")
    {
        // Lies inside both number ranges, 1 to 8 for the zoom and 1 to 2000000000 for frame
        // counts.
        return "3";
    }
    if (name == "DIR")
    {
        return "shots";
    }
    if (name == "NAME")
    {
        return "Video";
    }
    // Both names end in .png because image options refuse other endings, and they differ because
    // an image to write and a golden image may not be the same file.
    return name == "GOLDEN" ? "golden.png" : "file.png";
}

// The usage is read back: every option line ("  --name VALUES  help") names an option the
// parser takes with just the values the line shows, together with an option its help says it
// needs ("needs --frames", "with --compare"); one value fewer is refused by name.
TEST(SimulatorOptionsTest, EveryOptionOfTheUsageIsTakenWithTheValuesItShows)
{
    const std::string usage = hmi::commandLineUsage("norvax_simulator");
    std::istringstream text(usage);
    std::string line;
    // Takes the heading off the stream, so that the loop below meets option lines only.
    std::getline(text, line);
    ASSERT_EQ("usage: norvax_simulator [OPTION]...", line);
    struct Option
    {
        std::string name;
        std::vector<std::string> values;
        std::string help;
    };
    std::vector<Option> options;
    while (std::getline(text, line))
    {
        ASSERT_EQ(0u, line.find("  --")) << line;
        // The search starts behind the two spaces of the indent, and the next pair of spaces ends
        // the names. In "  --zoom N  help" the single space before N does not match and helpAt is
        // 10.
        const size_t helpAt = line.find("  ", 2);
        ASSERT_NE(std::string::npos, helpAt) << line;
        std::istringstream words(line.substr(0, helpAt));
        Option o;
        words >> o.name;
        for (std::string word; words >> word;)
        {
            o.values.push_back(word);
        }
        // Skips however many spaces pad the help into its column.
        o.help = line.substr(line.find_first_not_of(' ', helpAt));
        options.push_back(o);
    }
    // Appends an option and a valid value for each value name it shows. A name that is not in the
    // usage appends nothing.
    auto withValues = [&options](const std::string& name, std::vector<std::string>& args)
    {
        for (const Option& o : options)
        {
            if (o.name == name)
            {
                args.push_back(o.name);
                for (const std::string& v : o.values)
                {
                    args.push_back(valueFor(v));
                }
            }
        }
    };
    for (const Option& o : options)
    {
        std::vector<std::string> args;
        withValues(o.name, args);
        for (const char* phrase : {"needs --", "with --"})
        {
            const size_t at = o.help.find(phrase);
            if (at != std::string::npos)
            {
                // Steps back over the two dashes that end the phrase, so that the name starts with
                // them. In "(needs --frames)" the phrase is found at 1 and is 8 long, so start is
                // 7.
                const size_t start = at + std::string(phrase).size() - 2;
                // The name ends at a space, parenthesis or colon. If none follows, the length is
                // still huge and substr stops at the end of the help.
                withValues(o.help.substr(start, o.help.find_first_of(" ):", start) - start), args);
            }
        }
        // Filled only once args is complete: a growing vector may move its strings and leave
        // earlier c_str() pointers dangling.
        std::vector<const char*> argv;
        for (const std::string& arg : args)
        {
            argv.push_back(arg.c_str());
        }
        SimulatorOptions parsed;
        const CommandLineResult result = parse(argv, parsed);
        // Options such as --help and --version stop the program with status 0 and no error text,
        // which counts as taken too.
        EXPECT_TRUE(result.run || (result.exitStatus == 0 && result.err.empty()))
            << o.name << ": " << result.err;
        if (!o.values.empty())
        {
            std::string shown;
            for (const std::string& v : o.values)
            {
                shown += (shown.empty() ? "" : " ") + v;
            }
            // The bare name is given without any value, and the message must still list all of
            // them, as in "needs K DIR".
            const CommandLineResult cut = parse({o.name.c_str()}, parsed);
            EXPECT_EQ(2, cut.exitStatus) << o.name;
            EXPECT_EQ("norvax_simulator: " + o.name + " needs " + shown, firstLine(cut.err));
        }
    }
}

TEST(SimulatorOptionsTest, GoodCommandLinesRunWithTheirValues)
{
    SimulatorOptions options;
    CommandLineResult result = parse({}, options);
    EXPECT_TRUE(result.run);
    EXPECT_TRUE(options.isDefault());

    // Mixes both ways of giving a value. For an option with two values, '=' carries the first and
    // the next word is the second. The upper-case .PNG shows that the case of the ending does not
    // matter.
    result = parse({"--headless", "--frames=120", "--zoom", "3", "--screenshot", "out/final.PNG",
                    "--screenshot-every=10", "shots", "--compare", "golden.bmp", "--replay", "session.txt",
                    "--stats", "stats.csv", "--screen", "Video", "--update-golden"},
                   options);
    ASSERT_TRUE(result.run) << result.err;
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(120u, options.frames);
    EXPECT_EQ(3, options.zoom);
    EXPECT_EQ("out/final.PNG", options.screenshotFile);
    EXPECT_EQ(10u, options.screenshotEvery);
    EXPECT_EQ("shots", options.screenshotDir);
    EXPECT_EQ("golden.bmp", options.compareGolden);
    // --replay fills the same field as --input.
    EXPECT_EQ("session.txt", options.inputFile);
    EXPECT_EQ("stats.csv", options.statsFile);
    EXPECT_EQ("Video", options.screen);
    EXPECT_TRUE(options.updateGolden);
    EXPECT_FALSE(options.isDefault());

    // The same options object is used again on purpose: --skin is refused together with
    // --headless, so this runs only if the earlier headless setting no longer counts.
    result = parse({"--skin", "skins/frame.png", "--frames", "5"}, options);
    ASSERT_TRUE(result.run) << result.err;
    EXPECT_EQ("skins/frame.png", options.skinFile);

    // A value that looks like an option is the value it was asked for when given with '='.
    result = parse({"--record=--frames", "--frames", "2000000000"}, options);
    ASSERT_TRUE(result.run) << result.err;
    EXPECT_EQ("--frames", options.recordFile);
    // The largest count accepted. The "--frames" after '=' became the file name, so this one is
    // not a repeated option.
    EXPECT_EQ(2000000000u, options.frames);
}

} // namespace
