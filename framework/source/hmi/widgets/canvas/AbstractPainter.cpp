/*
 * Checks a bitmap format against the main and optional auxiliary displays, and provides a
 * pixel-by-pixel way to paint a run of varying alphas.
 */
#include <hmi/widgets/canvas/AbstractPainter.hpp>
#include <hmi/lcd/LCD.hpp>

namespace hmi
{
bool AbstractPainter::compatibleFramebuffer(Bitmap::BitmapFormat format)
{
    if (format == HAL::lcd().framebufferFormat())
    {
        return true;
    }
    const LCD* const auxiliary = HAL::getInstance()->getAuxiliaryLCD();
    return auxiliary != 0 && format == auxiliary->framebufferFormat();
}

void AbstractPainter::paintAlphas(uint8_t* destination, int16 offset, int16 widgetX, int16 widgetY,
                                  int16 count, const uint8_t* alphas) const
{
    for (int16 i = 0; i < count; i++)
    {
        if (alphas[i] != 0)
        {
            // Offset and x advance together: alphas 0, 128, 255 at offset 10 paint only 11 and 12.
            paint(destination, static_cast<int16>(offset + i), static_cast<int16>(widgetX + i), widgetY, 1,
                  alphas[i]);
        }
    }
}
} // namespace hmi
