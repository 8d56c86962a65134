/*
 * Holds one colour for derived classes to read; it does not derive from AbstractPainter, so it
 * paints nothing itself.
 */
#ifndef HMI_WIDGETS_CANVAS_ABSTRACTPAINTERCOLOR_HPP
#define HMI_WIDGETS_CANVAS_ABSTRACTPAINTERCOLOR_HPP

#include <hmi/hal/Types.hpp>

namespace hmi
{
/// The colour part of a single-colour painter.
class AbstractPainterColor
{
public:
    explicit AbstractPainterColor(colortype color = 0) : painterColor(color) {}
    virtual ~AbstractPainterColor() {}

    // Stores without invalidating anything; the constructor sets the field directly, so an
    // override does not see the initial colour.
    virtual void setColor(colortype color) { painterColor = color; }
    colortype getColor() const { return painterColor; }

protected:
    colortype painterColor;
};
} // namespace hmi

#endif
