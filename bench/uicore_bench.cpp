// Speed of the UI core's per-frame work: adding invalidated areas to the eight-entry cache
// (the spinner's two strips per frame, and a burst of scattered areas that forces merges), and
// drawing a layered screen with occlusion culling against plain painter's-order drawing, into
// a 240 x 320 RGB565 frame buffer through the 16-bit display driver.

#include <benchmark/benchmark.h>

#include "BenchDisplay.hpp"

#include <hmi/Application.hpp>
#include <hmi/Color.hpp>
#include <hmi/Screen.hpp>
#include <hmi/hal/HAL.hpp>
#include <hmi/hal/NoDMA.hpp>
#include <hmi/hal/TouchController.hpp>
#include <hmi/widgets/Box.hpp>
#include <platform/driver/lcd/LCD16bpp.hpp>

#include <cmath>
#include <random>
#include <vector>

namespace
{
using namespace hmi;

const uint16 WIDTH = 240;
const uint16 HEIGHT = 320;

class BenchApplication : public Application
{
public:
    BenchApplication() { instance = this; }
    static void show(Screen* s) { currentScreen = s; }
    uint16 cached() const { return cachedDirtyAreas.size(); }
};

struct Display
{
    bench::BenchDisplay& screen = bench::benchDisplay();
    BenchApplication app;
};

Display& display()
{
    static Display d;
    return d;
}

// The strips a 10-degree arc of radius 100 (width 10) leaves and enters when it turns by
// 3 degrees: two small squares around its ends, as the spinner invalidates them.
std::vector<Rect> spinnerStrips()
{
    std::vector<Rect> strips;
    for (int step = 0; step < 120; step++)
    {
        for (int end = 0; end < 2; end++)
        {
            const double a = (step * 3 + end * 10) * 3.14159265358979 / 180.0;
            const int cx = 120 + static_cast<int>(100 * std::sin(a));
            const int cy = 160 - static_cast<int>(100 * std::cos(a));
            strips.push_back(Rect(cx - 9, cy - 9, 18, 18));
        }
    }
    return strips;
}

void BM_InvalidateSpinnerFrame(benchmark::State& state)
{
    Display& d = display();
    const std::vector<Rect> strips = spinnerStrips();
    size_t next = 0;
    for (auto _ : state)
    {
        d.app.clearCachedAreas();
        d.app.invalidateArea(strips[next]);
        d.app.invalidateArea(strips[next + 1]);
        next = (next + 2) % strips.size();
        benchmark::DoNotOptimize(d.app.cached());
    }
}
BENCHMARK(BM_InvalidateSpinnerFrame);

// 32 scattered, overlapping areas in one frame: every scan, split and merge path runs.
void BM_InvalidateScatteredBurst(benchmark::State& state)
{
    Display& d = display();
    std::mt19937 rng(7);
    std::vector<Rect> areas;
    for (int i = 0; i < 32 * 64; i++)
    {
        areas.push_back(Rect(rng() % 240, rng() % 320, 1 + rng() % 60, 1 + rng() % 60));
    }
    size_t next = 0;
    for (auto _ : state)
    {
        d.app.clearCachedAreas();
        for (int i = 0; i < 32; i++)
        {
            d.app.invalidateArea(areas[next + i]);
        }
        next = (next + 32) % areas.size();
        benchmark::DoNotOptimize(d.app.cached());
    }
    state.SetItemsProcessed(state.iterations() * 32);
}
BENCHMARK(BM_InvalidateScatteredBurst);

// An opaque background, a grid of twelve opaque cards and four translucent overlays: with
// occlusion culling the background is painted only between the cards.
void BM_DrawLayeredScreen(benchmark::State& state)
{
    Display& d = display();
    Screen screen;
    screen.useOcclusionCulling(state.range(0) != 0);
    Box background;
    background.setPosition(0, 0, WIDTH, HEIGHT);
    background.setColor(Color::getColorFromRGB(0, 0, 0));
    screen.add(background);
    Box cards[12];
    for (int i = 0; i < 12; i++)
    {
        cards[i].setPosition(10 + (i % 3) * 75, 10 + (i / 3) * 75, 70, 70);
        cards[i].setColor(Color::getColorFromRGB(40 * i, 100, 200));
        screen.add(cards[i]);
    }
    Box overlays[4];
    for (int i = 0; i < 4; i++)
    {
        overlays[i].setPosition(30 + i * 40, 40 + i * 60, 60, 80);
        overlays[i].setColor(Color::getColorFromRGB(255, 255, 255));
        overlays[i].setAlpha(96);
        screen.add(overlays[i]);
    }
    BenchApplication::show(&screen);
    for (auto _ : state)
    {
        screen.draw();
        benchmark::DoNotOptimize(d.screen.hal.buffer0.data());
    }
    BenchApplication::show(nullptr);
    state.SetItemsProcessed(state.iterations() * WIDTH * HEIGHT);
}
BENCHMARK(BM_DrawLayeredScreen)->ArgName("occlusion")->Arg(0)->Arg(1);

} // namespace
