// Renders a screen of the showcase headless, for instruction counts under callgrind and for
// the share of a core the screen takes at 60 frames a second:
//
//   showcase_frames SCREEN animation|full N
//
// SCREEN is one of texts, bitmaps, dynamic, texturemap, video, canvas (the showcase's order).
// The showcase is started as its program starts it (the bitmap cache for its dynamic bitmaps
// included) on the test HAL's memory frame buffers in double buffering; its application moves
// to the screen, and N frames follow through the HAL's frame cycle: animation frames (what the
// screen redraws by itself at every tick) or full redraws. The program prints the wall-clock
// time of a frame and what 60 of them a second take of one core. Start-up is the same for
// every N, so under callgrind one frame is the difference of two runs over the difference of
// their N (scripts/scenes.sh does that).

#include <gui/common/FrontendApplication.hpp>

#include <hmi/Application.hpp>
#include <hmi/hal/NoDMA.hpp>
#include <simulator/HmiInit.hpp>
#include <simulator/mainBase.hpp>
#include <support/TestHAL.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
const char* const SCREENS[] = {"texts", "bitmaps", "dynamic", "texturemap", "video", "canvas"};
const int NUMBER_OF_SCREENS = sizeof(SCREENS) / sizeof(SCREENS[0]);

// The showcase program's bitmap cache: two dynamic bitmaps of 160 x 120 RGB565 and the tables.
const hmi::uint32 BITMAP_CACHE_SIZE = 96 * 1024;
hmi::uint16 bitmapCache[BITMAP_CACHE_SIZE / sizeof(hmi::uint16)];

int usage()
{
    std::fprintf(stderr,
                 "usage: showcase_frames texts|bitmaps|dynamic|texturemap|video|canvas animation|full N\n");
    return 2;
}

void frame(hmi::test::TestHAL& hal, bool full)
{
    if (full)
    {
        hmi::Application::getInstance()->requestRedraw();
    }
    hal.vSync();
    hal.backPorchExited();
    hal.frontPorchEntered();
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        return usage();
    }
    int screen = -1;
    for (int i = 0; i < NUMBER_OF_SCREENS; i++)
    {
        if (std::strcmp(argv[1], SCREENS[i]) == 0)
        {
            screen = i;
        }
    }
    const bool full = std::strcmp(argv[2], "full") == 0;
    if (screen < 0 || (!full && std::strcmp(argv[2], "animation") != 0))
    {
        return usage();
    }
    char* end = nullptr;
    const long frames = std::strtol(argv[3], &end, 10);
    if (end == argv[3] || *end != '\0' || frames < 0)
    {
        return usage();
    }

    static hmi::NoDMA dma;
    static hmi::test::ScriptedTouchController touch;
    hmi::HAL& h = hmi::hmi_generic_init<hmi::test::TestHAL>(dma, setupLCD(), touch, 240, 320, bitmapCache,
                                                            BITMAP_CACHE_SIZE, 2);
    hmi::test::TestHAL& hal = static_cast<hmi::test::TestHAL&>(h);
    hal.useBuffers(true);
    frame(hal, true); // the start screen
    static_cast<FrontendApplication*>(hmi::Application::getInstance())
        ->gotoScreen(static_cast<hmi::uint16>(screen));
    // The switch, then both buffers drawn whole: the following frames are ordinary ones.
    for (int i = 0; i < 3; i++)
    {
        frame(hal, i < 2);
    }

    const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    for (long i = 0; i < frames; i++)
    {
        frame(hal, full);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double perFrame = frames > 0 ? seconds / static_cast<double>(frames) : 0.0;
    std::printf("%ld %s %s frames, %.1f us a frame, %.2f %% of a core at 60 frames a second\n", frames,
                argv[1], argv[2], perFrame * 1e6, perFrame * 60 * 100);
    return 0;
}
