// Screen drawing with occlusion culling, and input delivery to the drawable under the finger.
//
// An area is drawn in two steps. setupDrawChain links every visible leaf that overlaps the
// area into a chain ordered from the topmost leaf to the bottom-most one. drawOccluded then
// takes the first chain element that shows inside the area and, before drawing it, hands the
// drawables beneath only the parts of the area outside its solid rectangle: at most four
// bands (top and bottom spanning the whole area, left and right only the solid's height).
// The result equals painter's-order drawing, except that no pixel under a solid drawable is
// painted by what lies beneath it. All rectangles in drawOccluded are absolute; each leaf is
// handed its part in its own coordinates through the cached absolute position.

#include <hmi/Screen.hpp>
#include <hmi/events/ClickEvent.hpp>
#include <hmi/events/DragEvent.hpp>
#include <hmi/events/GestureEvent.hpp>
#include <hmi/hal/HAL.hpp>
#include <hmi/transitions/Transition.hpp>

namespace hmi
{
Screen::Screen()
    : container(), focus(0), fingerAdjustmentX(0), fingerAdjustmentY(0), occlusionCullingEnabled(true)
{
    container.setPosition(0, 0, HAL::DISPLAY_WIDTH, HAL::DISPLAY_HEIGHT);
}

Screen::~Screen() {}

void Screen::draw()
{
    Rect all(0, 0, HAL::DISPLAY_WIDTH, HAL::DISPLAY_HEIGHT);
    draw(all);
}

void Screen::draw(Rect& invalidatedArea)
{
    Rect area = container.getRect() & invalidatedArea;
    if (occlusionCullingEnabled)
    {
        startOcclusionDraw(area);
        return;
    }
    const Rect root = container.getAbsoluteRect();
    area.x -= root.x;
    area.y -= root.y;
    container.draw(area);
}

void Screen::startOcclusionDraw(const Rect& area)
{
    const Rect root = container.getAbsoluteRect();
    Rect local = area;
    local.x -= root.x;
    local.y -= root.y;
    Drawable* head = 0;
    container.setupDrawChain(local, &head);
    if (head)
    {
        drawOccluded(area, head);
    }
}

void Screen::drawOccluded(const Rect& area, Drawable* d)
{
    if (area.isEmpty())
    {
        return;
    }
    Drawable* cur = d;
    while (cur && !cur->getCachedVisibleRect().intersect(area))
    {
        cur = cur->nextDrawChainElement;
    }
    if (!cur)
    {
        return;
    }

    Drawable* below = cur->nextDrawChainElement;
    if (below)
    {
        Rect solid = cur->getSolidRect();
        solid.x += cur->getCachedAbsX();
        solid.y += cur->getCachedAbsY();
        solid = (solid & area) & cur->getCachedVisibleRect();
        if (solid != area)
        {
            if (solid.isEmpty())
            {
                drawOccluded(area, below);
            }
            else
            {
                if (area.y < solid.y)
                {
                    drawOccluded(Rect(area.x, area.y, area.width, solid.y - area.y), below);
                }
                if (area.x < solid.x)
                {
                    drawOccluded(Rect(area.x, solid.y, solid.x - area.x, solid.height), below);
                }
                if (solid.right() < area.right())
                {
                    drawOccluded(Rect(solid.right(), solid.y, area.right() - solid.right(), solid.height),
                                 below);
                }
                if (solid.bottom() < area.bottom())
                {
                    drawOccluded(Rect(area.x, solid.bottom(), area.width, area.bottom() - solid.bottom()),
                                 below);
                }
            }
        }
    }

    Rect r = area & cur->getCachedVisibleRect();
    if (r.isEmpty())
    {
        return;
    }
    r.x -= cur->getCachedAbsX();
    r.y -= cur->getCachedAbsY();
    cur->draw(r);
}

void Screen::setupScreen() {}

void Screen::afterTransition() {}

void Screen::tearDownScreen() {}

void Screen::handleTickEvent() {}

void Screen::handleKeyEvent(uint8) {}

// Events reach the screen in absolute display coordinates. Each is handed on relative to the
// focused drawable, shifted by the finger adjustment that made the press hit it.
void Screen::handleClickEvent(const ClickEvent& event)
{
    const ClickEvent::ClickEventType type = event.getType();
    if (focus && type == ClickEvent::PRESSED)
    {
        return; // one press at a time
    }
    if (type == ClickEvent::PRESSED)
    {
        const Rect root = container.getAbsoluteRect();
        container.getLastChildNear(event.getX() - root.x, event.getY() - root.y, &focus, &fingerAdjustmentX,
                                   &fingerAdjustmentY);
    }
    if (!focus)
    {
        return;
    }
    const Rect f = focus->getAbsoluteRect();
    const ClickEvent relative(type, event.getX() + fingerAdjustmentX - f.x,
                              event.getY() + fingerAdjustmentY - f.y, 0);
    focus->handleClickEvent(relative);
    if (type != ClickEvent::PRESSED)
    {
        focus = 0;
        fingerAdjustmentX = 0;
        fingerAdjustmentY = 0;
    }
}

void Screen::handleDragEvent(const DragEvent& event)
{
    if (!focus)
    {
        return;
    }
    const Rect f = focus->getAbsoluteRect();
    const int16 oldX = event.getOldX() + fingerAdjustmentX;
    const int16 oldY = event.getOldY() + fingerAdjustmentY;
    const int16 newX = event.getNewX() + fingerAdjustmentX;
    const int16 newY = event.getNewY() + fingerAdjustmentY;
    if (f.intersect(oldX, oldY) && !f.intersect(newX, newY))
    {
        // The finger left the drawable: the press no longer counts as a click on it.
        focus->handleClickEvent(ClickEvent(ClickEvent::CANCEL, 0, 0, 0));
    }
    focus->handleDragEvent(DragEvent(event.getType(), oldX - f.x, oldY - f.y, newX - f.x, newY - f.y));
}

void Screen::handleGestureEvent(const GestureEvent& event)
{
    if (!focus)
    {
        return;
    }
    const Rect f = focus->getAbsoluteRect();
    focus->handleGestureEvent(GestureEvent(event.getType(), event.getVelocity(),
                                           event.getX() + fingerAdjustmentX - f.x,
                                           event.getY() + fingerAdjustmentY - f.y));
}

void Screen::bindTransition(Transition& trans)
{
    trans.setScreenContainer(container);
}

} // namespace hmi
