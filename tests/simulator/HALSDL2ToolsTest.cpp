// Developer tools: screenshots to BMP files with time-stamped names, and the display image
// as a version-5 bitmap on the desktop clipboard (published through a stand-in clipboard
// tool, so no desktop is needed).

#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <platform/hal/simulator/sdl2/platform/Clipboard.hpp>
#include "SimulatorFixture.hpp"

namespace hmi
{
namespace test
{
namespace
{
// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string, the
// same as an empty file, so callers that compare two files have to rule that out first.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// True for folders as well as files, and a symbolic link counts by its target.
bool exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Each char passes through uint8 first, since a signed char of 0xFF would otherwise widen to
// 0xFFFFFFFF and spoil the higher bytes. The caller must make sure that at + 3 is inside the
// string. The bytes 7C 00 00 00 give 124.
uint32 le32(const std::string& s, size_t at)
{
    return uint32(uint8(s[at])) | uint32(uint8(s[at + 1])) << 8 | uint32(uint8(s[at + 2])) << 16 |
           uint32(uint8(s[at + 3])) << 24;
}

uint16 le16(const std::string& s, size_t at)
{
    return uint16(uint8(s[at]) | uint8(s[at + 1]) << 8);
}

/// Runs each test in a fresh working folder with a window showing a known image.
class HALSDL2ToolsTest : public ::testing::Test
{
protected:
    HALSDL2ToolsTest() : hal(dma, lcd, tc) {}

    // The folder has to be entered before any screenshot is taken, because the tests look for the
    // files under the relative path "screenshots". The window must exist before the image is drawn
    // and shown.
    void SetUp() override
    {
        ensureOffscreenSDL();
        resetProcessState();
        char cwd[1024];
        ASSERT_NE(nullptr, getcwd(cwd, sizeof(cwd)));
        previousFolder = cwd;
        // The test's name is part of the path, so tests do not find each other's files; the rm
        // below clears what an earlier run left.
        folder = std::string(HMI_BINARY_DIR) + "/tests/simulator_tools_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        ASSERT_EQ(0, system(("rm -rf '" + folder + "' && mkdir -p '" + folder + "'").c_str()));
        ASSERT_EQ(0, chdir(folder.c_str()));
        // Writable arrays, since the argument list is made of non-const char pointers; the list
        // ends with a null as argv does.
        static char arg0[] = "app";
        static char* args[] = {arg0, 0};
        ASSERT_TRUE(hal.sdl_init(1, args));
        // Left half red, right half blue; one green pixel at (239, 319).
        uint16* fb = hal.getClientFrameBuffer();
        for (int i = 0; i < 240 * 320; i++)
        {
            // i % 240 is the column. In RGB565, 0xF800 has the five red bits set and 0x001F the
            // five blue ones, so columns 0 to 119 are red and 120 to 239 blue.
            fb[i] = (i % 240) < 120 ? 0xF800 : 0x001F;
        }
        // The last index is 76799 = 319 * 240 + 239, the bottom right corner. 0x07E0 sets the six
        // green bits.
        fb[240 * 320 - 1] = 0x07E0;
        hal.flushFrameBuffer();
        hal.show(fb);
        // Copied into a string, because the pointer from getenv may not stay valid once setenv
        // changes the variable.
        savedPath = getenv("PATH") ? getenv("PATH") : "";
    }

    void TearDown() override
    {
        // Environment and working folder belong to the whole process, so both are put back for the
        // tests that follow.
        setenv("PATH", savedPath.c_str(), 1);
        ASSERT_EQ(0, chdir(previousFolder.c_str()));
        resetProcessState();
    }

    /// Puts a stand-in for xclip on the PATH that runs the given shell commands.
    void fakeXclip(const std::string& body)
    {
        const std::string bin = folder + "/bin";
        mkdir(bin.c_str(), 0755);
        // The stream is a temporary and closes at the end of this statement, so the script is
        // completely written before it is made executable and run.
        std::ofstream(bin + "/xclip") << "#!/bin/sh\n" << body << "\n";
        chmod((bin + "/xclip").c_str(), 0755);
        setenv("PATH", (bin + ":" + savedPath).c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        setenv("DISPLAY", ":4242", 1);
    }

    // Returns what the copy printed. Failures are reported on standard output, so an empty string
    // stands for success.
    std::string copyToClipboard()
    {
        testing::internal::CaptureStdout();
        hal.copyScreenshotToClipboard();
        return testing::internal::GetCapturedStdout();
    }

    NoDMA dma;
    LCD16bpp lcd;
    SDL2TouchController tc;
    OpenHALSDL2 hal;
    std::string folder;
    std::string previousFolder;
    std::string savedPath;
};

TEST_F(HALSDL2ToolsTest, ScreenshotIntoASubFolderIsTheWindowAsBMP)
{
    char sub[] = "run1";
    char name[] = "a.bmp";
    hal.saveScreenshot(sub, name);
    ASSERT_TRUE(exists("screenshots/run1/a.bmp"));
    SDL_Surface* shot = SDL_LoadBMP("screenshots/run1/a.bmp");
    ASSERT_NE(nullptr, shot);
    EXPECT_EQ(240, shot->w);
    EXPECT_EQ(320, shot->h);
    // Converted to one known 32-bit format, so the check does not depend on the pixel format
    // SDL_LoadBMP picks for the file.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_ARGB8888, 0);
    // The pitch is in bytes and is divided by 4 to count pixels per row; the mask drops the alpha
    // byte.
    auto pixel = [&](int x, int y)
    { return static_cast<Uint32*>(rgb->pixels)[y * rgb->pitch / 4 + x] & 0xFFFFFF; };
    EXPECT_EQ(0xFF0000u, pixel(0, 0));
    // Column 120 is the first blue one, so an image shifted by a single column to the right would
    // fail here.
    EXPECT_EQ(0x0000FFu, pixel(120, 0));
    EXPECT_EQ(0x00FF00u, pixel(239, 319));
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(shot);

    // Saving again into existing folders works as well.
    char other[] = "b.bmp";
    hal.saveScreenshot(sub, other);
    EXPECT_TRUE(exists("screenshots/run1/b.bmp"));
}

TEST_F(HALSDL2ToolsTest, ZoomedWindowGivesTheSameScreenshotAsAnUnzoomedOne)
{
    char plain[] = "zoom1.bmp";
    // A null folder puts the file directly into "screenshots".
    hal.saveScreenshot(0, plain);
    hal.setZoom(3);
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(hal.sdlWindow(), &w, &h);
    EXPECT_EQ(720, w);
    EXPECT_EQ(960, h);
    char zoomed[] = "zoom3.bmp";
    hal.saveScreenshot(0, zoomed);
    const std::string one = readFile("screenshots/zoom1.bmp");
    // Two missing files would both read as empty and compare equal, so the first must have content
    // before the comparison means anything.
    EXPECT_FALSE(one.empty());
    EXPECT_TRUE(one == readFile("screenshots/zoom3.bmp")) << "the zoom-3 screenshot differs";
}

TEST_F(HALSDL2ToolsTest, ScreenshotThatCannotBeWrittenIsReportedWithPathAndReason)
{
    const struct
    {
        const char* setUp;
        const char* message;
    } cases[] = {
        {"touch screenshots", "Unable to save screenshot screenshots/a.bmp: Not a directory\n"},
        {"mkdir -p screenshots/a.bmp", "Unable to save screenshot screenshots/a.bmp: Is a directory\n"},
        {"mkdir screenshots && ln -s /dev/full screenshots/a.bmp",
         "Unable to save screenshot screenshots/a.bmp: No space left on device\n"},
    };
    for (const auto& c : cases)
    {
        // Each case prepares a different obstacle: a file where the folder belongs, a folder where
        // the file belongs, and a link to /dev/full, which opens normally but fails on writing.
        // The rm starts every case from nothing; it removes the link itself, not its target.
        ASSERT_EQ(0, system(("rm -rf screenshots && " + std::string(c.setUp)).c_str()));
        char name[] = "a.bmp";
        testing::internal::CaptureStdout();
        hal.saveScreenshot(0, name);
        EXPECT_EQ(c.message, testing::internal::GetCapturedStdout()) << c.setUp;
    }
}

/// Waits for the clock to enter a new second and returns the screenshot base name of it.
std::string nextSecondsBaseName()
{
    // Returning just after a second has begun leaves the caller nearly a whole second in which its
    // screenshots share one time stamp.
    const time_t start = time(0);
    while (time(0) == start)
    {
        SDL_Delay(5);
    }
    const time_t now = time(0);
    struct tm local;
    localtime_r(&now, &local);
    char text[64];
    strftime(text, sizeof(text), "screenshots/img_%Y%m%d_%H%M%S", &local);
    return text;
}

TEST_F(HALSDL2ToolsTest, ScreenshotsWithinOneSecondAreNumberedAndANewSecondStartsAgain)
{
    const std::string base = nextSecondsBaseName();
    hal.saveScreenshot();
    hal.saveScreenshot();
    hal.saveScreenshot();
    EXPECT_TRUE(exists(base + ".bmp")) << base;
    EXPECT_TRUE(exists(base + "_1.bmp"));
    EXPECT_TRUE(exists(base + "_2.bmp"));
    EXPECT_FALSE(exists(base + "_3.bmp"));

    // Waits for another second, where the name without a number is free again.
    const std::string next = nextSecondsBaseName();
    hal.saveScreenshot();
    EXPECT_TRUE(exists(next + ".bmp")) << next;
    EXPECT_FALSE(exists(next + "_1.bmp"));
}

TEST_F(HALSDL2ToolsTest, MainLoopSavesOneScreenshotPerFrameWhileQueued)
{
    hal.saveNextScreenshots(2);
    // 200 ms hold 11 whole intervals, more than the 2 queued screenshots, so the queue running out
    // ends the saving and not the end of the fake time.
    FakeClock clock(200);
    hal.setVsyncInterval(16.6667f);
    hal.setClock(&clock);
    hal.taskEntry();
    hal.setClock(0);
    EXPECT_EQ(0, hal.screenshotcount);
    // The shell's test exits with 0 when the folder holds exactly two files, and system passes
    // that status on.
    const int files = system("test $(ls screenshots | wc -l) -eq 2");
    EXPECT_EQ(0, files);
}

TEST_F(HALSDL2ToolsTest, ScreenshotOfASkinnedWindowHasTheSkinsSize)
{
    // The skin leaves an equal border around the 240 x 320 display: 30 + 240 + 30 = 300 wide and
    // 40 + 320 + 40 = 400 high.
    SDL_Surface* skin = SDL_CreateRGBSurfaceWithFormat(0, 300, 400, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(skin, 0, 0xFF808080);
    hal.portraitSkin.surface = skin;
    hal.portraitSkin.offsetX = 30;
    hal.portraitSkin.offsetY = 40;
    hal.updateCurrentSkin();
    hal.recreateWindow(true);
    char name[] = "skinned.bmp";
    hal.saveScreenshot(0, name);
    SDL_Surface* shot = SDL_LoadBMP("screenshots/skinned.bmp");
    ASSERT_NE(nullptr, shot);
    EXPECT_EQ(300, shot->w);
    EXPECT_EQ(400, shot->h);
    SDL_FreeSurface(shot);
    // The test owns the surface. It is detached from hal and the current skin is updated before
    // the surface is freed, so hal does not keep a pointer to released memory.
    hal.portraitSkin.surface = 0;
    hal.updateCurrentSkin();
    SDL_FreeSurface(skin);
}

TEST(ClipboardBitmapTest, RowsArePaddedToFourBytesBehindAVersion5Header)
{
    const struct
    {
        uint16 width;
        // Three bytes per pixel, rounded up to a multiple of 4: 30 pixels take 90 bytes and become
        // 92, 240 take 720 and need no padding, 1 takes 3 and becomes 4.
        uint32 rowSize;
    } cases[] = {{30, 92}, {240, 720}, {1, 4}, {3, 12}};
    for (const auto& c : cases)
    {
        const uint16 height = 2;
        EXPECT_EQ(c.rowSize, Clipboard::bitmapRowSize(c.width));
        std::vector<uint8> bgr(c.width * height * 3);
        for (size_t i = 0; i < bgr.size(); i++)
        {
            // Neighbouring bytes differ, so a row copied from the wrong offset shows up. The
            // values wrap after 255.
            bgr[i] = static_cast<uint8>(i + 1);
        }
        std::string dib(Clipboard::bitmapSize(c.width, height), '\0');
        Clipboard::fillBitmap(reinterpret_cast<uint8*>(&dib[0]), bgr.data(), c.width, height);
        EXPECT_EQ(124u + c.rowSize * height, dib.size());
        EXPECT_EQ(124u, le32(dib, 0));
        EXPECT_EQ(c.width, le32(dib, 4));
        // A negative height marks a bitmap stored top row first. height is promoted to int before
        // the minus, so 2 becomes -2, stored as 0xFFFFFFFE.
        EXPECT_EQ(static_cast<uint32>(-height), le32(dib, 8)) << "top-down";
        EXPECT_EQ(1, le16(dib, 12));
        EXPECT_EQ(24, le16(dib, 14));
        EXPECT_EQ(0u, le32(dib, 16));
        EXPECT_EQ(c.rowSize * height, le32(dib, 20));
        EXPECT_EQ(0x57696E20u, le32(dib, 56));
        EXPECT_EQ(2u, le32(dib, 108));
        for (uint16 y = 0; y < height; y++)
        {
            // Destination rows are rowSize apart while source rows are packed. For width 30, row 1
            // starts at byte 124 + 92 = 216 of the bitmap and at byte 90 of the source.
            const size_t row = 124 + y * c.rowSize;
            EXPECT_EQ(0, memcmp(&dib[row], &bgr[y * c.width * 3], c.width * 3u));
            for (uint32 pad = c.width * 3u; pad < c.rowSize; pad++)
            {
                EXPECT_EQ(0, dib[row + pad]);
            }
        }
    }
}

TEST(ClipboardToolTest, ChildGetsTheDataOnItsInputAndReportsItsExitStatus)
{
    const std::string out = std::string(HMI_BINARY_DIR) + "/tests/clipboard_child.out";
    const std::string script = "cat > '" + out + "'";
    // The argument list is null-terminated and points into script, which therefore has to live
    // until the call returns.
    char* const cat[] = {const_cast<char*>("sh"), const_cast<char*>("-c"), const_cast<char*>(script.c_str()),
                         0};
    // Writing this much blocks until the child reads, so the result also shows that the input is
    // fed while the child is running.
    const std::string data(300000, 'z'); // more than a pipe holds at once
    EXPECT_TRUE(
        Clipboard::runWithInput("/bin/sh", cat, reinterpret_cast<const uint8*>(data.data()), data.size()));
    EXPECT_EQ(data, readFile(out));
    remove(out.c_str());

    char* const fail[] = {const_cast<char*>("sh"), const_cast<char*>("-c"), const_cast<char*>("exit 3"), 0};
    EXPECT_FALSE(Clipboard::runWithInput("/bin/sh", fail, reinterpret_cast<const uint8*>("x"), 1));
    // A child that takes nothing and leaves must not kill us with a broken pipe.
    char* const quit[] = {const_cast<char*>("sh"), const_cast<char*>("-c"), const_cast<char*>("exit 0"), 0};
    const std::string big(1 << 20, 'q');
    // The result is left unchecked; what counts is that the process is still alive afterwards.
    // Writing to a pipe without a reader raises SIGPIPE, which ends a process by default.
    Clipboard::runWithInput("/bin/sh", quit, reinterpret_cast<const uint8*>(big.data()), big.size());
    char* const none[] = {const_cast<char*>("nothing"), 0};
    // A program that cannot be started counts as a failure, like a non-zero exit status.
    EXPECT_FALSE(Clipboard::runWithInput("/nonexistent/tool", none, reinterpret_cast<const uint8*>("x"), 1));
}

TEST_F(HALSDL2ToolsTest, ClipboardGetsTheDisplayAsA24BitBMP)
{
    const std::string out = folder + "/clipboard.bmp";
    fakeXclip("echo \"$@\" > '" + folder + "/args'; cat > '" + out + "'");
    EXPECT_EQ("", copyToClipboard());
    EXPECT_EQ("-selection clipboard -t image/bmp\n", readFile(folder + "/args"));
    const std::string bmp = readFile(out);
    // A 14-byte file header, the 124-byte bitmap header and 320 rows of 720 bytes make 230538
    // bytes. The pixels therefore start at byte 138.
    ASSERT_EQ(14u + 124u + 720u * 320u, bmp.size());
    EXPECT_EQ("BM", bmp.substr(0, 2));
    EXPECT_EQ(bmp.size(), le32(bmp, 2));
    EXPECT_EQ(14u + 124u, le32(bmp, 10));
    EXPECT_EQ(124u, le32(bmp, 14));
    // Blue, green, red per pixel, top row first.
    EXPECT_EQ(std::string("\x00\x00\xFF", 3), bmp.substr(138, 3));
    // The length is passed explicitly because the colours contain zero bytes, at which a plain C
    // string would end. Column 120 lies 360 bytes into the first row.
    EXPECT_EQ(std::string("\xFF\x00\x00", 3), bmp.substr(138 + 120 * 3, 3));
    // Row 319, column 239 is at byte 230535, the last three bytes of the file.
    EXPECT_EQ(std::string("\x00\xFF\x00", 3), bmp.substr(138 + 319 * 720 + 239 * 3, 3));

    // The BMP is what an image reader sees on the clipboard.
    SDL_Surface* read = SDL_LoadBMP(out.c_str());
    ASSERT_NE(nullptr, read) << SDL_GetError();
    EXPECT_EQ(240, read->w);
    EXPECT_EQ(320, read->h);
    SDL_FreeSurface(read);
}

TEST_F(HALSDL2ToolsTest, ClipboardFailuresAreReported)
{
    unsetenv("WAYLAND_DISPLAY");
    // TearDown puts back PATH but not DISPLAY, so this test keeps the old value and restores it at
    // its end.
    const std::string display = getenv("DISPLAY") ? getenv("DISPLAY") : "";
    unsetenv("DISPLAY");
    EXPECT_EQ("Unable to OpenClipboard\n", copyToClipboard()) << "no desktop";

    setenv("DISPLAY", ":4242", 1);
    // The folder does not exist, so the display variable promises a desktop while no tool can be
    // found.
    setenv("PATH", (folder + "/nothing-here").c_str(), 1);
    EXPECT_EQ("Unable to OpenClipboard\nInstall xclip (X11) or wl-copy (Wayland) to copy the display to the "
              "clipboard\n",
              copyToClipboard())
        << "a desktop without its clipboard tool";
    setenv("PATH", savedPath.c_str(), 1);

    // The script reads its whole input before it fails, so the exit status is what gets reported
    // and not a write that broke off.
    fakeXclip("cat > /dev/null; exit 1");
    EXPECT_EQ("Unable to SetClipboardData\n", copyToClipboard()) << "the tool refuses";

    if (!display.empty())
    {
        setenv("DISPLAY", display.c_str(), 1);
    }
    else
    {
        unsetenv("DISPLAY");
    }
}
} // namespace
} // namespace test
} // namespace hmi
