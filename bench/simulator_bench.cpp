// Speed of the simulator's frame presentation for the 240 x 320 RGB565 display: converting the
// frame buffer to the 24-bit image, turning it for a rotated display, and presenting a frame
// whose dirty area is the strip a turning arc leaves and enters (conversion and upload of that
// strip, the window composed and presented there) against one whose whole display changed. The
// window uses SDL's offscreen driver, so the figures are those of SDL's software renderer.

#include <SDL.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include <hmi/hal/NoDMA.hpp>
#include <platform/driver/lcd/LCD16bpp.hpp>
#include <platform/driver/touch/SDL2TouchController.hpp>
#include <platform/hal/simulator/sdl2/HALSDL2.hpp>

namespace
{
using namespace hmi;

/// One simulator HAL with an offscreen window for the whole program.
HALSDL2& simulator()
{
    static NoDMA dma;
    static LCD16bpp lcd;
    static SDL2TouchController tc;
    static HALSDL2* hal = 0;
    if (!hal)
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        hal = new HALSDL2(dma, lcd, tc, 240, 320);
        static char arg0[] = "bench";
        static char* args[] = {arg0, 0};
        if (!hal->sdl_init(1, args))
        {
            abort();
        }
        uint16* fb = hal->getTFTFrameBuffer();
        for (int i = 0; i < 240 * 320; i++)
        {
            fb[i] = static_cast<uint16>(i * 37);
        }
    }
    return *hal;
}

void BM_ScaleTo24bppRGB565(benchmark::State& state)
{
    HALSDL2& hal = simulator();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(HALSDL2::scaleTo24bpp(hal.getTFTFrameBuffer(), Bitmap::RGB565));
    }
    state.SetItemsProcessed(state.iterations() * 240 * 320);
}
BENCHMARK(BM_ScaleTo24bppRGB565);

void BM_DoRotate90(benchmark::State& state)
{
    HALSDL2& hal = simulator();
    uint8* image = HALSDL2::scaleTo24bpp(hal.getTFTFrameBuffer(), Bitmap::RGB565);
    HAL::DISPLAY_ROTATION = rotate90;
    HAL::DISPLAY_WIDTH = 320;
    HAL::DISPLAY_HEIGHT = 240;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(HALSDL2::doRotate(image));
    }
    HAL::DISPLAY_ROTATION = rotate0;
    HAL::DISPLAY_WIDTH = 240;
    HAL::DISPLAY_HEIGHT = 320;
    state.SetItemsProcessed(state.iterations() * 240 * 320);
}
BENCHMARK(BM_DoRotate90);

/// Presents a frame whose dirty area is the given rectangle, conversion included.
void BM_PresentFrame(benchmark::State& state)
{
    HALSDL2& hal = simulator();
    const Rect dirty(0, 0, static_cast<int16>(state.range(0)), static_cast<int16>(state.range(1)));
    for (auto _ : state)
    {
        hal.flushFrameBuffer(dirty);
        hal.setTFTFrameBuffer(hal.getTFTFrameBuffer());
        hal.presentFrame();
    }
}
BENCHMARK(BM_PresentFrame)->Args({24, 24})->Args({240, 320});
} // namespace
