/*
 * Fills the invalidated area with one colour at the given alpha; below 255 it reports no solid
 * area, and at 0 it skips invalidation.
 */
#include <hmi/hal/HAL.hpp>
#include <hmi/lcd/LCD.hpp>
#include <hmi/widgets/Box.hpp>

namespace hmi
{
void Box::draw(const Rect& invalidatedArea) const
{
    Rect dirty = invalidatedArea;
    translateRectToAbsolute(dirty);
    HAL::lcd().fillRect(dirty, color, alpha);
}

Rect Box::getSolidRect() const
{
    if (alpha < 255)
    {
        return Rect();
    }
    return Rect(0, 0, getWidth(), getHeight());
}

void Box::invalidateContent() const
{
    if (alpha > 0)
    {
        Widget::invalidateContent();
    }
}

} // namespace hmi
