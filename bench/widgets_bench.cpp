// Speed of the widgets' per-frame work on the 240 x 320 display: one frame of a turning,
// texture-mapped card (the turn, the two rectangles it invalidates, and their redraw over a
// background box with occlusion culling), with nearest and with bilinear sampling.

#include <benchmark/benchmark.h>

#include "BenchDisplay.hpp"

#include <hmi/Bitmap.hpp>
#include <hmi/Screen.hpp>
#include <hmi/widgets/Box.hpp>
#include <hmi/widgets/TextureMappedImage.hpp>

#include <vector>

namespace
{
using namespace hmi;

const int CARD = 96;

/// Collects what its children invalidate instead of handing it to an application.
class Stage : public Container
{
public:
    virtual void invalidateRect(Rect& area) const override { invalidated.push_back(area); }
    mutable std::vector<Rect> invalidated;
};

/// A 96 x 96 opaque RGB565 card with a pattern in every texel.
const Bitmap::BitmapData* cardTable()
{
    static std::vector<uint16_t> pixels;
    static Bitmap::BitmapData table[1];
    if (pixels.empty())
    {
        for (int i = 0; i < CARD * CARD; i++)
        {
            pixels.push_back(static_cast<uint16_t>(i * 0x9E37u));
        }
        table[0] = {reinterpret_cast<const uint8_t*>(pixels.data()),
                    0,
                    CARD,
                    CARD,
                    0,
                    0,
                    CARD,
                    0,
                    CARD,
                    Bitmap::RGB565};
    }
    return table;
}

void BM_TurningCardFrame(benchmark::State& state)
{
    bench::benchDisplay().lcd.enableTextureMapperAll();
    Bitmap::registerBitmapDatabase(cardTable(), 1);
    Screen screen;
    Stage stage;
    Box background;
    TextureMappedImage card;
    stage.setPosition(0, 0, 240, 320);
    background.setPosition(0, 0, 240, 320);
    card.setPosition(0, 40, 240, 240);
    card.setBitmap(Bitmap(0));
    card.setBitmapPosition(72, 72);
    card.setCameraDistance(300);
    card.setRenderingAlgorithm(state.range(0) ? TextureMappedImage::BILINEAR_INTERPOLATION
                                              : TextureMappedImage::NEAREST_NEIGHBOR);
    stage.add(background);
    stage.add(card);
    screen.add(stage);
    float angle = 0;
    int64_t pixels = 0;
    for (auto _ : state)
    {
        angle += 3;
        card.updateAngles(25, angle, angle / 2);
        for (Rect& r : stage.invalidated)
        {
            screen.draw(r);
            pixels += r.width * r.height;
        }
        stage.invalidated.clear();
        benchmark::DoNotOptimize(bench::benchDisplay().hal.buffer0.data());
    }
    state.SetItemsProcessed(pixels);
    state.SetLabel(state.range(0) ? "bilinear" : "nearest");
}
BENCHMARK(BM_TurningCardFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
} // namespace
