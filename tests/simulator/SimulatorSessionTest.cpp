// The command line's session inside the window: F6 shows the frame statistics in the title.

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
TEST(SimulatorSessionTest, F6ShowsTheFrameStatisticsInTheTitleUntilPressedAgain)
{
    ensureOffscreenSDL();
    resetProcessState();
    NoDMA dma;
    LCD16bpp lcd;
    SDL2TouchController tc;
    OpenHALSDL2 hal(dma, lcd, tc);
    static char arg0[] = "/nonexistent/folder/app";
    static char* args[] = {arg0, 0};
    HALSDL2::setWindowTitle("MyApplication");
    ASSERT_TRUE(hal.sdl_init(1, args));
    SimulatorSession session;
    session.install(hal, SimulatorOptions());

    hal.frameStep();
    EXPECT_STREQ("MyApplication", SDL_GetWindowTitle(hal.sdlWindow()));
    hal.handleEvent(keyRelease(SDLK_F6));
    const std::string shown = SDL_GetWindowTitle(hal.sdlWindow());
    EXPECT_EQ("MyApplication" + session.titleText(), shown);
    EXPECT_EQ(0u, shown.find("MyApplication | ")) << shown;
    EXPECT_NE(std::string::npos, shown.find(" fps ")) << shown;
    EXPECT_NE(std::string::npos, shown.find(" rects")) << shown;
    // The figures follow the frames.
    hal.frameStep();
    EXPECT_EQ("MyApplication" + session.titleText(), std::string(SDL_GetWindowTitle(hal.sdlWindow())));
    hal.handleEvent(keyRelease(SDLK_F6));
    EXPECT_STREQ("MyApplication", SDL_GetWindowTitle(hal.sdlWindow()));
    hal.setFrameHook(0);
    resetProcessState();
}
} // namespace
} // namespace test
} // namespace hmi
