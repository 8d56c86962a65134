#ifndef HMI_CONTAINERS_CONTAINER_HPP
#define HMI_CONTAINERS_CONTAINER_HPP

#include <hmi/Callback.hpp>
#include <hmi/Drawable.hpp>

namespace hmi
{
// A drawable that holds an ordered, singly linked list of children. Later children are drawn
// after (on top of) earlier ones. A container itself is never solid and never part of a draw
// chain: only its visible leaves are.
class Container : public Drawable
{
public:
    Container();
    virtual ~Container();

    // Plain painter's-order drawing of every visible child (used without occlusion culling).
    virtual void draw(const Rect& invalidatedArea) const override;
    virtual Rect getSolidRect() const override;
    virtual Drawable* getFirstChild() override;
    virtual void getLastChild(int16 x, int16 y, Drawable** last) override;
    virtual void setupDrawChain(const Rect& invalidatedArea, Drawable** nextPreviousElement) override;

    // Appends `d` as the topmost child. `d` must be free (no parent).
    virtual void add(Drawable& d);
    // Unlinks `d` when it is a direct child; anything else is ignored.
    virtual void remove(Drawable& d);
    virtual void removeAll();
    // Forgets the children without touching them: they keep `parent` and `nextSibling`.
    virtual void unlink();
    // True when `d` is a direct child (not searched recursively).
    virtual bool contains(const Drawable& d);
    // Links `d` after `previous` (first when `previous` is null); no duplicate checks.
    virtual void insert(Drawable* previous, Drawable& d);
    // Hit test that also samples around the point when the HAL's finger size is 4 or more.
    virtual void getLastChildNear(int16 x, int16 y, Drawable** last, int16* fingerAdjustmentX,
                                  int16* fingerAdjustmentY);
    virtual void forEachChild(GenericCallback<Drawable&>* function);
    // Bounding box of every child's rectangle, visible or not, in this container's coordinates.
    virtual Rect getContainedArea() const;
    virtual void moveChildrenRelative(int16 dx, int16 dy);

protected:
    Drawable* firstChild;
};

} // namespace hmi

#endif
