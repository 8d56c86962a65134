#ifndef HMI_WIDGETS_BUTTONWITHLABEL_HPP
#define HMI_WIDGETS_BUTTONWITHLABEL_HPP

#include <hmi/TypedText.hpp>
#include <hmi/widgets/Button.hpp>

namespace hmi
{
/// A button with a text on its face: the face is drawn as a Button's, then the label over it,
/// in one colour while released and another while pressed, aligned across the face as its
/// typed text says and centred from top to bottom. The label draws no pixel outside the
/// widget and claims none as opaque.
class ButtonWithLabel : public Button
{
public:
    ButtonWithLabel();
    virtual ~ButtonWithLabel() {}

    virtual void draw(const Rect& invalidatedArea) const override;

    /// The label; the caller invalidates.
    void setLabelText(TypedText text) { label = text; }
    TypedText getLabelText() const { return label; }
    /// The label's colours while released and while pressed; the caller invalidates.
    void setLabelColor(colortype whenReleased, colortype whenPressed)
    {
        labelColor = whenReleased;
        labelColorPressed = whenPressed;
    }

protected:
    TypedText label;
    colortype labelColor;
    colortype labelColorPressed;
};

} // namespace hmi

#endif
