// End-to-end runs of the real simulator and of the showcase: the program is started under a
// virtual X display (Xvfb), driven with xdotool (keys, mouse) and observed through its own
// screenshots, the clipboard (read back with xclip) and the window title and geometry.
//
// Each test starts a fresh simulator in its own working folder, so screenshots of one test
// never meet those of another. Pixel checks go by the boot screen's geometry: a black
// display, the logo at (45, 146) size 150 x 29, and a white arc of 10 degrees on a ring of
// radius 100 and line width 10 around (120, 160), 0 degrees pointing up, turning clockwise.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <signal.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "support/GoldenImage.hpp"
#include <platform/hostio/PngEncoder.hpp>

// Xlib last: its macros (None, Status, Bool, ...) would rename what the headers above declare.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{
const char* const SIMULATOR = HMI_BINARY_DIR "/bin/norvax_simulator";

void sleepMs(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

/// Polls until done() holds or timeoutMs pass; returns done()'s last answer.
static std::string readText(const std::string& path)
{
    std::string text;
    FILE* file = fopen(path.c_str(), "rb");
    if (file)
    {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof(buffer), file)) > 0)
        {
            text.append(buffer, n);
        }
        fclose(file);
    }
    return text;
}

bool waitFor(const std::function<bool()>& done, int timeoutMs = 10000)
{
    for (int waited = 0; waited < timeoutMs; waited += 20)
    {
        if (done())
        {
            return true;
        }
        sleepMs(20);
    }
    return done();
}

bool onPath(const char* program)
{
    return system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

/// Runs a shell command line and returns its standard output without the last line break.
std::string capture(const std::string& command)
{
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p)
    {
        return out;
    }
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), p)) > 0)
    {
        out.append(buffer, n);
    }
    pclose(p);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
    {
        out.pop_back();
    }
    return out;
}

std::vector<std::string> listFolder(const std::string& path)
{
    std::vector<std::string> names;
    DIR* dir = opendir(path.c_str());
    if (!dir)
    {
        return names;
    }
    while (dirent* entry = readdir(dir))
    {
        if (entry->d_name[0] != '.')
        {
            names.push_back(entry->d_name);
        }
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

/// A decoded image as 0xRRGGBB pixels.
struct Image
{
    int w = 0;
    int h = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[y * w + x]; }
    bool operator==(const Image& o) const { return w == o.w && h == o.h && pixels == o.pixels; }
};

bool loadBMP(const std::string& path, Image& image)
{
    SDL_Surface* loaded = SDL_LoadBMP(path.c_str());
    if (!loaded)
    {
        return false;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb)
    {
        return false;
    }
    image.w = argb->w;
    image.h = argb->h;
    image.pixels.resize(static_cast<size_t>(image.w) * image.h);
    for (int y = 0; y < image.h; y++)
    {
        const uint32_t* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < image.w; x++)
        {
            image.pixels[y * image.w + x] = row[x] & 0xFFFFFF;
        }
    }
    SDL_FreeSurface(argb);
    return true;
}

int brightness(uint32_t rgb)
{
    return ((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF);
}

bool inLogo(int x, int y)
{
    return x >= 45 && x < 195 && y >= 146 && y < 175;
}

double ringDistance(int x, int y)
{
    return std::hypot(x + 0.5 - 120.0, y + 0.5 - 160.0);
}

/// The first pixel outside the logo and the ring that is not black, as "x,y=RRGGBB", or "".
std::string strayPixel(const Image& image)
{
    for (int y = 0; y < image.h; y++)
    {
        for (int x = 0; x < image.w; x++)
        {
            const double r = ringDistance(x, y);
            if (!inLogo(x, y) && (r < 88 || r > 112) && image.at(x, y) != 0)
            {
                char text[64];
                snprintf(text, sizeof(text), "%d,%d=%06X", x, y, image.at(x, y));
                return text;
            }
        }
    }
    return "";
}

/// Direction of the arc's middle in degrees (0 up, clockwise), from its bright ring pixels;
/// negative when the ring holds no arc.
double arcMiddle(const Image& image)
{
    double sx = 0;
    double sy = 0;
    int count = 0;
    for (int y = 0; y < image.h; y++)
    {
        for (int x = 0; x < image.w; x++)
        {
            const double r = ringDistance(x, y);
            if (r >= 88 && r <= 112 && brightness(image.at(x, y)) > 3 * 200)
            {
                const double a = std::atan2(x + 0.5 - 120.0, -(y + 0.5 - 160.0));
                sx += std::sin(a);
                sy += std::cos(a);
                count++;
            }
        }
    }
    if (count == 0)
    {
        return -1;
    }
    double degrees = std::atan2(sx, sy) * 180.0 / M_PI;
    return degrees < 0 ? degrees + 360.0 : degrees;
}

/// Angle difference b - a brought into (-180, 180].
double turn(double a, double b)
{
    double d = std::fmod(b - a + 540.0, 360.0) - 180.0;
    return d == -180.0 ? 180.0 : d;
}

pid_t spawn(const std::vector<std::string>& args, const std::string& folder, const std::string& output,
            int keepFd = -1)
{
    const pid_t pid = fork();
    if (pid == 0)
    {
        if (!folder.empty() && chdir(folder.c_str()) != 0)
        {
            _exit(126);
        }
        const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0)
        {
            dup2(out, 1);
            dup2(out, 2);
        }
        for (int fd = 3; fd < 1024; fd++)
        {
            if (fd != keepFd)
            {
                close(fd);
            }
        }
        std::vector<char*> argv;
        for (const std::string& a : args)
        {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

/// Stops a child we started and collects it; returns its exit status or -1.
int stop(pid_t pid, int signal = SIGTERM)
{
    if (pid <= 0)
    {
        return -1;
    }
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid)
    {
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    kill(pid, signal);
    for (int i = 0; i < 200; i++)
    {
        if (waitpid(pid, &status, WNOHANG) == pid)
        {
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        sleepMs(10);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

/// The display numbers the tests' X servers may take, from HMI_XVFB_DISPLAYS ("FIRST-LAST",
/// for example 200-299), so that test runs keep beside other X servers on the machine; false
/// when it is not set (any free display is taken) or not such a range.
bool displayRange(int& first, int& last)
{
    const char* range = getenv("HMI_XVFB_DISPLAYS");
    return range && sscanf(range, "%d-%d", &first, &last) == 2 && first >= 0 && first <= last;
}

/// Starts a virtual X server on a free display; returns the display name (":N"), or "" when
/// it did not start.
std::string startXvfb(pid_t& pid)
{
    int first = 0;
    int last = 0;
    if (displayRange(first, last))
    {
        // Each number of the range in turn: a display another server holds (by its lock file
        // or because the start fails) is passed over.
        for (int n = first; n <= last; n++)
        {
            const std::string number = std::to_string(n);
            if (access(("/tmp/.X" + number + "-lock").c_str(), F_OK) == 0 ||
                access(("/tmp/.X11-unix/X" + number).c_str(), F_OK) == 0)
            {
                continue;
            }
            pid = spawn({"Xvfb", ":" + number, "-screen", "0", "800x600x24", "-nolisten", "tcp"}, "",
                        "/dev/null");
            int status = 0;
            const bool up = waitFor(
                [&]
                {
                    return access(("/tmp/.X11-unix/X" + number).c_str(), F_OK) == 0 ||
                           waitpid(pid, &status, WNOHANG) == pid;
                });
            if (up && kill(pid, 0) == 0 && waitpid(pid, &status, WNOHANG) == 0)
            {
                return ":" + number;
            }
        }
        return "";
    }
    // Xvfb picks a free display itself and writes its number to the descriptor we give.
    int fds[2];
    if (pipe(fds) != 0)
    {
        return "";
    }
    pid = spawn(
        {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "800x600x24", "-nolisten", "tcp"}, "",
        "/dev/null", fds[1]);
    close(fds[1]);
    char number[32] = {0};
    ssize_t n = 0;
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    waitFor(
        [&]
        {
            const ssize_t r = read(fds[0], number + n, sizeof(number) - 1 - n);
            if (r > 0)
            {
                n += r;
            }
            return strchr(number, '\n') != nullptr;
        });
    close(fds[0]);
    if (!strchr(number, '\n'))
    {
        return "";
    }
    return std::string(":") + std::string(number, strchr(number, '\n'));
}

/// Waits up to timeoutMs for a child to end; its exit status, or -1 when it is still running
/// or was ended by a signal.
int waitForExit(pid_t pid, int timeoutMs)
{
    int status = 0;
    pid_t done = 0;
    waitFor([&] { return (done = waitpid(pid, &status, WNOHANG)) == pid; }, timeoutMs);
    if (done != pid)
    {
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class SimulatorEndToEndTest : public ::testing::Test
{
protected:
    static pid_t xvfb;
    static std::string display;
    static std::string missing;

    static void SetUpTestSuite()
    {
        for (const char* tool : {"Xvfb", "xdotool", "xclip"})
        {
            if (!onPath(tool))
            {
                missing = tool;
                return;
            }
        }
        display = startXvfb(xvfb);
        ASSERT_FALSE(display.empty()) << "Xvfb did not start";
        setenv("DISPLAY", display.c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        SDL_Init(0);
    }

    static void TearDownTestSuite() { stop(xvfb); }

    /// The program each test starts.
    virtual std::string program() const { return SIMULATOR; }

    void SetUp() override
    {
        if (!missing.empty())
        {
            GTEST_SKIP() << missing << " is not installed";
        }
        const std::string path = program();
        ASSERT_EQ(0, access(path.c_str(), X_OK)) << path << " is not built";
        folder = std::string(HMI_BINARY_DIR) + "/tests/e2e_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        ASSERT_EQ(0, system(("rm -rf '" + folder + "' && mkdir -p '" + folder + "'").c_str()));
        // The simulator talks to the virtual display, not to the offscreen driver of the unit tests.
        setenv("SDL_VIDEODRIVER", "x11", 1);
        simulator = spawn({path}, folder, folder + "/output.txt");
        unsetenv("SDL_VIDEODRIVER");
        ASSERT_TRUE(waitForSettledWindow()) << noWindow();
        xdotool("mousemove 400 300");
        xdotool("windowfocus --sync " + window);
    }

    /// The simulator's window: the newest visible window with the application's title.
    /// The title the program gives its window.
    virtual std::string windowTitle() const { return "MyApplication"; }

    std::string findWindow() const
    {
        return capture("xdotool search --onlyvisible --name '^" + windowTitle() +
                       "' 2>/dev/null | tail -n 1");
    }

    /// Why no window came, for the failure message: whether the simulator still runs (and how
    /// it ended otherwise) and what it printed.
    std::string noWindow()
    {
        std::string state = "still running";
        int status = 0;
        if (simulator > 0 && waitpid(simulator, &status, WNOHANG) == simulator)
        {
            simulator = -1;
            state = WIFEXITED(status) ? "exited with status " + std::to_string(WEXITSTATUS(status))
                                      : "ended by signal " + std::to_string(WTERMSIG(status));
        }
        return "no simulator window (the simulator " + state +
               "); it printed: " + readText(folder + "/output.txt");
    }

    /// Waits for the window (other than `replaced`, when given) and keeps it in `window`: SDL
    /// may replace a new window once, so the window counts as there when the same one is found
    /// three times in a row, 100 ms apart.
    bool waitForSettledWindow(const std::string& replaced = "")
    {
        std::string last;
        int sightings = 0;
        return waitFor(
            [&]
            {
                window = findWindow();
                sightings = !window.empty() && window != replaced && window == last ? sightings + 1 : 0;
                last = window;
                if (sightings < 2)
                {
                    sleepMs(80);
                }
                return sightings >= 2;
            });
    }

    bool titleHas(const std::string& text) { return title().find(text) != std::string::npos; }

    /// Presses F9 and waits until the step mode shows in the title and a frame that was under
    /// way has reached the window: two screenshots in a row are the same. `still` is the last.
    bool freeze(Image& still)
    {
        xdotool("key F9");
        if (!waitFor([&] { return titleHas(" (step)"); }))
        {
            return false;
        }
        Image previous;
        return waitFor(
            [&]
            {
                previous = still;
                return !screenshot(still).empty() && still == previous;
            },
            5000);
    }

    /// Takes screenshots until one differs from `than`; false when none does within the time.
    bool waitForChange(const Image& than, Image& shot)
    {
        return waitFor([&] { return !screenshot(shot).empty() && !(shot == than); }, 5000);
    }

    /// Geometry line ("Position: ..." or "Geometry: ...") of the simulator's window.
    std::string windowGeometry(const std::string& line)
    {
        return capture("xdotool getwindowgeometry " + window + " | grep " + line);
    }

    void TearDown() override
    {
        if (simulator > 0)
        {
            stop(simulator);
        }
    }

    void xdotool(const std::string& arguments)
    {
        system(("xdotool " + arguments + " >/dev/null 2>&1").c_str());
    }

    /// A key with modifiers held around it the way a person presses them.
    void chord(const std::string& modifier, const std::string& key)
    {
        xdotool("keydown " + modifier);
        sleepMs(100);
        xdotool("key " + key);
        sleepMs(100);
        xdotool("keyup " + modifier);
    }

    std::string title() { return capture("xdotool getwindowname " + findWindow()); }

    std::vector<std::string> screenshots() { return listFolder(folder + "/screenshots"); }

    /// Presses F3 and returns the new screenshot's name, loaded into image; empty when none appeared.
    std::string screenshot(Image& image)
    {
        const std::vector<std::string> before = screenshots();
        xdotool("key F3");
        std::string name;
        waitFor(
            [&]
            {
                for (const std::string& n : screenshots())
                {
                    if (std::find(before.begin(), before.end(), n) == before.end())
                    {
                        name = n;
                    }
                }
                return !name.empty();
            },
            5000);
        if (!name.empty())
        {
            // The file may still be being written.
            waitFor([&] { return loadBMP(folder + "/screenshots/" + name, image); }, 2000);
        }
        return name;
    }

    std::string folder;
    std::string window;
    pid_t simulator = -1;
};

pid_t SimulatorEndToEndTest::xvfb = -1;
std::string SimulatorEndToEndTest::display;
std::string SimulatorEndToEndTest::missing;

std::string localTimeName(time_t t)
{
    struct tm local;
    localtime_r(&t, &local);
    char text[64];
    strftime(text, sizeof(text), "img_%Y%m%d_%H%M%S.bmp", &local);
    return text;
}

TEST_F(SimulatorEndToEndTest, BootScreenShowsTheLogoAndTheArcOnBlackInAFileNamedFromTheLocalTime)
{
    const time_t before = time(0);
    Image shot;
    const std::string name = screenshot(shot);
    const time_t after = time(0);
    ASSERT_FALSE(name.empty()) << "F3 wrote no screenshot";
    EXPECT_TRUE(name == localTimeName(before) || name == localTimeName(after)) << name;
    ASSERT_EQ(240, shot.w);
    ASSERT_EQ(320, shot.h);
    EXPECT_EQ("", strayPixel(shot)) << "only the logo and the ring may be lit";
    int logoLit = 0;
    for (int y = 146; y < 175; y++)
    {
        for (int x = 45; x < 195; x++)
        {
            logoLit += shot.at(x, y) != 0;
        }
    }
    EXPECT_GT(logoLit, 300) << "the logo is drawn";
    EXPECT_GE(arcMiddle(shot), 0) << "the arc is drawn";
}

TEST_F(SimulatorEndToEndTest, CtrlF3SavesTheNextFiftyFramesOnePerFrame)
{
    chord("ctrl", "F3");
    ASSERT_TRUE(waitFor([&] { return screenshots().size() >= 50; })) << screenshots().size();
    sleepMs(300); // time for any file beyond the fiftieth to appear
    const std::vector<std::string> names = screenshots();
    EXPECT_EQ(50u, names.size());
    // Frames follow each other: the arc turns between the first and the last.
    Image first;
    Image last;
    ASSERT_TRUE(loadBMP(folder + "/screenshots/" + names.front(), first));
    ASSERT_TRUE(loadBMP(folder + "/screenshots/" + names.back(), last));
    EXPECT_FALSE(first == last);
}

// Sent in one go, the chord lets go of Ctrl before F3: it once acted as a plain F3 (one file).
TEST_F(SimulatorEndToEndTest, CtrlF3SentInOneGoStillSavesFiftyFrames)
{
    xdotool("key ctrl+F3");
    ASSERT_TRUE(waitFor([&] { return screenshots().size() >= 50; })) << screenshots().size();
}

TEST_F(SimulatorEndToEndTest, F9FreezesTheDisplayAndF10StepsOneFrame)
{
    Image a;
    Image b;
    ASSERT_TRUE(freeze(a)) << title();
    sleepMs(400); // about 24 frames' time
    ASSERT_FALSE(screenshot(b).empty());
    EXPECT_TRUE(a == b) << "time passes but the frozen display does not change";

    xdotool("key F10");
    Image c;
    ASSERT_TRUE(waitForChange(b, c)) << "F10 drew no frame";
    EXPECT_NEAR(3.0, turn(arcMiddle(b), arcMiddle(c)), 1.0) << "one frame turns the arc by 3 degrees";

    xdotool("key F9");
    Image d;
    EXPECT_TRUE(waitForChange(c, d)) << "running freely again";
}

TEST_F(SimulatorEndToEndTest, F5RestartsTheArcAtTheTop)
{
    Image shot;
    ASSERT_TRUE(waitFor([&] { return !screenshot(shot).empty() && arcMiddle(shot) > 30; }))
        << "the arc travels away from the top";
    ASSERT_TRUE(freeze(shot)) << title();
    xdotool("key F5");
    EXPECT_TRUE(waitFor(
        [&] { return !screenshot(shot).empty() && std::fabs(turn(0.0, arcMiddle(shot)) - 5.0) <= 1.5; },
        5000))
        << "the arc spans 0..10 degrees again: " << arcMiddle(shot);
    EXPECT_EQ("", strayPixel(shot));
}

TEST_F(SimulatorEndToEndTest, ShiftF3PutsTheDisplayOnTheClipboardAsA24BitBitmap)
{
    Image shown; // a still display, so the screenshot and the clipboard show one frame
    ASSERT_TRUE(freeze(shown)) << title();
    const size_t files = screenshots().size();
    chord("shift", "F3");
    const std::string clip = folder + "/clipboard.bmp";
    ASSERT_TRUE(waitFor(
        [&] {
            return system(
                       ("xclip -selection clipboard -t image/bmp -o > '" + clip + "' 2>/dev/null").c_str()) ==
                   0;
        }))
        << "no image/bmp on the clipboard";
    EXPECT_EQ(files, screenshots().size()) << "Shift+F3 saves no file";
    FILE* f = fopen(clip.c_str(), "rb");
    ASSERT_NE(nullptr, f);
    unsigned char header[30] = {0};
    EXPECT_EQ(30u, fread(header, 1, sizeof(header), f));
    fclose(f);
    EXPECT_EQ('B', header[0]);
    EXPECT_EQ('M', header[1]);
    EXPECT_EQ(124, header[14]) << "version-5 header";
    EXPECT_EQ(24, header[28]) << "24 bits per pixel";
    Image copied;
    ASSERT_TRUE(loadBMP(clip, copied));
    EXPECT_TRUE(copied == shown) << "the clipboard holds the display";
}

TEST_F(SimulatorEndToEndTest, F1AndF2ChangeTheTitle)
{
    EXPECT_EQ("MyApplication", title());
    xdotool("mousemove --window " + window + " 120 160");
    xdotool("key F1");
    ASSERT_TRUE(waitFor([&] { return titleHas(" @"); })) << title();
    xdotool("mousemove --window " + window + " 121 160");
    EXPECT_TRUE(waitFor([&] { return titleHas(" @121,160="); })) << title();
    const std::string debug = title();
    EXPECT_EQ(0u, debug.find("MyApplication @121,160=")) << debug;
    EXPECT_EQ(std::string("MyApplication @121,160=").size() + 8, debug.size())
        << "colour RR.GG.BB: " << debug;
    xdotool("key F2");
    EXPECT_TRUE(waitFor([&] { return titleHas(" (flash)"); })) << title();
    xdotool("key F1");
    xdotool("key F2");
    EXPECT_TRUE(waitFor([&] { return title() == "MyApplication"; })) << title();
}

// Without a window manager the border leaves no trace a client can read (SDL states it only in
// hints a window manager defines), so the border flag itself is checked by the unit tests; here
// F4 must re-create the window in its place and show the display again.
TEST_F(SimulatorEndToEndTest, F4RecreatesTheWindowInItsPlaceWithItsContent)
{
    const std::string before = window;
    const std::string place = windowGeometry("Position");
    xdotool("key F4");
    ASSERT_TRUE(waitForSettledWindow(before)) << "F4 did not re-create the window";
    EXPECT_TRUE(waitFor([&] { return windowGeometry("Position") == place; }, 3000))
        << windowGeometry("Position");
    xdotool("windowfocus --sync " + window);
    Image shot;
    ASSERT_FALSE(screenshot(shot).empty());
    EXPECT_EQ("", strayPixel(shot));
    EXPECT_GE(arcMiddle(shot), 0);
}

// F4 pressed quickly again and again: SDL's messages to a window that F4 has just replaced fail
// at the X server, which Xlib's default handler answers by ending the program.
TEST_F(SimulatorEndToEndTest, RapidF4PressesDoNotEndTheProgram)
{
    // One shell loop, so that the presses come faster than a window is re-created.
    system("for i in $(seq 60); do xdotool key --window "
           "\"$(xdotool search --onlyvisible --name '^MyApplication' | tail -n 1)\" F4; "
           "sleep 0.05; done >/dev/null 2>&1");
    int status = 0;
    EXPECT_NE(simulator, waitpid(simulator, &status, WNOHANG)) << "the simulator ended";
    ASSERT_TRUE(waitForSettledWindow()) << noWindow();
    xdotool("windowfocus --sync " + window);
    Image shot;
    ASSERT_FALSE(screenshot(shot).empty());
    EXPECT_GE(arcMiddle(shot), 0);
}

TEST_F(SimulatorEndToEndTest, KeysActWhenReleased)
{
    xdotool("keydown F3");
    sleepMs(700); // held long enough for the keyboard to repeat
    EXPECT_TRUE(screenshots().empty()) << "nothing happens while F3 is held";
    xdotool("keyup F3");
    EXPECT_TRUE(waitFor([&] { return screenshots().size() == 1; }, 3000));
    sleepMs(300); // time for a second file, which must not appear
    EXPECT_EQ(1u, screenshots().size());
}

TEST_F(SimulatorEndToEndTest, RightButtonDragMovesTheWindow)
{
    int x0 = 0;
    int y0 = 0;
    sscanf(capture("xdotool getwindowgeometry " + window + " | grep Position").c_str(), " Position: %d,%d",
           &x0, &y0);
    xdotool("mousemove --window " + window + " 100 100");
    xdotool("mousedown 3");
    sleepMs(100);
    xdotool("mousemove_relative -- 40 30");
    sleepMs(100);
    xdotool("mousemove_relative -- 20 10");
    sleepMs(100);
    xdotool("mouseup 3");
    int x1 = 0;
    int y1 = 0;
    EXPECT_TRUE(waitFor(
        [&]
        {
            sscanf(capture("xdotool getwindowgeometry " + window + " | grep Position").c_str(),
                   " Position: %d,%d", &x1, &y1);
            return x1 == x0 + 60 && y1 == y0 + 40;
        },
        3000))
        << x0 << "," << y0 << " -> " << x1 << "," << y1;
}

// Escape right after F4 replaced the window (after a zoom, with F5): SDL's last messages to the
// old window once failed under Xlib's default handler at shutdown ("BadWindow ... X_SendEvent",
// status 1), about one run in eight. Each request is settled while our handler is in place.
TEST_F(SimulatorEndToEndTest, EscapeAfterF4ReplacedTheWindowEndsNormally)
{
    for (int run = 0; run < 4; run++)
    {
        if (run > 0)
        {
            setenv("SDL_VIDEODRIVER", "x11", 1);
            simulator = spawn({SIMULATOR}, folder, folder + "/output.txt");
            unsetenv("SDL_VIDEODRIVER");
            ASSERT_TRUE(waitForSettledWindow()) << noWindow();
            xdotool("windowfocus --sync " + window);
        }
        xdotool("key ctrl+plus F4 F5 Escape");
        int status = -1;
        ASSERT_TRUE(waitFor([&] { return waitpid(simulator, &status, WNOHANG) == simulator; }, 5000)) << run;
        simulator = -1;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << run << ": " << readText(folder + "/output.txt");
        EXPECT_EQ(std::string::npos, readText(folder + "/output.txt").find("X Error")) << run;
    }
}

TEST_F(SimulatorEndToEndTest, EscapeEndsTheProgramNormally)
{
    xdotool("key Escape");
    int status = -1;
    ASSERT_TRUE(waitFor([&] { return waitpid(simulator, &status, WNOHANG) == simulator; }, 5000));
    simulator = -1;
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));
}
} // namespace

// A skin image next to the executable frames the display: the window takes the skin's size with
// the display in its middle, and F4 turns the skin off and on.
TEST_F(SimulatorEndToEndTest, SkinNextToTheExecutableFramesTheDisplay)
{
    stop(simulator);
    simulator = -1;
    const std::string bin = folder + "/bin";
    ASSERT_EQ(0, system(("mkdir -p '" + bin + "' && cp '" + SIMULATOR + "' '" + bin + "/'").c_str()));
    SDL_Surface* skin = SDL_CreateRGBSurfaceWithFormat(0, 300, 400, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(nullptr, skin);
    SDL_FillRect(skin, nullptr, 0xFF808080);
    ASSERT_EQ(0, IMG_SavePNG(skin, (bin + "/portrait.png").c_str()));
    SDL_FreeSurface(skin);

    setenv("SDL_VIDEODRIVER", "x11", 1);
    simulator = spawn({bin + "/norvax_simulator"}, folder, folder + "/output.txt");
    unsetenv("SDL_VIDEODRIVER");
    ASSERT_TRUE(waitForSettledWindow()) << noWindow();
    xdotool("windowfocus --sync " + window);
    EXPECT_NE(std::string::npos, windowGeometry("Geometry").find("Geometry: 300x400"));

    Image shot;
    ASSERT_FALSE(screenshot(shot).empty());
    ASSERT_EQ(300, shot.w);
    ASSERT_EQ(400, shot.h);
    EXPECT_EQ(0x808080u, shot.at(5, 5)) << "the skin around the display";
    EXPECT_EQ(0u, shot.at(30 + 2, 40 + 2)) << "the black display at (30, 40)";
    int logoLit = 0;
    for (int y = 146; y < 175; y++)
    {
        for (int x = 45; x < 195; x++)
        {
            logoLit += shot.at(30 + x, 40 + y) != 0;
        }
    }
    EXPECT_GT(logoLit, 300) << "the logo inside the skin";

    const std::string skinned = window;
    xdotool("key F4");
    ASSERT_TRUE(waitFor(
        [&]
        {
            window = findWindow();
            return !window.empty() && window != skinned;
        }));
    EXPECT_TRUE(waitFor(
        [&] { return windowGeometry("Geometry").find("Geometry: 240x320") != std::string::npos; }, 3000))
        << windowGeometry("Geometry");
}

/// The X screen's pixels (0xRRGGBB) in the rectangle at (x, y): what a person sees there,
/// whatever the program's own images say.
std::vector<uint32_t> screenPixels(const std::string& display, int x, int y, int w, int h)
{
    std::vector<uint32_t> pixels;
    Display* connection = XOpenDisplay(display.c_str());
    if (!connection)
    {
        return pixels;
    }
    XImage* image = XGetImage(connection, DefaultRootWindow(connection), x, y, static_cast<unsigned>(w),
                              static_cast<unsigned>(h), AllPlanes, ZPixmap);
    if (image)
    {
        for (int j = 0; j < h; j++)
        {
            for (int i = 0; i < w; i++)
            {
                pixels.push_back(static_cast<uint32_t>(XGetPixel(image, i, j)) & 0xFFFFFF);
            }
        }
        XDestroyImage(image);
    }
    XCloseDisplay(connection);
    return pixels;
}

// Only fully opaque skin pixels belong to a shaped window; the display's rectangle must belong
// to it too, or a skin whose hole is transparent, and above all one with soft edges around it,
// shows the screen beneath where the display should be (while F3's own image looks right).
TEST_F(SimulatorEndToEndTest, TheRealScreenShowsTheDisplayThroughHardSoftAndOpaqueSkins)
{
    stop(simulator);
    simulator = -1;
    const struct
    {
        const char* name;
        uint32_t hole; ///< ARGB of the 240 x 320 pixels at (30, 40)
        uint32_t ring; ///< ARGB of the 4 pixels around the hole
    } skins[] = {
        {"hard", 0x00000000, 0xFF808080},
        {"soft", 0x00000000, 0x80808080},
        {"opaque", 0xFF202020, 0xFF808080},
    };
    for (const auto& k : skins)
    {
        SDL_Surface* skin = SDL_CreateRGBSurfaceWithFormat(0, 300, 400, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(nullptr, skin);
        SDL_FillRect(skin, nullptr, 0xFF808080);
        SDL_Rect ring = {26, 36, 248, 328};
        SDL_FillRect(skin, &ring, k.ring);
        SDL_Rect hole = {30, 40, 240, 320};
        SDL_FillRect(skin, &hole, k.hole);
        const std::string file = folder + "/" + k.name + ".png";
        std::vector<uint8_t> rgba;
        for (int y = 0; y < 400; y++)
        {
            for (int x = 0; x < 300; x++)
            {
                const uint32_t p = static_cast<const uint32_t*>(skin->pixels)[y * skin->pitch / 4 + x];
                rgba.insert(rgba.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24)});
            }
        }
        SDL_FreeSurface(skin);
        std::string error;
        ASSERT_TRUE(hmi::hostio::writePng(file, rgba.data(), 300, 400, 4, 0, error)) << error;

        setenv("SDL_VIDEODRIVER", "x11", 1);
        simulator = spawn({SIMULATOR, "--skin", file}, folder, folder + "/output.txt");
        unsetenv("SDL_VIDEODRIVER");
        ASSERT_TRUE(waitForSettledWindow()) << k.name << ": " << noWindow();
        int x = 0;
        int y = 0;
        sscanf(windowGeometry("Position").c_str(), " Position: %d,%d", &x, &y);
        // The boot screen: black with the white logo at (45, 146) of the display. Wait for the
        // first frames to be shown.
        int lit = 0;
        int unlitCorner = 0;
        waitFor(
            [&]
            {
                const std::vector<uint32_t> logo = screenPixels(display, x + 30 + 45, y + 40 + 146, 150, 29);
                const std::vector<uint32_t> corner = screenPixels(display, x + 30, y + 40, 20, 20);
                lit = 0;
                for (uint32_t p : logo)
                {
                    lit += p != 0;
                }
                unlitCorner = 0;
                for (uint32_t p : corner)
                {
                    unlitCorner += p == 0;
                }
                return lit > 300 && unlitCorner == 400;
            },
            5000);
        EXPECT_GT(lit, 300) << k.name << ": the logo is not on the screen";
        EXPECT_EQ(400, unlitCorner) << k.name << ": the display's black corner is not on the screen";
        const std::vector<uint32_t> frame = screenPixels(display, x + 5, y + 5, 1, 1);
        ASSERT_EQ(1u, frame.size());
        EXPECT_EQ(0x808080u, frame[0]) << k.name << ": the skin around the display";
        stop(simulator);
        simulator = -1;
    }
}

TEST_F(SimulatorEndToEndTest, ZoomedWindowIsLargerButItsScreenshotsAreNot)
{
    stop(simulator);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    simulator = spawn({SIMULATOR, "--zoom", "2"}, folder, folder + "/output.txt");
    unsetenv("SDL_VIDEODRIVER");
    ASSERT_TRUE(waitForSettledWindow()) << noWindow();
    xdotool("windowfocus --sync " + window);
    EXPECT_NE(std::string::npos, windowGeometry("Geometry").find("Geometry: 480x640"))
        << windowGeometry("Geometry");
    EXPECT_TRUE(titleHas("(zoom 2x)")) << title();
    Image shot;
    ASSERT_FALSE(screenshot(shot).empty());
    EXPECT_EQ(240, shot.w);
    EXPECT_EQ(320, shot.h);
    EXPECT_EQ("", strayPixel(shot));
    EXPECT_GE(arcMiddle(shot), 0);
}

TEST_F(SimulatorEndToEndTest, RecordedSessionReplaysHeadlessToTheSameFinalImage)
{
    // A session of clicks, a drag, F5 and a typed key in the window, ended after a fixed
    // number of frames.
    stop(simulator);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    simulator = spawn({SIMULATOR, "--record", "session.txt", "--frames", "600", "--screenshot", "window.png"},
                      folder, folder + "/output.txt");
    unsetenv("SDL_VIDEODRIVER");
    ASSERT_TRUE(waitForSettledWindow()) << noWindow();
    xdotool("windowfocus --sync " + window);
    xdotool("mousemove --window " + window + " 120 160 click 1");
    sleepMs(100);
    xdotool("mousemove --window " + window + " 30 250 mousedown 1");
    for (int x = 50; x <= 290; x += 40) // the drag ends beside the display, beyond x = 239
    {
        sleepMs(40);
        xdotool("mousemove --window " + window + " " + std::to_string(x) + " 250");
    }
    xdotool("mouseup 1");
    sleepMs(100);
    xdotool("key F5");
    sleepMs(100);
    xdotool("key a");
    sleepMs(100);
    xdotool("mousemove --window " + window + " 100 100 click 1");

    int status = 0;
    ASSERT_TRUE(waitFor([&] { return waitpid(simulator, &status, WNOHANG) == simulator; }, 90000))
        << "the window did not end after its frames";
    simulator = -1;
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status)) << readText(folder + "/output.txt");

    const std::string session = readText(folder + "/session.txt");
    EXPECT_EQ(0u, session.find("hmi-input 1\n")) << session;
    for (const char* event :
         {" down 120 160\n", " move 290 250\n", " up 290 250\n", " devkey F5\n", " key 97\n"})
    {
        EXPECT_NE(std::string::npos, session.find(event)) << event << " in\n" << session;
    }

    const std::string replay = "cd '" + folder + "' && " + SIMULATOR + " --headless --frames 600";
    ASSERT_EQ(0, system((replay + " --replay session.txt --screenshot replay.png").c_str()));
    EXPECT_EQ(readText(folder + "/window.png"), readText(folder + "/replay.png"))
        << "the replay ends on the recorded session's final image";
    // The restart moved the arc, so the match is not that of any run of 600 frames.
    ASSERT_EQ(0, system((replay + " --screenshot plain.png").c_str()));
    EXPECT_NE(readText(folder + "/plain.png"), readText(folder + "/replay.png"));
}

namespace
{
/// Starts the simulator in folder with the given environment changes (value null: unset).
pid_t startSimulatorWith(const std::vector<std::pair<const char*, const char*>>& env,
                         const std::string& folder)
{
    std::vector<std::pair<std::string, std::string>> saved;
    for (const auto& e : env)
    {
        const char* old = getenv(e.first);
        saved.push_back({e.first, old ? old : "\x01"});
        if (e.second)
        {
            setenv(e.first, e.second, 1);
        }
        else
        {
            unsetenv(e.first);
        }
    }
    const pid_t pid = spawn({SIMULATOR}, folder, folder + "/output.txt");
    for (const auto& e : saved)
    {
        if (e.second == "\x01")
        {
            unsetenv(e.first.c_str());
        }
        else
        {
            setenv(e.first.c_str(), e.second.c_str(), 1);
        }
    }
    return pid;
}

std::string freshFolder()
{
    const std::string folder = std::string(HMI_BINARY_DIR) + "/tests/e2e_" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name();
    system(("rm -rf '" + folder + "' && mkdir -p '" + folder + "'").c_str());
    return folder;
}

} // namespace

TEST(SimulatorDisplayLossTest, LostDisplayConnectionEndsTheSimulatorAtOnceWithOneLine)
{
    for (const char* tool : {"Xvfb", "xdotool"})
    {
        if (!onPath(tool))
        {
            GTEST_SKIP() << tool << " is not installed";
        }
    }
    // The X server ends, or the window's client is killed: either way the connection is gone.
    for (bool killServer : {true, false})
    {
        pid_t server = 0;
        const std::string display = startXvfb(server);
        ASSERT_FALSE(display.empty()) << "Xvfb did not start";
        // A loaded machine may let the new server answer a moment after it named its display.
        ASSERT_TRUE(waitFor(
            [&] {
                return system(
                           ("DISPLAY=" + display + " xdotool getdisplaygeometry >/dev/null 2>&1").c_str()) ==
                       0;
            }))
            << "Xvfb on " << display << " does not answer";
        const std::string folder = freshFolder();
        const pid_t simulator = startSimulatorWith(
            {{"DISPLAY", display.c_str()}, {"SDL_VIDEODRIVER", "x11"}, {"WAYLAND_DISPLAY", 0}}, folder);
        const std::string search =
            "DISPLAY=" + display +
            " xdotool search --onlyvisible --name '^MyApplication' 2>/dev/null | tail -n 1";
        // SDL may replace its first window once: the window counts when found twice in a row.
        std::string window;
        std::string last;
        EXPECT_TRUE(waitFor(
            [&]
            {
                window = capture(search);
                const bool settled = !window.empty() && window == last;
                last = window;
                sleepMs(settled ? 0 : 100);
                return settled;
            }))
            << "no simulator window";
        if (killServer)
        {
            stop(server);
        }
        else
        {
            system(("DISPLAY=" + display + " xdotool windowkill " + window + " >/dev/null 2>&1").c_str());
        }
        const int status = waitForExit(simulator, 5000);
        EXPECT_EQ(1, status) << (killServer ? "server ended" : "window killed");
        const std::string output = readText(folder + "/output.txt");
        EXPECT_NE(std::string::npos, output.find("The connection to the display was lost\n")) << output;
        if (status < 0)
        {
            stop(simulator, SIGKILL);
        }
        stop(server);
    }
}

TEST(SimulatorNoDisplayTest, WithoutAnyDisplayTheSimulatorSaysHowToRunHeadlessAndEnds)
{
    // Only our line: SDL's Wayland driver once had libwayland complain about XDG_RUNTIME_DIR
    // first. Without any display named, and with an X display nobody answers on.
    const char* const displays[] = {0, ":999"};
    for (const char* display : displays)
    {
        const std::string folder = freshFolder();
        const pid_t simulator = startSimulatorWith(
            {{"DISPLAY", display}, {"WAYLAND_DISPLAY", 0}, {"SDL_VIDEODRIVER", 0}, {"XDG_RUNTIME_DIR", 0}},
            folder);
        const int status = waitForExit(simulator, 10000);
        if (status < 0)
        {
            stop(simulator, SIGKILL);
        }
        EXPECT_EQ(1, status);
        EXPECT_EQ(
            "No usable video device (no X11 or Wayland display): run with --headless to run without a window\n",
            readText(folder + "/output.txt"))
            << (display ? display : "no DISPLAY");
    }
}

// The showcase program: every screen against its golden image, and the ways between screens
// (swipes, the arrow buttons) and the texts screen's counter. Golden images are F3
// screenshots under tests/e2e/showcase/. Animated parts (the dynamic bitmap, the turning
// image, the film, the running arc) change from frame to frame, so they are painted over in
// magenta in both the golden and the actual image and checked instead for moving: two
// screenshots differ there (tests/showcase compares them exactly, headless at a fixed frame).
namespace
{
struct Area
{
    int x, y, w, h;
};

struct ScreenCase
{
    std::string name;           // golden image tests/e2e/showcase/<name>.png
    std::vector<Area> animated; // parts that move every frame
    std::string screen;         // the name in screens.txt
};

// The animated parts of the shipped screens, by the lower-case name of the screen.
const std::vector<std::pair<std::string, std::vector<Area>>> ANIMATED = {
    {"dynamic", {{40, 80, 160, 120}}},
    {"texturemap", {{0, 48, 240, 240}}},
    {"video", {{40, 80, 160, 120}}},
    {"canvas", {{82, 128, 76, 76}}},
};

std::string lowerCase(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(tolower(c)); });
    return s;
}

/// The screens in navigation order, as the showcase's screens.txt lists them: a swipe to the
/// left goes one down the list. A screen added there by a person has no golden image of ours;
/// its reference is the program's own headless image of it (see ShowcaseEndToEndTest).
std::vector<ScreenCase> readScreens()
{
    std::vector<ScreenCase> screens;
    FILE* file = fopen(HMI_SOURCE_DIR "/showcase/screens.txt", "r");
    char line[256];
    while (file && fgets(line, sizeof(line), file))
    {
        char name[64];
        if (sscanf(line, " screen %63s", name) == 1)
        {
            ScreenCase screen;
            screen.screen = name;
            screen.name = lowerCase(name);
            for (const auto& animated : ANIMATED)
            {
                if (animated.first == screen.name)
                {
                    screen.animated = animated.second;
                }
            }
            screens.push_back(screen);
        }
    }
    if (file)
    {
        fclose(file);
    }
    return screens;
}

const std::vector<ScreenCase> SCREENS = readScreens();
const int NUMBER_OF_SCREENS = static_cast<int>(SCREENS.size());

const uint32_t MASK = 0xFF00FF;

bool inside(const Area& a, int x, int y)
{
    return x >= a.x && x < a.x + a.w && y >= a.y && y < a.y + a.h;
}

/// The screenshot as 8-bit RGB with the animated parts painted over.
std::vector<uint8_t> masked(const Image& shot, const std::vector<Area>& animated)
{
    std::vector<uint8_t> rgb;
    for (int y = 0; y < shot.h; y++)
    {
        for (int x = 0; x < shot.w; x++)
        {
            uint32_t p = shot.at(x, y);
            for (const Area& a : animated)
            {
                p = inside(a, x, y) ? MASK : p;
            }
            rgb.push_back(static_cast<uint8_t>(p >> 16));
            rgb.push_back(static_cast<uint8_t>(p >> 8));
            rgb.push_back(static_cast<uint8_t>(p));
        }
    }
    return rgb;
}

bool sameIn(const Image& a, const Image& b, const Area& area)
{
    for (int y = area.y; y < area.y + area.h; y++)
    {
        for (int x = area.x; x < area.x + area.w; x++)
        {
            if (a.at(x, y) != b.at(x, y))
            {
                return false;
            }
        }
    }
    return true;
}

class ShowcaseEndToEndTest : public SimulatorEndToEndTest
{
protected:
    std::string program() const override { return HMI_BINARY_DIR "/bin/norvax_showcase"; }
    // Its own title, so that its window and the specified program's can be told apart.
    std::string windowTitle() const override { return "NORVAX Showcase"; }

    /// Whether the program still runs (it ends on a failed assertion).
    bool running()
    {
        int status = 0;
        if (simulator > 0 && waitpid(simulator, &status, WNOHANG) == simulator)
        {
            simulator = -1;
        }
        return simulator > 0;
    }

    /// A screenshot taken now; screenshots named from the same second replace each other, so
    /// the folder is emptied first.
    bool shoot(Image& shot)
    {
        system(("rm -f '" + folder + "/screenshots/'*").c_str());
        return running() && !screenshot(shot).empty();
    }

    /// The screen's golden image; for a screen without one (added by a person), the image the
    /// program itself draws of it headless, made once.
    std::string goldenPath(const ScreenCase& screen)
    {
        const std::string committed =
            std::string(HMI_SOURCE_DIR) + "/tests/e2e/showcase/" + screen.name + ".png";
        if (access(committed.c_str(), R_OK) == 0 || screen.screen.empty())
        {
            return committed;
        }
        const std::string own = folder + "/reference_" + screen.name + ".png";
        if (access(own.c_str(), R_OK) != 0)
        {
            system(("env -u DISPLAY '" + program() + "' --headless --frames 3 --screen " + screen.screen +
                    " --screenshot '" + own + "' >/dev/null 2>&1")
                       .c_str());
        }
        return own;
    }

    /// Waits until the display shows the screen's golden image (a switch shows at the next
    /// frame); the last comparison's result otherwise.
    ::testing::AssertionResult showsScreen(const ScreenCase& screen, Image& shot)
    {
        ::testing::AssertionResult result = ::testing::AssertionFailure() << "no screenshot";
        waitFor(
            [&]
            {
                if (!shoot(shot))
                {
                    return !running();
                }
                std::vector<uint8_t> golden;
                int w = 0;
                int h = 0;
                // Quiet polling: only the final comparison writes the actual image.
                if (hmi::test::readPNG(goldenPath(screen), golden, w, h) &&
                    golden == masked(shot, screen.animated))
                {
                    result = ::testing::AssertionSuccess();
                    return true;
                }
                return false;
            },
            6000);
        if (!running())
        {
            return ::testing::AssertionFailure() << "the program ended; its output is in " << folder;
        }
        if (!result && shot.w > 0)
        {
            result =
                hmi::test::matchesGolden(goldenPath(screen), masked(shot, screen.animated), shot.w, shot.h);
        }
        return result << " (screen " << screen.name << ")";
    }

    /// A quick horizontal drag across the middle of the display: left (dx < 0) or right.
    void swipe(int dx)
    {
        const int from = dx < 0 ? 200 : 40;
        xdotool("mousemove --window " + window + " " + std::to_string(from) + " 160 mousedown 1");
        sleepMs(60);
        for (int step = 1; step <= 8; step++)
        {
            xdotool("mousemove --window " + window + " " + std::to_string(from + step * dx / 8) + " 160");
            sleepMs(25);
        }
        xdotool("mouseup 1");
    }

    void click(int x, int y)
    {
        xdotool("mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y));
        sleepMs(60);
        xdotool("mousedown 1");
        sleepMs(80);
        xdotool("mouseup 1");
        sleepMs(60);
    }
};

TEST_F(ShowcaseEndToEndTest, SwipesToTheLeftVisitEveryScreenInOrderAndWrapToTheFirst)
{
    Image shot;
    for (int i = 0; i < NUMBER_OF_SCREENS; i++)
    {
        const ScreenCase& screen = SCREENS[i];
        ASSERT_TRUE(showsScreen(screen, shot));
        // The animated parts run: a later screenshot differs in each of them.
        for (const Area& area : screen.animated)
        {
            Image later;
            EXPECT_TRUE(waitFor([&] { return shoot(later) && !sameIn(shot, later, area); }, 4000))
                << screen.name << ": nothing moves in (" << area.x << ", " << area.y << ", " << area.w << ", "
                << area.h << ")";
        }
        swipe(-160);
    }
    EXPECT_TRUE(showsScreen(SCREENS[0], shot)) << "after the last screen comes the first";
}

TEST_F(ShowcaseEndToEndTest, ASwipeToTheRightGoesBackAndFromTheFirstScreenToTheLast)
{
    Image shot;
    ASSERT_TRUE(showsScreen(SCREENS[0], shot));
    swipe(160);
    EXPECT_TRUE(showsScreen(SCREENS[NUMBER_OF_SCREENS - 1], shot));
    swipe(160);
    EXPECT_TRUE(showsScreen(SCREENS[NUMBER_OF_SCREENS - 2], shot));
}

TEST_F(ShowcaseEndToEndTest, TheArrowButtonsGoToTheNeighbouringScreens)
{
    Image shot;
    ASSERT_TRUE(showsScreen(SCREENS[0], shot));
    click(220, 22); // right arrow
    EXPECT_TRUE(showsScreen(SCREENS[1], shot));
    click(220, 22);
    EXPECT_TRUE(showsScreen(SCREENS[2], shot));
    click(20, 22); // left arrow
    EXPECT_TRUE(showsScreen(SCREENS[1], shot));
    click(20, 22);
    click(20, 22);
    EXPECT_TRUE(showsScreen(SCREENS[NUMBER_OF_SCREENS - 1], shot)) << "left of the first screen is the last";
}

// The arrow keys reach the application: the right one shows the next screen, the left one
// the previous.
TEST_F(ShowcaseEndToEndTest, TheArrowKeysGoToTheNeighbouringScreens)
{
    Image shot;
    ASSERT_TRUE(showsScreen(SCREENS[0], shot));
    EXPECT_EQ("NORVAX Showcase", title());
    xdotool("key --window " + window + " Right");
    EXPECT_TRUE(showsScreen(SCREENS[1], shot));
    // One key a frame reaches the application, so each press waits for its screen.
    xdotool("key --window " + window + " Left");
    EXPECT_TRUE(showsScreen(SCREENS[0], shot));
    xdotool("key --window " + window + " Left");
    EXPECT_TRUE(showsScreen(SCREENS[NUMBER_OF_SCREENS - 1], shot)) << "left of the first screen is the last";
}

// A program started again with the same --resume file comes back where it was left: the
// screen, the zoom and the window's place (what scripts/run.sh --watch does on every rebuild).
TEST_F(ShowcaseEndToEndTest, TheResumeFileBringsBackTheScreenTheZoomAndTheWindowPlace)
{
    stop(simulator);
    const auto start = [&]
    {
        setenv("SDL_VIDEODRIVER", "x11", 1);
        simulator = spawn({program(), "--resume", "state/resume.txt"}, folder, folder + "/output.txt");
        unsetenv("SDL_VIDEODRIVER");
        return waitForSettledWindow();
    };
    const auto position = [&]
    {
        int x = 0;
        int y = 0;
        sscanf(windowGeometry("Position").c_str(), " Position: %d,%d", &x, &y);
        return std::make_pair(x, y);
    };
    ASSERT_TRUE(start());
    xdotool("windowfocus --sync " + window);
    Image shot;
    ASSERT_TRUE(showsScreen(SCREENS[0], shot));
    xdotool("key --window " + window + " Right");
    ASSERT_TRUE(showsScreen(SCREENS[1], shot));
    chord("ctrl", "equal"); // the plus key without Shift
    ASSERT_TRUE(waitFor([&] { return titleHas("(zoom 2x)"); }));
    ASSERT_TRUE(waitForSettledWindow());
    xdotool("windowmove " + window + " 130 90");
    ASSERT_TRUE(waitFor([&] { return position() == std::make_pair(130, 90); }, 3000))
        << windowGeometry("Position");
    EXPECT_EQ(0, stop(simulator)) << "SIGTERM ends the program normally";
    simulator = -1;
    const std::string state = readText(folder + "/state/resume.txt");
    EXPECT_EQ("hmi-resume 1\nscreen " + SCREENS[1].screen + "\nzoom 2\nwindow 130 90\n", state);

    ASSERT_TRUE(start());
    EXPECT_TRUE(showsScreen(SCREENS[1], shot));
    EXPECT_TRUE(titleHas("(zoom 2x)")) << title();
    // The zoomed window (480 x 640) is taller than the virtual screen (800 x 600), so the
    // program fits it to the top edge; it keeps the place across.
    EXPECT_TRUE(waitFor([&] { return position() == std::make_pair(130, 0); }, 3000))
        << windowGeometry("Position");
}

// The count lives in the model, so it survives leaving the screen and coming back.
TEST_F(ShowcaseEndToEndTest, ThePlusButtonCountsInTheWildcardAndTheCountOutlivesTheScreen)
{
    Image shot;
    ASSERT_TRUE(showsScreen(SCREENS[0], shot));
    for (int i = 0; i < 3; i++)
    {
        click(120, 298);
    }
    const ScreenCase counted = {"texts_pressed_3", {}, ""};
    EXPECT_TRUE(showsScreen(counted, shot));
    click(220, 22);
    ASSERT_TRUE(showsScreen(SCREENS[1], shot));
    click(20, 22);
    EXPECT_TRUE(showsScreen(counted, shot));
}
} // namespace
