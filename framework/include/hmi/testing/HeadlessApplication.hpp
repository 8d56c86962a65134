#ifndef HMI_TESTING_HEADLESSAPPLICATION_HPP
#define HMI_TESTING_HEADLESSAPPLICATION_HPP

// The test kit for an application's own tests (library hmi_testing): the application the test
// program links runs headless inside GoogleTest, on simulated time, through the simulator's
// own frame cycle, so it draws exactly what `--headless` runs and the window draw. A test
// starts at a screen, touches, drags and presses keys, advances frames, and compares the
// display, or a region of it with parts masked, with a golden image:
//
//     #include <hmi/testing/HeadlessApplication.hpp>
//
//     TEST(SettingsScreen, ShowsTheSavedValue)
//     {
//         hmi::testing::HeadlessApplication& app = hmi::testing::HeadlessApplication::start();
//         ASSERT_TRUE(app.showScreen("Settings"));
//         app.tap(120, 200);
//         app.key(hmi::KEY_RIGHT);
//         EXPECT_TRUE(app.matchesGolden(GOLDEN_DIR "/settings.png"));
//     }
//
// A golden image that is missing or differs fails the test and writes NAME.diff.png (the
// display dimmed, differing pixels red) and NAME.actual.png into the working folder; with the
// environment variable HMI_UPDATE_GOLDEN=1 it is written (folders included) instead, on purpose.
//
// The framework's objects are singletons, so a test program holds one application, started
// by the first call of start(); its model keeps its state from test to test within one
// process (ctest runs each test in a process of its own).

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <hmi/events/KeyCodes.hpp>
#include <hmi/hal/Types.hpp>

namespace hmi
{
namespace testing
{
/// A rectangle of display pixels.
struct Area
{
    int x;
    int y;
    int width;
    int height;
};

/// The whole display.
const Area WHOLE_DISPLAY = {0, 0, -1, -1};

/// A display image: 0xRRGGBB per pixel, rows top to bottom.
struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<uint32> pixels;

    uint32 at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

class HeadlessApplication
{
public:
    /**
     * The application of the test program, started on the first call and shown at its start
     * screen; the bitmap cache (and the number of dynamic bitmaps it holds) is what the
     * program's main() lends the framework. Later calls return it; their arguments are ignored.
     */
    static HeadlessApplication& start(uint16* bitmapCache = 0, uint32 bitmapCacheSize = 0,
                                      uint32 numberOfDynamicBitmaps = 0);

    /** Shows the screen of screens.txt named name (any case), two frames later, switched and settled. */
    ::testing::AssertionResult showScreen(const std::string& name);
    /** The name of the screen the application shows (or is about to show). */
    std::string screen() const;

    /** Runs frames of the simulator's frame cycle, each one vertical sync on simulated time. */
    void frames(uint32 count = 1);

    /** The finger touches (x, y), moves to (x, y) while down, or is lifted; one frame each. */
    void press(int x, int y);
    void moveTo(int x, int y);
    void release();
    /** A press and a release at (x, y). */
    void tap(int x, int y);
    /** A drag from (x0, y0) to (x1, y1) in steps frames, then the release: fast enough, a swipe. */
    void drag(int x0, int y0, int x1, int y1, int steps = 4);
    /** A key pressed (a character or an hmi::KEY_... code), then one frame. */
    void key(uint8 code);

    /** The image of the frame drawn last. */
    Picture display() const;

    /**
     * Compares the region of the display (the whole by default) with the golden PNG image;
     * pixels inside masks (display coordinates) are painted magenta in both first, so moving
     * parts do not count. See the top of this file for what a mismatch writes and for
     * HMI_UPDATE_GOLDEN.
     */
    ::testing::AssertionResult matchesGolden(const std::string& goldenPath,
                                             const Area& region = WHOLE_DISPLAY,
                                             const std::vector<Area>& masks = std::vector<Area>());

private:
    HeadlessApplication(uint16* bitmapCache, uint32 bitmapCacheSize, uint32 numberOfDynamicBitmaps);
    HeadlessApplication(const HeadlessApplication&);
    HeadlessApplication& operator=(const HeadlessApplication&);
};
} // namespace testing
} // namespace hmi

#endif // HMI_TESTING_HEADLESSAPPLICATION_HPP
