#ifndef HMI_DEBUGPRINTER_HPP
#define HMI_DEBUGPRINTER_HPP

#include <hmi/hal/Types.hpp>

namespace hmi
{
// An optional overlay drawn on top of the screen in every area the application draws (a
// load meter, a frame counter). The application calls draw() after the screen has drawn
// `invalidatedArea` and before the area is flushed; the overlay paints only inside it.
class DebugPrinter
{
public:
    virtual ~DebugPrinter() {}
    virtual void draw(Rect& invalidatedArea) const = 0;
};

} // namespace hmi

#endif
