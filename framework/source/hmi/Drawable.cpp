/*
 * Positions an element relative to its parent and carries rectangles between that local space and
 * the display. Requests for redraw climb the parent chain, shifted and clipped at each level,
 * until the root container of the current screen hands them to the application. Drawing goes
 * through a linked chain that setupDrawChain builds, and the absolute position and visible area
 * are cached between uses. Geometry setters only store values, so a caller that wants the change
 * shown must invalidate before and after it, as moveRelative does.
 */
#include <hmi/Application.hpp>
#include <hmi/Bitmap.hpp>
#include <hmi/Drawable.hpp>
#include <hmi/Screen.hpp>
#include <hmi/hal/HAL.hpp>

namespace hmi
{
Drawable::Drawable()
    : rect(), cachedVisibleRect(), parent(0), nextSibling(0), nextDrawChainElement(0), cachedAbsX(0),
      cachedAbsY(0), touchable(false), visible(true)
{
}

Drawable::~Drawable() {}

// Takes the area in this drawable's own coordinates and changes it in place. With rect (10, 20,
// 100, 50), an area (90, 0, 30, 10) becomes (100, 20, 30, 10) and is clipped to (100, 20, 10, 10),
// now in the parent's coordinates.
void Drawable::invalidateRect(Rect& invalidatedArea) const
{
    invalidatedArea.x += rect.x;
    invalidatedArea.y += rect.y;
    invalidatedArea &= rect;
    if (invalidatedArea.isEmpty())
    {
        return;
    }
    if (parent)
    {
        parent->invalidateRect(invalidatedArea);
        return;
    }
    // Only the root of the shown tree reaches the application; a detached subtree (or the
    // tree of a screen that is not current) has nothing on the display to redraw.
    Screen* screen = Application::getCurrentScreen();
    Application* app = Application::getInstance();
    if (screen && app && this == &screen->getRootContainer())
    {
        app->invalidateArea(invalidatedArea);
    }
}

void Drawable::invalidate() const
{
    Rect area(0, 0, rect.width, rect.height);
    invalidateRect(area);
}

void Drawable::invalidateContent() const
{
    if (visible)
    {
        invalidate();
    }
}

Drawable* Drawable::getFirstChild()
{
    return 0;
}

Rect Drawable::getSolidRectAbsolute()
{
    Rect solid = getSolidRect();
    translateRectToAbsolute(solid);
    return solid;
}

void Drawable::getVisibleRect(Rect& r) const
{
    r.x += rect.x;
    r.y += rect.y;
    r &= rect;
    if (!r.isEmpty() && parent)
    {
        parent->getVisibleRect(r);
    }
}

void Drawable::translateRectToAbsolute(Rect& r) const
{
    r.x += rect.x;
    r.y += rect.y;
    if (parent)
    {
        parent->translateRectToAbsolute(r);
    }
}

void Drawable::setX(int16 x)
{
    rect.x = x;
}

void Drawable::setY(int16 y)
{
    rect.y = y;
}

void Drawable::setWidth(int16 width)
{
    rect.width = width;
}

void Drawable::setHeight(int16 height)
{
    rect.height = height;
}

void Drawable::childGeometryChanged() {}

void Drawable::handleClickEvent(const ClickEvent&) {}

void Drawable::handleGestureEvent(const GestureEvent&) {}

void Drawable::handleDragEvent(const DragEvent&) {}

void Drawable::handleTickEvent() {}

void Drawable::moveRelative(int16 dx, int16 dy)
{
    if (dx == 0 && dy == 0)
    {
        return;
    }
    // The old place must be invalidated before the move and the new one after it, because
    // invalidation works from the current rect.
    invalidateContent();
    setXY(rect.x + dx, rect.y + dy);
    invalidateContent();
}

void Drawable::moveTo(int16 x, int16 y)
{
    moveRelative(x - rect.x, y - rect.y);
}

void Drawable::setupDrawChain(const Rect& /*invalidatedArea*/, Drawable** nextPreviousElement)
{
    // The element goes in front of the chain: after A and then B are added, the head is B and B
    // links to A.
    resetDrawChainCache();
    nextDrawChainElement = *nextPreviousElement;
    *nextPreviousElement = this;
}

void Drawable::setWidthHeight(const Bitmap& bitmap)
{
    setWidthHeight(bitmap.getWidth(), bitmap.getHeight());
}

void Drawable::expand(int margin)
{
    const int width = parent ? parent->getWidth() : HAL::DISPLAY_WIDTH;
    const int height = parent ? parent->getHeight() : HAL::DISPLAY_HEIGHT;
    setPosition(margin, margin, width - 2 * margin, height - 2 * margin);
}

Rect Drawable::getAbsoluteRect() const
{
    Rect r(0, 0, rect.width, rect.height);
    translateRectToAbsolute(r);
    return r;
}

void Drawable::computeCachedAbsolutePosition()
{
    const Rect abs = getAbsoluteRect();
    cachedAbsX = abs.x;
    cachedAbsY = abs.y;
}

int16 Drawable::getCachedAbsX()
{
    // The value -1 marks a stale cache. A position that really is -1 is simply computed again on
    // each call.
    if (cachedAbsX == -1)
    {
        computeCachedAbsolutePosition();
    }
    return cachedAbsX;
}

int16 Drawable::getCachedAbsY()
{
    if (cachedAbsY == -1)
    {
        computeCachedAbsolutePosition();
    }
    return cachedAbsY;
}

Rect Drawable::getCachedVisibleRect()
{
    if (cachedVisibleRect.x == -1)
    {
        Rect r(0, 0, rect.width, rect.height);
        getVisibleRect(r);
        cachedVisibleRect = r;
    }
    return cachedVisibleRect;
}

void Drawable::drawToDynamicBitmap(BitmapId id)
{
    HAL::getInstance()->drawDrawableInDynamicBitmap(*this, id);
}

} // namespace hmi
