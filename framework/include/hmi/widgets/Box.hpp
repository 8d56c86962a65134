#ifndef HMI_WIDGETS_BOX_HPP
#define HMI_WIDGETS_BOX_HPP

#include <hmi/widgets/Widget.hpp>

namespace hmi
{
/// A rectangle filled with one colour at one opacity. Opaque only at alpha 255, so occlusion
/// culling skips what lies under an opaque box and still draws what shows through a
/// translucent one.
class Box : public Widget
{
public:
    Box() : Widget(), alpha(255), color(0) {}
    virtual ~Box() {}

    virtual void draw(const Rect& invalidatedArea) const override;
    /// The whole box at alpha 255, else empty.
    virtual Rect getSolidRect() const override;
    /// Nothing to redraw at alpha 0.
    virtual void invalidateContent() const override;

    /// Stores the colour; the caller invalidates when the change must show.
    void setColor(colortype c) { color = c; }
    colortype getColor() const { return color; }
    /// Stores the opacity (0 invisible, 255 opaque); the caller invalidates.
    void setAlpha(uint8_t newAlpha) { alpha = newAlpha; }
    uint8_t getAlpha() const { return alpha; }

protected:
    uint8_t alpha;
    colortype color;
};

} // namespace hmi

#endif
