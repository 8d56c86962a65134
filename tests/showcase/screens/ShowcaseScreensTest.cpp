// The showcase's screens through the test kit (hmi/testing/HeadlessApplication.hpp), as an
// application's own tests use it: each shipped screen against its golden image with its
// moving part masked, the counter of the texts screen, swipes and keys between screens, a
// region, and what a mismatch and HMI_UPDATE_GOLDEN write.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include <hmi/testing/HeadlessApplication.hpp>

namespace
{
using hmi::testing::Area;
using hmi::testing::HeadlessApplication;

// Room for the showcase's two dynamic bitmaps, as its main() lends it.
const hmi::uint32 BITMAP_CACHE_SIZE = 96 * 1024;
hmi::uint16 bitmapCache[BITMAP_CACHE_SIZE / sizeof(hmi::uint16)];

HeadlessApplication& showcase()
{
    return HeadlessApplication::start(bitmapCache, BITMAP_CACHE_SIZE, 2);
}

std::string golden(const std::string& name)
{
    return std::string(HMI_SOURCE_DIR) + "/tests/e2e/showcase/" + name + ".png";
}

struct ScreenCase
{
    const char* screen;
    std::vector<Area> moving; // painted magenta in the golden images
};

TEST(ShowcaseScreensTest, EveryShippedScreenIsItsGoldenImageWithItsMovingPartMasked)
{
    const ScreenCase cases[] = {
        {"Texts", {}},
        {"Bitmaps", {}},
        {"Dynamic", {{40, 80, 160, 120}}},
        {"TextureMap", {{0, 48, 240, 240}}},
        {"Video", {{40, 80, 160, 120}}},
        {"Canvas", {{82, 128, 76, 76}}},
    };
    HeadlessApplication& app = showcase();
    for (const ScreenCase& c : cases)
    {
        ASSERT_TRUE(app.showScreen(c.screen));
        EXPECT_EQ(c.screen, app.screen());
        std::string name = c.screen;
        for (char& ch : name)
        {
            ch = static_cast<char>(tolower(static_cast<unsigned char>(ch)));
        }
        EXPECT_TRUE(app.matchesGolden(golden(name), hmi::testing::WHOLE_DISPLAY, c.moving)) << c.screen;
    }
    EXPECT_FALSE(app.showScreen("Nowhere"));
}

TEST(ShowcaseScreensTest, ThePlusButtonCountsAndTheCountOutlivesTheScreen)
{
    HeadlessApplication& app = showcase();
    ASSERT_TRUE(app.showScreen("Texts"));
    for (int i = 0; i < 3; i++)
    {
        app.tap(120, 298);
    }
    EXPECT_TRUE(app.matchesGolden(golden("texts_pressed_3")));
    app.key(hmi::KEY_RIGHT);
    app.frames();
    EXPECT_EQ("Bitmaps", app.screen());
    app.key(hmi::KEY_LEFT);
    app.frames();
    EXPECT_TRUE(app.matchesGolden(golden("texts_pressed_3")));
}

TEST(ShowcaseScreensTest, ADragToTheLeftIsASwipeToTheNextScreen)
{
    HeadlessApplication& app = showcase();
    ASSERT_TRUE(app.showScreen("Texts"));
    app.drag(200, 160, 40, 160);
    app.frames(2);
    EXPECT_EQ("Bitmaps", app.screen());
    EXPECT_TRUE(app.matchesGolden(golden("bitmaps")));
}

// A region of the display against a golden of that size; a mask inside it covers a part.
TEST(ShowcaseScreensTest, ARegionIsComparedInItsOwnCoordinates)
{
    HeadlessApplication& app = showcase();
    ASSERT_TRUE(app.showScreen("Texts"));
    const Area titleBar = {0, 0, 240, 44};
    EXPECT_TRUE(app.matchesGolden(HMI_SOURCE_DIR "/tests/showcase/screens/texts_title_bar.png", titleBar));
    // The same region masked where the title stands still matches once the golden is masked too.
    EXPECT_TRUE(app.matchesGolden(HMI_SOURCE_DIR "/tests/showcase/screens/texts_title_bar.png", titleBar,
                                  {{60, 10, 120, 24}}));
}

// A mismatch fails with the first differing pixel and writes NAME.diff.png and
// NAME.actual.png into the working folder; HMI_UPDATE_GOLDEN=1 writes the golden instead.
TEST(ShowcaseScreensTest, AMismatchWritesTheDiffAndUpdatingWritesTheGolden)
{
    HeadlessApplication& app = showcase();
    ASSERT_TRUE(app.showScreen("Texts"));
    remove("bitmaps.diff.png");
    const ::testing::AssertionResult mismatch = app.matchesGolden(golden("bitmaps"));
    EXPECT_FALSE(mismatch);
    EXPECT_NE(std::string::npos, std::string(mismatch.message()).find("pixels differ; the first at ("))
        << mismatch.message();
    EXPECT_EQ(0, access("bitmaps.diff.png", R_OK));
    EXPECT_EQ(0, access("bitmaps.actual.png", R_OK));

    const std::string written = ::testing::TempDir() + "kit_goldens/new/texts.png";
    remove(written.c_str());
    EXPECT_FALSE(app.matchesGolden(written)) << "a missing golden fails";
    setenv("HMI_UPDATE_GOLDEN", "1", 1);
    EXPECT_TRUE(app.matchesGolden(written));
    unsetenv("HMI_UPDATE_GOLDEN");
    EXPECT_TRUE(app.matchesGolden(written));
    remove(written.c_str());
}
} // namespace
