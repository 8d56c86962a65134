// Speed of the vector renderer: raw rasterisation (cells per second, with a painter that only
// counts), and the boot screen's spinner drawn into a 240 x 320 RGB565 frame buffer: the arc over
// its minimal rectangle, as every frame redraws it, and the full ring, once with the boot screen's
// 3600-byte cell buffer (drawn in strips) and once with a buffer large enough for one pass.

#include <benchmark/benchmark.h>

#include "BenchDisplay.hpp"

#include <hmi/Color.hpp>
#include <hmi/canvas_widget_renderer/CanvasWidgetRenderer.hpp>
#include <hmi/canvas_widget_renderer/Rasterizer.hpp>
#include <hmi/hal/HAL.hpp>
#include <hmi/hal/NoDMA.hpp>
#include <hmi/hal/TouchController.hpp>
#include <hmi/widgets/canvas/Circle.hpp>
#include <hmi/widgets/canvas/PainterRGB565.hpp>
#include <platform/driver/lcd/LCD16bpp.hpp>

#include <vector>

namespace
{
using namespace hmi;

/// Counts the pixels it is given and writes nothing.
class CountingPainter : public AbstractPainter
{
public:
    virtual void paint(uint8_t*, int16, int16, int16, int16 count, uint8_t) const { pixels += count; }
    mutable long pixels = 0;
};

/// The boot screen's spinner.
void setUpSpinner(Circle& circle, int start, int end)
{
    circle.setPosition(0, 40, 240, 240);
    circle.setCenter(120, 120);
    circle.setRadius(100);
    circle.setLineWidth(10);
    circle.setArc(start, end);
    circle.setCapPrecision(10);
}

std::vector<uint64_t> cellMemory(unsigned bytes)
{
    return std::vector<uint64_t>(bytes / 8 + 1);
}

// The full ring's polygon (146 vertices) rasterised in one pass: outline, sort and sweep.
void BM_RasteriseFullRing(benchmark::State& state)
{
    bench::benchDisplay();
    std::vector<uint64_t> memory = cellMemory(1 << 16);
    CanvasWidgetRenderer::setupBuffer(reinterpret_cast<uint8_t*>(memory.data()), 1 << 16);
    std::vector<std::pair<int, int>> vertices;
    for (int pass = 0; pass < 2; pass++)
    {
        const int radius2 = pass == 0 ? 2 * 3200 + 320 : 2 * 3200 - 320; // Q5, doubled
        for (int a = 0; a <= 360; a += 5)
        {
            const int angle = pass == 0 ? a : 360 - a;
            const CWRUtil::Q5 q = CWRUtil::toQ5<int>(angle);
            vertices.push_back(std::make_pair(3840 + (CWRUtil::Q5(radius2) * CWRUtil::sine(q)).v / 2,
                                              3840 - (CWRUtil::Q5(radius2) * CWRUtil::cosine(q)).v / 2));
        }
    }
    CountingPainter painter;
    unsigned cells = 0;
    for (auto _ : state)
    {
        Rasterizer rasterizer;
        rasterizer.reset(0, 0);
        rasterizer.setMaxRender(240, 240);
        rasterizer.moveTo(vertices[0].first, vertices[0].second);
        for (size_t i = 1; i < vertices.size(); i++)
        {
            rasterizer.lineTo(vertices[i].first, vertices[i].second);
        }
        benchmark::DoNotOptimize(rasterizer.render(&painter, nullptr, 0, 0, 255));
    }
    cells = CanvasWidgetRenderer::getUsedBufferSize() / 8 - 1;
    state.counters["cells"] = cells;
    state.counters["cells/s"] =
        benchmark::Counter(static_cast<double>(cells) * state.iterations(), benchmark::Counter::kIsRate);
    CanvasWidgetRenderer::resetBuffer();
}
BENCHMARK(BM_RasteriseFullRing);

// One frame of the spinner: the 10-degree arc redrawn over its minimal rectangle.
void BM_DrawBootArc(benchmark::State& state)
{
    bench::benchDisplay();
    std::vector<uint64_t> memory = cellMemory(3600);
    CanvasWidgetRenderer::setupBuffer(reinterpret_cast<uint8_t*>(memory.data()), 3600);
    PainterRGB565 white(Color::getColorFromRGB(255, 255, 255));
    Circle circle;
    setUpSpinner(circle, 0, 10);
    circle.setPainter(white);
    const Rect area = circle.getMinimalRect();
    for (auto _ : state)
    {
        circle.draw(area);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * area.area());
    CanvasWidgetRenderer::resetBuffer();
}
BENCHMARK(BM_DrawBootArc);

// The full ring over its minimal rectangle, with the boot buffer (strips of 27 lines) and with a
// buffer that holds the whole outline.
void BM_DrawFullRing(benchmark::State& state)
{
    bench::benchDisplay();
    const unsigned bytes = static_cast<unsigned>(state.range(0));
    std::vector<uint64_t> memory = cellMemory(bytes);
    CanvasWidgetRenderer::setupBuffer(reinterpret_cast<uint8_t*>(memory.data()), bytes);
    PainterRGB565 white(Color::getColorFromRGB(255, 255, 255));
    Circle circle;
    setUpSpinner(circle, 0, 360);
    circle.setPainter(white);
    const Rect area = circle.getMinimalRect();
    for (auto _ : state)
    {
        circle.draw(area);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * area.area());
    CanvasWidgetRenderer::resetBuffer();
}
BENCHMARK(BM_DrawFullRing)->ArgName("cellBytes")->Arg(3600)->Arg(1 << 16);

// The spinner's per-tick bookkeeping: one arc update with its two invalidation rectangles.
void BM_UpdateArc(benchmark::State& state)
{
    Circle circle;
    setUpSpinner(circle, 0, 10);
    for (auto _ : state)
    {
        circle.updateArc(circle.getArcStart() + 3, circle.getArcEnd() + 3);
    }
}
BENCHMARK(BM_UpdateArc);
} // namespace
