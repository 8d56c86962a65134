#ifndef HMI_WIDGETS_TOGGLEBUTTON_HPP
#define HMI_WIDGETS_TOGGLEBUTTON_HPP

#include <hmi/widgets/Button.hpp>

namespace hmi
{
/// A button that stays in after a click and comes out at the next one. The state is on
/// after an odd number of clicks; while on, the pressed face is shown at rest and a press
/// shows the released face. A click flips the state without changing the face that the
/// press already shows, so it invalidates nothing.
class ToggleButton : public Button
{
public:
    ToggleButton() : Button(), on(false) {}
    virtual ~ToggleButton() {}

    virtual bool showsPressedFace() const override { return pressed != on; }

    /// Sets the state without a click and without running the action; the caller invalidates.
    void forceState(bool state) { on = state; }
    bool getState() const { return on; }

protected:
    virtual void clickCompleted() override { on = !on; }

    bool on;
};

} // namespace hmi

#endif
