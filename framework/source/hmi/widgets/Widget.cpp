#include <hmi/widgets/Widget.hpp>

namespace hmi
{
void Widget::getLastChild(int16 /*x*/, int16 /*y*/, Drawable** last)
{
    if (isVisible() && isTouchable())
    {
        *last = this;
    }
}

} // namespace hmi
