#include <hmi/events/ClickEvent.hpp>
#include <hmi/widgets/AbstractButton.hpp>

namespace hmi
{
void AbstractButton::handleClickEvent(const ClickEvent& event)
{
    const bool faceBefore = showsPressedFace();
    const bool clicked = pressed && event.getType() == ClickEvent::RELEASED;
    pressed = event.getType() == ClickEvent::PRESSED;
    if (clicked)
    {
        clickCompleted();
    }
    if (showsPressedFace() != faceBefore)
    {
        invalidateContent();
    }
    // Last, since the action may leave the screen this button belongs to.
    if (clicked && action != 0 && action->isValid())
    {
        action->execute(*this);
    }
}

} // namespace hmi
