#ifndef HMI_WIDGETS_ABSTRACTBUTTON_HPP
#define HMI_WIDGETS_ABSTRACTBUTTON_HPP

#include <hmi/Callback.hpp>
#include <hmi/widgets/Widget.hpp>

namespace hmi
{
/// The behaviour every button shares: a press shows the pressed face, a release after a
/// press is a click and runs the action, a cancel (the finger slid off, see Screen) drops the
/// press without a click. What a face looks like is the subclass's draw().
///
/// Only a change of the face shown invalidates the widget, so pressing twice or releasing
/// a button that was never pressed draws nothing.
class AbstractButton : public Widget
{
public:
    AbstractButton() : Widget(), action(0), pressed(false) { setTouchable(true); }
    virtual ~AbstractButton() {}

    virtual void handleClickEvent(const ClickEvent& event) override;

    /// The callback run after each click; it must outlive the button.
    void setAction(GenericCallback<const AbstractButton&>& callback) { action = &callback; }

    /// True between a press and its release or cancel.
    bool getPressedState() const { return pressed; }

    /// Whether draw() shows the pressed face: while pressed, for a plain button.
    virtual bool showsPressedFace() const { return pressed; }

protected:
    /// A press was released on the button, before the action runs.
    virtual void clickCompleted() {}

    GenericCallback<const AbstractButton&>* action;
    bool pressed;
};

} // namespace hmi

#endif
