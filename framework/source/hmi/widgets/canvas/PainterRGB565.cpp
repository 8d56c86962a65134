#include <hmi/widgets/canvas/PainterRGB565.hpp>
#include <hmi/lcd/PaintRGB565.hpp>

namespace hmi
{
PainterRGB565::PainterRGB565(colortype color)
    : AbstractPainterRGB565(), AbstractPainterColor(color), color565(paint::rgb565::getNativeColor(color))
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

void PainterRGB565::paint(uint8_t* destination, int16 offset, int16 /*widgetX*/, int16 /*widgetY*/,
                          int16 count, uint8_t alpha) const
{
    ::hmi::paint::rgb565::lineFromColor(reinterpret_cast<uint16_t*>(destination) + offset, count,
                                        painterColor, alpha, color565);
}

void PainterRGB565::setColor(colortype color)
{
    painterColor = color;
    color565 = paint::rgb565::getNativeColor(color);
}
} // namespace hmi
