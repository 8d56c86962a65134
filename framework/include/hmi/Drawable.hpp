#ifndef HMI_DRAWABLE_HPP
#define HMI_DRAWABLE_HPP

#include <hmi/hal/Types.hpp>

namespace hmi
{
class Bitmap;
class ClickEvent;
class DragEvent;
class GestureEvent;

// Base of everything visible. Drawables form a tree through plain pointers and own nothing:
// a container links its children through `nextSibling`, each child points back at `parent`.
// `rect` is relative to the parent. The draw-chain fields (`nextDrawChainElement` and the
// cached absolute position and visible rectangle) are scratch state of one occlusion-culling
// pass (see Screen::drawOccluded) and mean nothing outside it.
class Drawable
{
public:
    Drawable();
    virtual ~Drawable();

    // Draws `invalidatedArea`, given in this drawable's own coordinates.
    virtual void draw(const Rect& invalidatedArea) const = 0;

    // The part, in own coordinates, covered by fully opaque pixels (empty when none).
    virtual Rect getSolidRect() const = 0;

    // Requests a redraw of `invalidatedArea` (own coordinates; clipped and translated in place).
    virtual void invalidateRect(Rect& invalidatedArea) const;
    virtual void invalidate() const;
    // Like invalidate(), but only while visible: the drawable's content shows on screen.
    virtual void invalidateContent() const;

    virtual Drawable* getFirstChild();
    virtual Rect getSolidRectAbsolute();

    // Hit test at (x, y) in own coordinates; writes the topmost touchable hit into `*last`.
    virtual void getLastChild(int16 x, int16 y, Drawable** last) = 0;

    // `rect` in own coordinates becomes absolute and clipped by every ancestor.
    virtual void getVisibleRect(Rect& rect) const;
    virtual void translateRectToAbsolute(Rect& r) const;

    // Plain stores into `rect`: no invalidation.
    virtual void setX(int16 x);
    virtual void setY(int16 y);
    virtual void setWidth(int16 width);
    virtual void setHeight(int16 height);

    virtual void childGeometryChanged();

    virtual void handleClickEvent(const ClickEvent& event);
    virtual void handleGestureEvent(const GestureEvent& event);
    virtual void handleDragEvent(const DragEvent& event);
    virtual void handleTickEvent();

    // Moves and invalidates both the old and the new place.
    virtual void moveRelative(int16 dx, int16 dy);
    virtual void moveTo(int16 x, int16 y);

    // Pushes this leaf onto the front of the draw chain for `invalidatedArea`.
    virtual void setupDrawChain(const Rect& invalidatedArea, Drawable** nextPreviousElement);

    int16 getX() const { return rect.x; }
    int16 getY() const { return rect.y; }
    int16 getWidth() const { return rect.width; }
    int16 getHeight() const { return rect.height; }
    const Rect& getRect() const { return rect; }
    Drawable* getParent() const { return parent; }
    // Re-parents without touching any child list; used to detach a drawable for a moment
    // (drawing it into a dynamic bitmap). Tree edits go through Container.
    void setParent(Drawable* p) { parent = p; }
    Drawable* getNextSibling() const { return nextSibling; }
    Drawable* getNextDrawChainElement() const { return nextDrawChainElement; }
    bool isVisible() const { return visible; }
    bool isTouchable() const { return touchable; }
    // Only stores the flag; the caller invalidates when the change must show.
    void setVisible(bool v) { visible = v; }
    // Widgets that accept touch switch this on to take part in hit testing.
    void setTouchable(bool t) { touchable = t; }

    void setXY(int16 x, int16 y)
    {
        setX(x);
        setY(y);
    }
    void setWidthHeight(int16 width, int16 height)
    {
        setWidth(width);
        setHeight(height);
    }
    void setWidthHeight(const Bitmap& bitmap);
    void setPosition(int16 x, int16 y, int16 width, int16 height)
    {
        setXY(x, y);
        setWidthHeight(width, height);
    }

    // Insets this drawable by `margin` on every side of its parent (or of the display).
    void expand(int margin = 0);

    Rect getAbsoluteRect() const;

    // Draw-pass caches: computed at most once per pass after resetDrawChainCache().
    int16 getCachedAbsX();
    int16 getCachedAbsY();
    Rect getCachedVisibleRect();
    void resetDrawChainCache()
    {
        cachedVisibleRect.x = -1;
        cachedAbsX = -1;
        cachedAbsY = -1;
    }

    void drawToDynamicBitmap(BitmapId id);

protected:
    Rect rect;
    Rect cachedVisibleRect;
    Drawable* parent;
    Drawable* nextSibling;
    Drawable* nextDrawChainElement;
    int16 cachedAbsX;
    int16 cachedAbsY;
    bool touchable;
    bool visible;

private:
    void computeCachedAbsolutePosition();

    friend class Container;
    friend class Screen;
};

} // namespace hmi

#endif
