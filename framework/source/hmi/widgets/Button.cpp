/*
 * Draws a button as one of two faces picked by its pressed state. A valid bitmap wins over the
 * fill colours, and with neither set nothing is drawn. The setters only store values, so a caller
 * must invalidate to show a change.
 */
#include <hmi/hal/HAL.hpp>
#include <hmi/lcd/LCD.hpp>
#include <hmi/widgets/Button.hpp>

namespace hmi
{
Button::Button()
    : AbstractButton(), releasedBitmap(), pressedBitmap(), releasedColor(0), pressedColor(0), alpha(255),
      hasColors(false)
{
}

void Button::setBitmaps(const Bitmap& releasedFace, const Bitmap& pressedFace)
{
    releasedBitmap = releasedFace;
    pressedBitmap = pressedFace;
    // The released face alone sets the size, even when the pressed one differs.
    setWidthHeight(releasedBitmap);
}

void Button::setColors(colortype releasedFace, colortype pressedFace)
{
    releasedColor = releasedFace;
    pressedColor = pressedFace;
    hasColors = true;
}

void Button::draw(const Rect& invalidatedArea) const
{
    const Bitmap bitmap = getCurrentlyDisplayedBitmap();
    if (bitmap.getId() != BITMAP_INVALID)
    {
        Rect absolute;
        translateRectToAbsolute(absolute);
        // Clipped in bitmap coordinates: for a bitmap 40 wide, an area spanning x 30 to 60 leaves
        // 30 to 40.
        const Rect part = bitmap.getRect() & invalidatedArea;
        if (!part.isEmpty())
        {
            HAL::lcd().drawPartialBitmap(bitmap, absolute.x, absolute.y, part, alpha, true);
        }
    }
    else if (hasColors)
    {
        Rect dirty = invalidatedArea;
        translateRectToAbsolute(dirty);
        HAL::lcd().fillRect(dirty, showsPressedFace() ? pressedColor : releasedColor, alpha);
    }
}

Rect Button::getSolidRect() const
{
    if (alpha < 255)
    {
        // A translucent face covers nothing fully, so what lies behind must still be drawn.
        return Rect();
    }
    const Rect own(0, 0, getWidth(), getHeight());
    const Bitmap bitmap = getCurrentlyDisplayedBitmap();
    if (bitmap.getId() != BITMAP_INVALID)
    {
        return bitmap.getSolidRect() & own;
    }
    return hasColors ? own : Rect();
}

void Button::invalidateContent() const
{
    if (alpha > 0)
    {
        AbstractButton::invalidateContent();
    }
}

} // namespace hmi
