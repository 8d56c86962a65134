// Speed of the 16-bit driver's hot paths on the 240 x 320 display: full-screen and small
// fills, opaque and blended, and the ARGB8888 blend that draws a logo-sized bitmap.

#include <benchmark/benchmark.h>

#include "BenchDisplay.hpp"

#include <hmi/hal/HAL.hpp>
#include <hmi/hal/NoDMA.hpp>
#include <hmi/hal/TouchController.hpp>
#include <platform/driver/lcd/LCD16bpp.hpp>
#include <vector>

namespace
{
using namespace hmi;

const uint16 WIDTH = 240;
const uint16 HEIGHT = 320;

void BM_FillRect(benchmark::State& state)
{
    const Rect rect(1, 0, static_cast<int16>(state.range(0)), static_cast<int16>(state.range(1)));
    const uint8_t alpha = static_cast<uint8_t>(state.range(2));
    LCD16bpp& lcd = bench::benchDisplay().lcd;
    for (auto _ : state)
    {
        lcd.fillRect(rect, 0xFF3080C0, alpha);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * rect.area());
}
// Full screen but for one column (so the fill starts off a word boundary), and a 10 x 10 box.
BENCHMARK(BM_FillRect)
    ->ArgNames({"w", "h", "alpha"})
    ->Args({WIDTH - 1, HEIGHT, 255})
    ->Args({WIDTH - 1, HEIGHT, 128})
    ->Args({10, 10, 255})
    ->Args({10, 10, 128});

void BM_BlitARGB8888(benchmark::State& state)
{
    // A 150 x 29 bitmap with a transparent border, partly transparent edges and an opaque body.
    const int16 w = 150;
    const int16 h = 29;
    std::vector<uint32_t> pixels(w * h);
    for (int i = 0; i < w * h; i++)
    {
        const uint32_t a = (i % 7 == 0) ? 0 : (i % 5 == 0) ? 0x80 : 0xFF;
        pixels[i] = (a << 24) | (0xF8FCF8u + static_cast<uint32_t>(i));
    }
    const uint8_t alpha = static_cast<uint8_t>(state.range(0));
    LCD16bpp& lcd = bench::benchDisplay().lcd;
    const Rect source(45, 146, w, h);
    for (auto _ : state)
    {
        lcd.blitCopyARGB8888(pixels.data(), source, Rect(0, 0, w, h), alpha);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * w * h);
}
BENCHMARK(BM_BlitARGB8888)->ArgName("alpha")->Arg(255)->Arg(128);
} // namespace
