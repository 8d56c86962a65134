// Container: an intrusive, singly linked child list plus hit testing.
//
// Children are kept bottom-first: `firstChild` is drawn first and the last child ends up on
// top. Hit testing walks the list in the same order and lets every touchable hit overwrite
// the answer, so the topmost one wins. The finger-size search (getLastChildNear) probes
// up to three rings of four points around the touch: axis directions on even rings and
// diagonals on odd ones, and keeps the candidate whose centre lies nearest the real touch
// point, the first one found winning a tie.

#include <hmi/containers/Container.hpp>
#include <hmi/hal/Assert.hpp>
#include <hmi/hal/HAL.hpp>

namespace hmi
{
namespace
{
// Squared distance from the absolute point (px, py) to the centre of `d`'s absolute rectangle.
uint32 squaredCentreDistance(const Drawable& d, int32 px, int32 py)
{
    const Rect a = d.getAbsoluteRect();
    // Squared in unsigned arithmetic: the square of a 16-bit-range difference fits, the signed
    // product need not.
    const uint32 dx = static_cast<uint32>(px - (a.x + a.width / 2));
    const uint32 dy = static_cast<uint32>(py - (a.y + a.height / 2));
    return dx * dx + dy * dy;
}

struct Direction
{
    int8 x;
    int8 y;
};

// Axis directions first (rings 0 and 2), then the diagonals (ring 1).
const Direction SAMPLE_DIRECTIONS[8] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
} // namespace

Container::Container() : Drawable(), firstChild(0) {}

Container::~Container() {}

void Container::draw(const Rect& invalidatedArea) const
{
    if (!isVisible())
    {
        return;
    }
    for (Drawable* child = firstChild; child; child = child->nextSibling)
    {
        if (!child->isVisible())
        {
            continue;
        }
        Rect r = invalidatedArea & child->getRect();
        if (!r.isEmpty())
        {
            r.x -= child->getX();
            r.y -= child->getY();
            child->draw(r);
        }
    }
}

Rect Container::getSolidRect() const
{
    return Rect(0, 0, 0, 0);
}

Drawable* Container::getFirstChild()
{
    return firstChild;
}

void Container::getLastChild(int16 x, int16 y, Drawable** last)
{
    if (isTouchable())
    {
        *last = this;
    }
    for (Drawable* child = firstChild; child; child = child->nextSibling)
    {
        if (child->isVisible() && child->getRect().intersect(x, y))
        {
            child->getLastChild(x - child->getX(), y - child->getY(), last);
        }
    }
}

void Container::setupDrawChain(const Rect& invalidatedArea, Drawable** nextPreviousElement)
{
    if (!isVisible())
    {
        return;
    }
    for (Drawable* child = firstChild; child; child = child->nextSibling)
    {
        if (child->isVisible() && child->getRect().intersect(invalidatedArea))
        {
            Rect overlap = invalidatedArea & child->getRect();
            overlap.x -= child->getX();
            overlap.y -= child->getY();
            child->setupDrawChain(overlap, nextPreviousElement);
        }
    }
}

void Container::add(Drawable& d)
{
    HMI_ASSERT(&d != this && "Cannot add Drawable to self");
    HMI_ASSERT(d.parent == 0 && "Cannot add Drawable multiple times");

    d.parent = this;
    d.nextSibling = 0;
    if (!firstChild)
    {
        firstChild = &d;
        return;
    }
    Drawable* head = firstChild;
    while (head->nextSibling)
    {
        HMI_ASSERT(head != &d && "Cannot add Drawable multiple times");
        head = head->nextSibling;
    }
    HMI_ASSERT(head != &d && "Cannot add Drawable multiple times");
    head->nextSibling = &d;
}

void Container::remove(Drawable& d)
{
    Drawable** link = &firstChild;
    while (*link && *link != &d)
    {
        link = &(*link)->nextSibling;
    }
    if (*link)
    {
        *link = d.nextSibling;
        d.parent = 0;
        d.nextSibling = 0;
    }
}

void Container::removeAll()
{
    while (firstChild)
    {
        Drawable* d = firstChild;
        firstChild = d->nextSibling;
        d->parent = 0;
        d->nextSibling = 0;
    }
}

void Container::unlink()
{
    firstChild = 0;
}

bool Container::contains(const Drawable& d)
{
    for (Drawable* child = firstChild; child; child = child->nextSibling)
    {
        if (child == &d)
        {
            return true;
        }
    }
    return false;
}

void Container::insert(Drawable* previous, Drawable& d)
{
    if (!firstChild)
    {
        add(d);
        return;
    }
    if (!previous)
    {
        d.nextSibling = firstChild;
        firstChild = &d;
        d.parent = this;
        return;
    }
    // Relative to a drawable that is not a child there is no place to link `d`: leave both
    // the list and `d` as they are, so `d` stays free to be added elsewhere.
    if (!contains(*previous))
    {
        return;
    }
    d.nextSibling = previous->nextSibling;
    previous->nextSibling = &d;
    d.parent = this;
}

void Container::getLastChildNear(int16 x, int16 y, Drawable** last, int16* fingerAdjustmentX,
                                 int16* fingerAdjustmentY)
{
    const int32 fingerSize = HAL::getInstance()->getFingerSize();
    *fingerAdjustmentX = 0;
    *fingerAdjustmentY = 0;
    *last = 0;
    getLastChild(x, y, last);
    if (fingerSize < 4)
    {
        return;
    }

    const Rect me = getAbsoluteRect();
    const int32 touchX = x + me.x;
    const int32 touchY = y + me.y;
    uint32 best = 0xFFFFFFFFu;
    if (*last)
    {
        best = squaredCentreDistance(**last, touchX, touchY);
    }
    Drawable* lastExamined = *last;

    const int32 steps = (fingerSize - 1 > 11) ? 3 : (fingerSize - 1) / 3;
    // Probes stay inside this container; in its own coordinates that is (0, 0, width, height).
    const Rect bounds(0, 0, getWidth(), getHeight());
    for (int32 step = 0; step < steps; step++)
    {
        const int32 distance = ((step + 1) * fingerSize) / steps;
        const Direction* directions = &SAMPLE_DIRECTIONS[(step % 2) * 4];
        for (int i = 0; i < 4; i++)
        {
            const int16 offsetX = static_cast<int16>(directions[i].x * distance);
            const int16 offsetY = static_cast<int16>(directions[i].y * distance);
            const int16 px = static_cast<int16>(x + offsetX);
            const int16 py = static_cast<int16>(y + offsetY);
            if (!bounds.intersect(px, py))
            {
                continue;
            }
            Drawable* candidate = 0;
            getLastChild(px, py, &candidate);
            if (candidate && candidate != lastExamined)
            {
                lastExamined = candidate;
                const uint32 dist = squaredCentreDistance(*candidate, touchX, touchY);
                if (dist < best)
                {
                    best = dist;
                    *last = candidate;
                    *fingerAdjustmentX = offsetX;
                    *fingerAdjustmentY = offsetY;
                }
            }
        }
    }
}

void Container::forEachChild(GenericCallback<Drawable&>* function)
{
    Drawable* child = firstChild;
    while (child)
    {
        // Read the link first: the callback may remove the child it is given.
        Drawable* next = child->nextSibling;
        function->execute(*child);
        child = next;
    }
}

Rect Container::getContainedArea() const
{
    Rect area;
    for (const Drawable* child = firstChild; child; child = child->nextSibling)
    {
        area.expandToFit(child->getRect());
    }
    return area;
}

void Container::moveChildrenRelative(int16 dx, int16 dy)
{
    Drawable* child = firstChild;
    while (child)
    {
        Drawable* next = child->nextSibling;
        child->moveRelative(dx, dy);
        child = next;
    }
}

} // namespace hmi
