// Headless runs of the real simulator program: no display, simulated time, input from
// scripts, images and the golden comparison. Each test runs the program in its own folder.

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <platform/hal/simulator/sdl2/DisplayImage.hpp>

namespace
{
using hmi::DisplayImage;
using hmi::Result;

// The macro must expand to a string literal, since the path is joined at compile time.
const char* const SIMULATOR = HMI_BINARY_DIR "/bin/norvax_simulator";

// A file that cannot be opened reads as an empty string, so a caller comparing two files must also
// check that they are not empty.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces any earlier content. The stream closes on return, so the text is on its way to the file
// before a following run() opens it.
void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Tests by opening for reading, so a file without read permission would count as absent.
bool exists(const std::string& path)
{
    return std::ifstream(path).good();
}

// Gives each test a folder of its own, in which run() starts the simulator and leaves its output.
// Names given on the simulator's command line are relative to that folder; the test's own file
// access goes through path() or image(), because the test process never changes its working
// directory.
class HeadlessRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The test's name keeps the folders apart, so tests of this fixture can run side by side
        // as separate processes.
        folder = std::string(HMI_BINARY_DIR) + "/tests/headless_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Clearing the folder first keeps files of an earlier run from satisfying an exists()
        // check. Nothing removes it afterwards, so the output of a failed test can be inspected.
        ASSERT_EQ(0, system(("rm -rf '" + folder + "' && mkdir -p '" + folder + "'").c_str()));
    }

    /// Runs the simulator in the test's folder with no display to talk to; returns its exit
    /// status, with standard output in out and standard error in err.
    int run(const std::string& arguments)
    {
        // The redirections apply after the cd, so both text files land in the test's folder and
        // start empty on each run. Removing the three variables keeps the result independent of
        // the desktop the tests are started from.
        const std::string command = "cd '" + folder +
                                    "' && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '" +
                                    SIMULATOR + "' " + arguments + " >out.txt 2>err.txt";
        // system() returns a wait status, not the exit code. A program ended by a signal gives -1
        // below, which no test expects, so a crash cannot pass for an ordinary failure status.
        const int status = system(command.c_str());
        err = readFile(folder + "/err.txt");
        out = readFile(folder + "/out.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // A failed load is recorded as a test failure with its reason, but the image is returned all
    // the same and the test goes on.
    DisplayImage image(const std::string& name)
    {
        DisplayImage loaded;
        Result result;
        EXPECT_TRUE((result = loaded.load(folder + "/" + name))) << result.message();
        return loaded;
    }

    std::string path(const std::string& name) const { return folder + "/" + name; }

    // Set once in SetUp; out and err below are overwritten by each run(), so they describe the
    // latest run and must be checked before the next one.
    std::string folder;
    std::string out;
    std::string err;
};

// The two runs also spell their options differently, with a space and with an equals sign and in
// another order, and neither may affect the images.
TEST_F(HeadlessRunTest, TwoRunsWriteByteIdenticalFiles)
{
    // The second run writes no statistics: they never touch the frame buffer.
    ASSERT_EQ(0, run("--headless --frames 30 --screenshot a.png --screenshot-every 10 a --stats a.csv"))
        << err;
    ASSERT_EQ(0, run("--headless --frames 30 --screenshot-every=10 b --screenshot b.png")) << err;
    for (const char* name : {"a", "b"})
    {
        ASSERT_EQ(0, run(std::string("--headless --frames=30 --screenshot ") + name + ".bmp")) << err;
    }
    // These two look at the last of the four runs, since each run replaces the texts.
    EXPECT_EQ("", err);
    EXPECT_EQ("", out);
    for (const char* name : {".png", ".bmp", "/frame_000010.png", "/frame_000020.png", "/frame_000030.png"})
    {
        const std::string a = readFile(path(std::string("a") + name));
        // Two missing files would both read as empty and compare equal; this check rules that out.
        EXPECT_FALSE(a.empty()) << name;
        EXPECT_EQ(a, readFile(path(std::string("b") + name))) << name;
    }
    // With an interval of 10 the images fall on frames 10, 20 and 30, and none in between.
    EXPECT_FALSE(exists(path("a/frame_000005.png")));
    // The final image is the frame the 30th tick drew, the same as the last periodic one.
    EXPECT_EQ(0u, image("a.png").compareWith(image("a/frame_000030.png")).pixels);
    // The two formats differ in their bytes, so this comparison is by pixel.
    EXPECT_EQ(0u, image("a.png").compareWith(image("a.bmp")).pixels);
    // The boot screen: the logo is there, the corner is black.
    const DisplayImage shot = image("a.png");
    ASSERT_EQ(240, shot.getWidth());
    ASSERT_EQ(320, shot.getHeight());
    EXPECT_EQ(0u, shot.pixel(0, 0));
    bool logo = false;
    // Scans the middle row, 160 of 320, and stops at the first pixel that is not black. The exact
    // shape of the logo is not checked, so redrawing it does not break the test as long as it
    // crosses this stretch.
    for (int x = 45; x < 195 && !logo; x++)
    {
        logo = shot.pixel(x, 160) != 0;
    }
    EXPECT_TRUE(logo);
}

TEST_F(HeadlessRunTest, StatisticsHaveAHeaderAndOneRowPerFrame)
{
    ASSERT_EQ(0, run("--headless --frames 5 --stats stats.csv")) << err;
    std::ifstream in(path("stats.csv"));
    std::string line;
    std::vector<std::string> rows;
    while (std::getline(in, line))
    {
        rows.push_back(line);
    }
    // One header and five frames.
    ASSERT_EQ(6u, rows.size());
    EXPECT_EQ("frame,fps,tick_draw_ms,pixels_redrawn,rectangles_drawn", rows[0]);
    for (size_t i = 1; i < rows.size(); i++)
    {
        // Row i must start with its frame number, counted from 1, as in "3,". In a row without a
        // comma, npos + 1 wraps to 0, the substring is empty and the check fails.
        EXPECT_EQ(std::to_string(i) + ",", rows[i].substr(0, rows[i].find(',') + 1));
    }
    // The first frame draws the whole display; the arc's later frames only strips of it.
    unsigned frame = 0, pixels = 0, rects = 0;
    double fps = 0, ms = 0;
    // sscanf returns how many fields it converted, so 5 proves that each column holds a number.
    // The timings themselves vary between machines and are not compared.
    ASSERT_EQ(5, sscanf(rows[1].c_str(), "%u,%lf,%lf,%u,%u", &frame, &fps, &ms, &pixels, &rects));
    EXPECT_EQ(240u * 320u, pixels);
    EXPECT_LE(1u, rects);
    ASSERT_EQ(5, sscanf(rows[5].c_str(), "%u,%lf,%lf,%u,%u", &frame, &fps, &ms, &pixels, &rects));
    EXPECT_LT(0u, pixels);
    // A quarter of the display is 19200 pixels; the fifth frame must stay below that, or partial
    // redrawing has stopped working.
    EXPECT_GT(240u * 320u / 4, pixels);
}

TEST_F(HeadlessRunTest, OnePixelChangedInTheGoldenFailsWithTheCountAndTheFirstPixel)
{
    // The golden comes from the same program a moment earlier, so a change to the boot screen
    // needs no stored image to be updated here.
    ASSERT_EQ(0, run("--headless --frames 12 --screenshot golden.png")) << err;
    ASSERT_EQ(0, run("--headless --frames 12 --compare golden.png")) << err;
    EXPECT_FALSE(exists(path("golden.png.diff.png")));

    DisplayImage changed = image("golden.png");
    // The pixel must be black beforehand, because the message below quotes #000000 as the actual
    // colour.
    ASSERT_EQ(0u, changed.pixel(17, 5));
    changed.setPixel(17, 5, 0x123456);
    Result result;
    ASSERT_TRUE((result = changed.save(path("changed.bmp")))) << result.message();

    // Status 1 means the images differ, whereas 2 is kept for a run that could not do its work.
    // With a screenshot requested, the difference image takes its name from the screenshot and not
    // from the golden.
    EXPECT_EQ(1, run("--headless --frames 12 --compare changed.bmp --screenshot actual.png"));
    EXPECT_EQ("changed.bmp: 1 pixel differs; the first at (17, 5) is #000000, expected #123456; "
              "differences marked in actual.png.diff.png\n",
              err);
    const DisplayImage diff = image("actual.png.diff.png");
    EXPECT_EQ(0xFF0000u, diff.pixel(17, 5));
    // Comparing the screenshot with itself gives a difference image with nothing marked. The real
    // one must differ from it in a single pixel, so nothing but (17, 5) was marked.
    EXPECT_EQ(1u, diff.compareWith(image("actual.png").diffAgainst(image("actual.png"))).pixels);

    // Another frame turns the arc: many pixels differ, the diff goes beside the golden.
    EXPECT_EQ(1, run("--headless --frames 13 --compare golden.png"));
    EXPECT_NE(std::string::npos, err.find("pixels differ; the first at (")) << err;
    EXPECT_TRUE(exists(path("golden.png.diff.png")));
}

TEST_F(HeadlessRunTest, MissingGoldenExitsWithStatusTwoAndIsNotCreated)
{
    EXPECT_EQ(2, run("--headless --frames 3 --compare missing.png"));
    EXPECT_EQ("missing.png: cannot read the image: No such file or directory\n", err);
    EXPECT_FALSE(exists(path("missing.png")));

    // This file exists but cannot be decoded. Just the start of the message is checked, which
    // leaves the wording of the reason free.
    writeFile(path("broken.png"), "not a png");
    EXPECT_EQ(2, run("--headless --frames 3 --compare broken.png"));
    EXPECT_EQ(0u, err.find("broken.png: cannot read the image: ")) << err;
}

// Every file a run writes goes into folders made as they are needed, so a recipe works in a
// fresh checkout.
TEST_F(HeadlessRunTest, OutputsGoIntoFoldersThatAreCreated)
{
    // A script starts with its header line; each later line holds a frame number, a command and
    // its arguments. Paths in it are relative to the working folder, like those on the command
    // line.
    writeFile(path("shot.txt"), "hmi-input 1\n2 screenshot script/shots/two.png\n");
    ASSERT_EQ(0, run("--headless --frames 4 --input shot.txt --screenshot out/final/a.png "
                     "--screenshot-every 2 out/frames/every --stats out/stats/s.csv"))
        << err;
    for (const char* file :
         {"out/final/a.png", "out/frames/every/frame_000004.png", "out/stats/s.csv", "script/shots/two.png"})
    {
        EXPECT_TRUE(exists(path(file))) << file;
    }
}

// A golden image is written only when asked for: --update-golden writes a missing one and
// replaces one that differs, and leaves one that matches as it is.
TEST_F(HeadlessRunTest, UpdateGoldenWritesTheGoldenOnlyWhenItIsMissingOrDiffers)
{
    // The steps build on each other: write a missing golden, match it, match it with the option
    // set, differ, then replace. The folder golden does not exist at first and has to be made as
    // well.
    ASSERT_EQ(0, run("--headless --frames 12 --compare golden/new.png --update-golden")) << err;
    EXPECT_EQ("golden/new.png: golden image written (there was none)\n", out);
    ASSERT_EQ(0, run("--headless --frames 12 --compare golden/new.png")) << err;
    ASSERT_EQ(0, run("--headless --frames 12 --compare golden/new.png --update-golden")) << err;
    EXPECT_EQ("", out) << "a matching golden stays";
    // Without the option a difference is just reported and the golden kept. The next step shows
    // this: it still finds a golden that differs from frame 13.
    EXPECT_EQ(1, run("--headless --frames 13 --compare golden/new.png"));
    ASSERT_EQ(0, run("--headless --frames 13 --compare golden/new.png --update-golden")) << err;
    EXPECT_EQ("golden/new.png: golden image written (the display differed from it)\n", out);
    EXPECT_EQ(0, run("--headless --frames 13 --compare golden/new.png")) << err;
}

// The tap, the drag and the key before the restart must leave no trace in the later images.
TEST_F(HeadlessRunTest, ScriptThatTapsAndRestartsGivesTheImageOfAFreshStart)
{
    // F5 at frame 50 restarts the boot screen before that frame's tick, so frame 100 shows
    // the boot screen's 51st tick, and the screenshot of frame 50 its first.
    writeFile(path("taps.txt"), "hmi-input 1\n"
                                "5 down 120 160\n"
                                "6 up 120 160\n"
                                "20 down 10 300\n"
                                "21 move 200 300\n"
                                "24 up 200 300\n"
                                "30 key 97\n"
                                "50 devkey F5\n"
                                "50 screenshot restart.png\n");
    ASSERT_EQ(0, run("--headless --frames 100 --input taps.txt --screenshot final.png")) << err;
    // Frames 50 to 100 inclusive are 100 - 50 + 1 = 51 ticks, so this is the reference for the
    // final image. Comparing whole files works because equal frames are written as equal bytes.
    ASSERT_EQ(0, run("--headless --frames 51 --screenshot fresh51.png")) << err;
    ASSERT_EQ(0, run("--headless --frames 1 --screenshot fresh1.png")) << err;
    EXPECT_EQ(readFile(path("fresh51.png")), readFile(path("final.png")));
    EXPECT_EQ(readFile(path("fresh1.png")), readFile(path("restart.png")));
    // Without the restart the arc stands elsewhere.
    ASSERT_EQ(0, run("--headless --frames 100 --screenshot plain.png")) << err;
    // Guards the comparisons above: if frames 51 and 100 looked alike, they would hold even with
    // F5 ignored.
    EXPECT_NE(readFile(path("plain.png")), readFile(path("final.png")));
}

TEST_F(HeadlessRunTest, BadCommandLinesScriptsAndOutputFilesEndWithStatusTwo)
{
    // Help that was asked for goes to standard output with status 0; after a bad option the usage
    // text goes to standard error with status 2.
    EXPECT_EQ(0, run("--help"));
    EXPECT_EQ(0u, out.find("usage: norvax_simulator [OPTION]...\n")) << out;
    EXPECT_EQ(0, run("--version"));
    EXPECT_EQ("norvax_simulator: NORVAX HMI framework 1.0.0\n", out);
    EXPECT_EQ(2, run("--zoom=9"));
    EXPECT_EQ(0u, err.find("norvax_simulator: --zoom needs a whole number from 1 to 8, not '9'\nusage: "))
        << err;

    writeFile(path("bad.txt"), "hmi-input 1\n3 down 5 5\n2 up 5 5\n");
    EXPECT_EQ(2, run("--headless --frames 5 --replay bad.txt --screenshot never.png"));
    EXPECT_EQ("bad.txt:3: expected a frame number of at least 3 (frames never decrease), not 2\n", err);
    EXPECT_FALSE(exists(path("never.png")));

    // An ordinary file where a folder is needed: the system's reason must come through unchanged.
    writeFile(path("plain"), "a file, not a folder");
    EXPECT_EQ(2, run("--headless --frames 5 --screenshot plain/x.png"));
    EXPECT_EQ("plain/x.png: cannot write the image: Not a directory\n", err);
    // /dev/full can be opened, but writing to it fails as on a full disk.
    EXPECT_EQ(2, run("--headless --frames 5 --stats /dev/full"));
    EXPECT_EQ("/dev/full: cannot write the statistics: No space left on device\n", err);
}

} // namespace

namespace
{
TEST_F(HeadlessRunTest, EveryOutputOnAFullDiskEndsWithStatusTwoAndTheReason)
{
    // Each output is pointed at /dev/full, directly or through a link where the simulator
    // chooses the name; the write fails only when the data is flushed.
    writeFile(path("g.png"), "");
    ASSERT_EQ(0, run("--headless --frames 3 --screenshot g.png"));
    writeFile(path("shot.txt"), "hmi-input 1\n2 screenshot full.png\n");
    // Writing through a link reaches /dev/full, so names the simulator makes up itself, such as
    // frame_000002.png, can be made to fail too.
    ASSERT_EQ(
        0, system(("cd '" + folder + "' && mkdir every && ln -s /dev/full every/frame_000002.png && " +
                   "ln -s /dev/full full.png && ln -s /dev/full full.bmp && ln -s /dev/full cmp.png.diff.png")
                      .c_str()));
    const struct
    {
        const char* what;
        std::string arguments;
        std::string message;
    } cases[] = {
        {"PNG screenshot", "--screenshot full.png", "full.png: cannot write the image: "},
        {"BMP screenshot", "--screenshot full.bmp", "full.bmp: cannot write the image: "},
        {"periodic screenshot", "--screenshot-every 2 every",
         "every/frame_000002.png: cannot write the image: "},
        {"script screenshot", "--input shot.txt", "full.png: cannot write the image: "},
        {"difference image", "--frames 9 --compare g.png --screenshot cmp.png", "differences marked"},
        {"statistics", "--stats /dev/full", "/dev/full: cannot write the statistics: "},
    };
    for (const auto& c : cases)
    {
        // Three frames are enough to reach the periodic and scripted screenshots of frame 2. The
        // difference case brings its own count of 9, so that its picture differs from the golden
        // of frame 3.
        const std::string frames = c.arguments.find("--frames") == std::string::npos ? " --frames 3" : "";
        const int status = run("--headless" + frames + " " + c.arguments);
        // Here the comparison has already failed, so the status stays 1 and the unwritable
        // difference image is an additional message.
        if (std::string(c.what) == "difference image")
        {
            EXPECT_EQ(1, status) << c.what;
            EXPECT_NE(std::string::npos,
                      err.find("cmp.png.diff.png: cannot write the image: No space left on device"))
                << c.what << ": " << err;
            continue;
        }
        EXPECT_EQ(2, status) << c.what << ": " << err;
        EXPECT_EQ(0u, err.find(c.message)) << c.what << ": " << err;
        // The table holds the text up to the reason; the reason is added here, and the whole of
        // standard error must match.
        if (c.message.back() == ' ')
        {
            EXPECT_EQ(c.message + "No space left on device\n", err) << c.what;
        }
    }
}
} // namespace

namespace
{
TEST_F(HeadlessRunTest, WhatWouldFailAtTheEndOfALongRunFailsBeforeItsFirstFrame)
{
    // 10^8 frames take minutes: each of these must end at once.
    ASSERT_EQ(0, run("--headless --frames 1 --screenshot g.png"));
    // Sets up a folder with an image's name, a second name for the golden, and a file that will be
    // wrongly used as a folder.
    ASSERT_EQ(
        0,
        system(("cd '" + folder + "' && mkdir dir.png && ln -s g.png link.png && echo x > plain").c_str()));
    // The link and g.png are different names for one file, so comparing the names as text would
    // miss the clash. /dev/zero never ends, so the script reader has to stop at the zero byte
    // instead of reading to the end first.
    const struct
    {
        std::string arguments;
        std::string message;
    } cases[] = {
        {"--compare missing.png", "missing.png: cannot read the image: No such file or directory\n"},
        {"--screenshot dir.png", "dir.png: cannot write the image: Is a directory\n"},
        {"--screenshot plain/x.png", "plain/x.png: cannot write the image: Not a directory\n"},
        {"--input /dev/zero", "/dev/zero: expected a text file, found a zero byte\n"},
        {"--screenshot link.png --compare g.png", "--screenshot and --compare name the same file"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(2, run("--headless --frames 100000000 " + c.arguments)) << c.arguments;
        EXPECT_NE(std::string::npos, err.find(c.message)) << c.arguments << ": " << err;
    }
    // echo wrote "x" and a newline; the refused output must not have emptied or replaced the file.
    EXPECT_EQ("x\n", readFile(path("plain")));

    // Events beyond the last frame are named, and the run goes on.
    writeFile(path("late.txt"), "hmi-input 1\n2 key 1\n5 key 2\n9 key 3\n");
    // The key at frame 2 plays, while those at 5 and 9 lie beyond frame 3, hence 2 events. This is
    // a warning, so the status stays 0.
    EXPECT_EQ(0, run("--headless --frames 3 --input late.txt"));
    EXPECT_EQ("late.txt: 2 events after frame 3, the last of the run, will never play\n", err);
}
} // namespace

namespace
{
TEST_F(HeadlessRunTest, ASkinNamedOnTheCommandLineThatCannotBeUsedEndsTheRunWithItsReason)
{
    // A window run on SDL's offscreen driver; the skin beside the executable is not involved.
    const std::string skins = std::string(HMI_SOURCE_DIR) + "/tests/simulator/skins/";
    const struct
    {
        std::string skin;
        std::string message;
    } cases[] = {
        {"missing.png", "Unable to load skin image from missing.png: No such file or directory\n"},
        {skins + "huge_30000x30000.tga",
         "Unable to load skin image from " + skins + "huge_30000x30000.tga: not a PNG image\n"},
        {skins + "corrupt_cut_short.png",
         "Unable to load skin image from " + skins + "corrupt_cut_short.png: "},
    };
    for (const auto& c : cases)
    {
        // run() is not used because it removes SDL_VIDEODRIVER from the environment, and this case
        // needs that variable to open a window without a display.
        const int status = system(("cd '" + folder + "' && SDL_VIDEODRIVER=offscreen '" + SIMULATOR +
                                   "' --frames 3 --skin '" + c.skin + "' >out.txt 2>err.txt")
                                      .c_str());
        EXPECT_EQ(2, WIFEXITED(status) ? WEXITSTATUS(status) : -1) << c.skin;
        // The message has to come first in standard error. For the cut-short image the table ends
        // before the reason, so that part is not fixed here.
        EXPECT_EQ(0u, readFile(path("err.txt")).find(c.message)) << readFile(path("err.txt"));
    }
}
} // namespace
