/*
 * Accepts a pixel format that matches the framebuffer of the main LCD or, if there is one, the
 * auxiliary LCD.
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
} // namespace hmi
