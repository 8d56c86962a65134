// Speed of texture mapping on the 240 x 320 display: a quad turned by 30 degrees and tilted in
// depth that covers the whole screen, for the common texture formats, both samplings and with
// and without a global alpha. The texture is 128 x 128, magnified about 2.5 times.

#include <benchmark/benchmark.h>

#include <cmath>
#include <hmi/TextureMapTypes.hpp>
#include <hmi/hal/HAL.hpp>
#include <hmi/hal/NoDMA.hpp>
#include <hmi/hal/TouchController.hpp>
#include <platform/driver/lcd/LCD16bpp.hpp>
#include <vector>

namespace
{
using namespace hmi;

// Times LCD16bpp::drawTextureMapQuad on a frame buffer in ordinary memory, with stub touch and
// interrupt hooks. Both benchmarks take driver, textures and buffer from the one Display that
// display() builds on first use, prepare quad and texture outside the timed loop, then repeat a
// single draw call. One varies format, sampling and alpha, the other just the last argument of
// that call.
const uint16 WIDTH = 240;
const uint16 HEIGHT = 320;
const int TS = 128;

class NoTouch : public TouchController
{
public:
    virtual void init() {}
    virtual bool sampleTouch(int32&, int32&) { return false; }
};

class MemoryHAL : public HAL
{
public:
    MemoryHAL(DMA_Interface& dmaInterface, LCD& display, TouchController& tc)
        : HAL(dmaInterface, display, tc, WIDTH, HEIGHT), buffer(WIDTH * HEIGHT, 0x1234)
    {
        initialize();
        setFrameBufferStartAddresses(buffer.data(), nullptr, nullptr);
    }
    virtual uint16* getTFTFrameBuffer() const { return const_cast<uint16*>(buffer.data()); }
    virtual void setTFTFrameBuffer(uint16*) {}
    virtual void configureInterrupts() {}
    virtual void enableInterrupts() {}
    virtual void disableInterrupts() {}
    virtual void enableLCDControllerInterrupt() {}

    std::vector<uint16> buffer;
};

struct Display
{
    Display() : hal(dma, lcd, touch), rgb565(TS * TS), argb(TS * TS)
    {
        dma.setAllowed(true);
        lcd.enableTextureMapperAll();
        for (int i = 0; i < TS * TS; i++)
        {
            rgb565[i] = static_cast<uint16_t>(i * 0x9E37u);
            // The shift drops all but the low byte of i * 7, so alpha runs through every value:
            // texel 36 gets 252, texel 37 gets 259 - 256 = 3.
            argb[i] = (static_cast<uint32_t>(i * 7) << 24) | (static_cast<uint32_t>(i) * 0x2F3B5u & 0xFFFFFF);
        }
    }
    // Declaration order matters: hal's constructor receives references to dma, lcd and touch, so
    // they must be constructed before it and destroyed after it.
    NoDMA dma;
    LCD16bpp lcd;
    NoTouch touch;
    MemoryHAL hal;
    std::vector<uint16_t> rgb565;
    std::vector<uint32_t> argb;
};

Display& display()
{
    static Display d;
    return d;
}

/// A square of 1.5 times the screen's diagonal about the screen's centre, turned by 30
/// degrees; its far side is twice as deep as its near side.
void fullScreenQuad(Point3D* q)
{
    const float cx = WIDTH / 2.0f;
    const float cy = HEIGHT / 2.0f;
    // Corners 290 from the centre put the edges 290 / sqrt(2) = 205 away, beyond the 200 from the
    // screen's centre to its corners, so the square covers the screen at any turn.
    const float r = 290.0f;
    const float us[4] = {0, TS, TS, 0};
    const float vs[4] = {0, 0, TS, TS};
    const float zs[4] = {100.0f, 100.0f, 200.0f, 200.0f};
    for (int i = 0; i < 4; i++)
    {
        // This is 30 + 90 * i - 135 degrees in radians: -105, -15, 75 and 165. Positions are
        // stored in sixteenths of a pixel, so corner 0 at x = 120 - 75.06 = 44.94 becomes 719.
        const float a = 0.5235988f + i * 1.5707963f - 2.3561945f;
        q[i] = Point3D{static_cast<int32>((cx + r * std::cos(a)) * 16.0f),
                       static_cast<int32>((cy + r * std::sin(a)) * 16.0f), zs[i], us[i], vs[i]};
    }
}

void BM_RotatedFullScreenQuad(benchmark::State& state)
{
    Display& d = display();
    const bool argb = state.range(0) != 0;
    const bool bilinear = state.range(1) != 0;
    const uint8_t alpha = static_cast<uint8_t>(state.range(2));
    const TextureSurface texture{argb ? reinterpret_cast<const uint16_t*>(d.argb.data()) : d.rgb565.data(),
                                 nullptr, TS, TS, TS};
    // The format bits must match the texture chosen above, because the cast to uint16_t* hides
    // that ARGB8888 texels are 32 bits wide.
    const uint16_t variant = static_cast<uint16_t>(
        ((argb ? Bitmap::ARGB8888 : Bitmap::RGB565) << RenderingVariant_FormatShift) |
        (argb ? RenderingVariant_Alpha : 0) | (bilinear ? RenderingVariant_Bilinear : 0));
    Point3D q[4];
    fullScreenQuad(q);
    const Rect screen(0, 0, WIDTH, HEIGHT);
    for (auto _ : state)
    {
        d.lcd.drawTextureMapQuad(DrawingSurface{nullptr, WIDTH}, q, texture, screen, screen, variant, alpha,
                                 12);
        benchmark::DoNotOptimize(d.hal.buffer.data());
    }
    state.SetItemsProcessed(state.iterations() * WIDTH * HEIGHT);
    state.SetLabel(std::string(argb ? "ARGB8888" : "RGB565") + (bilinear ? " bilinear" : " nearest") +
                   (alpha == 255 ? "" : " GA"));
}
BENCHMARK(BM_RotatedFullScreenQuad)->ArgsProduct({{0, 1}, {0, 1}, {255, 128}})->Unit(benchmark::kMicrosecond);

void BM_SubdivisionLength(benchmark::State& state)
{
    Display& d = display();
    const TextureSurface texture{d.rgb565.data(), nullptr, TS, TS, TS};
    Point3D q[4];
    fullScreenQuad(q);
    const Rect screen(0, 0, WIDTH, HEIGHT);
    for (auto _ : state)
    {
        // The argument under test replaces the 12 that the other benchmark passes.
        d.lcd.drawTextureMapQuad(DrawingSurface{nullptr, WIDTH}, q, texture, screen, screen, 1, 255,
                                 static_cast<uint16_t>(state.range(0)));
        benchmark::DoNotOptimize(d.hal.buffer.data());
    }
    state.SetItemsProcessed(state.iterations() * WIDTH * HEIGHT);
}
BENCHMARK(BM_SubdivisionLength)->Arg(1)->Arg(4)->Arg(12)->Arg(32)->Unit(benchmark::kMicrosecond);
} // namespace
