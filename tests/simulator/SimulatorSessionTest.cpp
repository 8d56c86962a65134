// The command line's session inside the window: F6 shows the frame statistics in the title,
// and script events fire at their frame however the wall clock runs.

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include <platform/hal/simulator/sdl2/SimulatorSession.hpp>

#include "SimulatorFixture.hpp"

namespace hmi
{
namespace test
{
namespace
{
/// Every sleep lasts 100 ms, six vertical-sync intervals.
class SlowClock : public FakeClock
{
public:
    virtual void delay(uint32) { now += 100; }
};

class SimulatorSessionTest : public ::testing::Test
{
protected:
    SimulatorSessionTest() : hal(dma, lcd, tc) {}

    void SetUp() override
    {
        ensureOffscreenSDL();
        resetProcessState();
        static char arg0[] = "/nonexistent/folder/app";
        static char* args[] = {arg0, 0};
        HALSDL2::setWindowTitle("MyApplication");
        ASSERT_TRUE(hal.sdl_init(1, args));
    }

    void TearDown() override
    {
        hal.setFrameHook(0);
        resetProcessState();
    }

    /// Runs the window loop for the given number of frames with a script that touches and
    /// types at frame 3, on a clock whose every sleep lasts six vertical-sync intervals.
    void runScriptInWindow(uint32 frames)
    {
        const std::string script = testing::TempDir() + "window_script.txt";
        FILE* file = fopen(script.c_str(), "w");
        ASSERT_TRUE(file);
        fputs("hmi-input 1\n3 down 10 20\n3 key 97\n", file);
        fclose(file);
        SlowClock clock;
        hal.setClock(&clock);
        SimulatorOptions options;
        options.inputFile = script;
        options.frames = frames;
        session.install(hal, options);
        hal.taskEntry();
        hal.setClock(0);
        remove(script.c_str());
        EXPECT_EQ(static_cast<int>(frames), hal.ticks);
    }

    NoDMA dma;
    LCD16bpp lcd;
    SDL2TouchController tc;
    OpenHALSDL2 hal;
    SimulatorSession session;
};

TEST_F(SimulatorSessionTest, F6ShowsTheFrameStatisticsInTheTitleUntilPressedAgain)
{
    session.install(hal, SimulatorOptions());
    hal.frameStep();
    EXPECT_STREQ("MyApplication", SDL_GetWindowTitle(hal.sdlWindow()));
    hal.handleEvent(keyRelease(SDLK_F6));
    const std::string shown = SDL_GetWindowTitle(hal.sdlWindow());
    EXPECT_EQ("MyApplication" + session.titleText(), shown);
    EXPECT_EQ(0u, shown.find("MyApplication | ")) << shown;
    EXPECT_NE(std::string::npos, shown.find(" fps ")) << shown;
    EXPECT_NE(std::string::npos, shown.find(" rects")) << shown;
    hal.handleEvent(keyRelease(SDLK_F6));
    EXPECT_STREQ("MyApplication", SDL_GetWindowTitle(hal.sdlWindow()));
}

TEST_F(SimulatorSessionTest, ScriptEventsInAWindowWaitForTheirFrameWhateverTheClockSays)
{
    runScriptInWindow(2);
    uint8 key = 0;
    EXPECT_FALSE(hal.getInput().takeKey(key));
    EXPECT_EQ(0, hal.getInput().getQueuedTouches());
}

TEST_F(SimulatorSessionTest, ScriptEventsInAWindowFireAtTheirFrame)
{
    runScriptInWindow(3);
    uint8 key = 0;
    EXPECT_TRUE(hal.getInput().takeKey(key));
    EXPECT_EQ(97, key);
    EXPECT_EQ(1, hal.getInput().getQueuedTouches());
    EXPECT_EQ(10, hal.getInput().getTouchX());
    EXPECT_EQ(20, hal.getInput().getTouchY());
}

} // namespace
} // namespace test
} // namespace hmi
