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

// Most calls paint one edge pixel of partial coverage, so the blend is done here with the colour
// widened once; it equals the division-free blend of the line painters.
void PainterRGB565::paint(uint8_t* destination, int16 offset, int16 /*widgetX*/, int16 /*widgetY*/,
                          int16 count, uint8_t alpha) const
{
    uint16_t* const p = reinterpret_cast<uint16_t*>(destination) + offset;
    if (alpha == 255)
    {
        pixel::fill565(p, static_cast<uint32_t>(count), color565);
        return;
    }
    for (int16 i = 0; i < count; i++)
    {
        p[i] = pixel::blendLanes(colorLanes, pixel::shiftedLanesOf(p[i]), alpha);
    }
}

void PainterRGB565::paintAlphas(uint8_t* destination, int16 offset, int16 /*widgetX*/, int16 /*widgetY*/,
                                int16 count, const uint8_t* alphas) const
{
    uint16_t* const p = reinterpret_cast<uint16_t*>(destination) + offset;
    for (int16 i = 0; i < count; i++)
    {
        const uint8_t alpha = alphas[i];
        if (alpha == 255)
        {
            p[i] = color565;
        }
        else if (alpha != 0)
        {
            p[i] = pixel::blendLanes(colorLanes, pixel::shiftedLanesOf(p[i]), alpha);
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
