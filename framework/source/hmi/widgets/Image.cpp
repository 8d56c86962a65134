#include <hmi/hal/HAL.hpp>
#include <hmi/lcd/LCD.hpp>
#include <hmi/widgets/Image.hpp>

namespace hmi
{
void Image::setBitmap(const Bitmap& bmp)
{
    bitmap = bmp;
    setWidthHeight(bitmap);
}

void Image::draw(const Rect& invalidatedArea) const
{
    Rect absolute;
    translateRectToAbsolute(absolute);

    // The part is relative to the bitmap, so an area reaching past it is clipped here.
    Rect part = bitmap.getRect() & invalidatedArea;
    if (part.isEmpty())
    {
        return;
    }
    HAL::lcd().drawPartialBitmap(bitmap, absolute.x, absolute.y, part, alpha, true);
}

Rect Image::getSolidRect() const
{
    if (alpha < 255)
    {
        return Rect();
    }
    return bitmap.getSolidRect();
}

void Image::invalidateContent() const
{
    if (alpha > 0)
    {
        Widget::invalidateContent();
    }
}

} // namespace hmi
