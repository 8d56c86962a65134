#ifndef HMI_WIDGETS_WIDGET_HPP
#define HMI_WIDGETS_WIDGET_HPP

#include <hmi/Drawable.hpp>

namespace hmi
{
// Base of every leaf drawable. A leaf has no children, so its hit test only answers for
// itself: the parent has already checked that the point lies inside.
class Widget : public Drawable
{
public:
    Widget() : Drawable() {}
    virtual ~Widget() {}

    virtual void getLastChild(int16 x, int16 y, Drawable** last) override;
};

} // namespace hmi

#endif
