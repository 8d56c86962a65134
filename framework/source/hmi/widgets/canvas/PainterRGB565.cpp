#include <hmi/widgets/canvas/PainterRGB565.hpp>
#include <hmi/lcd/PaintRGB565.hpp>
#include <hmi/lcd/Pixel.hpp>

namespace hmi
{
PainterRGB565::PainterRGB565(colortype color)
    : AbstractPainterRGB565(), AbstractPainterColor(color), color565(paint::rgb565::getNativeColor(color)),
      colorLanes(pixel::shiftedLanesOf(color565))
{
}

HAL::RenderingMethod PainterRGB565::getRenderingMethod() const
{
    return HAL::getInstance()->getDMAType() == DMA_TYPE_GPU2D ? HAL::HARDWARE : HAL::SOFTWARE;
}

void PainterRGB565::tearDown() const
{
    ::hmi::paint::tearDown();
}

namespace
{
// The colour, widened once per call, blended onto pixels: in 64-bit lanes where those are cheap,
// in 32-bit words on cores without SIMD (also without fast 64-bit arithmetic). Both equal the
// division-free blend of the line painters.
class ColorBlend
{
public:
#if HMI_PIXEL_VECTORS
    ColorBlend(uint16_t /*color*/, uint64_t lanes) : colorLanes(lanes) {}
    __attribute__((always_inline)) uint16_t onto(uint16_t d, uint8_t alpha) const
    {
        return pixel::blendLanes(colorLanes, pixel::shiftedLanesOf(d), alpha);
    }

private:
    const uint64_t colorLanes;
#else
    ColorBlend(uint16_t color, uint64_t /*lanes*/)
        : redBlue(pixel::shiftedRedBlueOf(color)), green(pixel::shiftedGreenOf(color))
    {
    }
    __attribute__((always_inline)) uint16_t onto(uint16_t d, uint8_t alpha) const
    {
        return pixel::blendShifted32(redBlue, green, d, alpha);
    }

private:
    const uint32_t redBlue;
    const uint32_t green;
#endif
};
} // namespace

// Most calls paint edge pixels of partial coverage, so the blend is done here with the colour
// widened once.
void PainterRGB565::paint(uint8_t* destination, int16 offset, int16 /*widgetX*/, int16 /*widgetY*/,
                          int16 count, uint8_t alpha) const
{
    uint16_t* const p = reinterpret_cast<uint16_t*>(destination) + offset;
    if (alpha == 255)
    {
        pixel::fill565(p, static_cast<uint32_t>(count), color565);
        return;
    }
    const ColorBlend blend(color565, colorLanes);
    for (int16 i = 0; i < count; i++)
    {
        p[i] = blend.onto(p[i], alpha);
    }
}

void PainterRGB565::paintAlphas(uint8_t* destination, int16 offset, int16 /*widgetX*/, int16 /*widgetY*/,
                                int16 count, const uint8_t* alphas) const
{
    uint16_t* const p = reinterpret_cast<uint16_t*>(destination) + offset;
    const ColorBlend blend(color565, colorLanes);
    for (int16 i = 0; i < count; i++)
    {
        const uint8_t alpha = alphas[i];
        if (alpha == 255)
        {
            p[i] = color565;
        }
        else if (alpha != 0)
        {
            p[i] = blend.onto(p[i], alpha);
        }
    }
}

void PainterRGB565::setColor(colortype color)
{
    painterColor = color;
    color565 = paint::rgb565::getNativeColor(color);
    colorLanes = pixel::shiftedLanesOf(color565);
}
} // namespace hmi
