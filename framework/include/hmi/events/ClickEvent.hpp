#ifndef HMI_EVENTS_CLICKEVENT_HPP
#define HMI_EVENTS_CLICKEVENT_HPP

#include <hmi/events/Event.hpp>
#include <hmi/hal/Types.hpp>

namespace hmi
{
/// A press, release or cancel at a position in display coordinates; the drawable tree makes
/// the position relative to the receiver as it passes the event down.
class ClickEvent : public Event
{
public:
    enum ClickEventType
    {
        PRESSED = 0,
        RELEASED = 1,
        CANCEL = 2
    };

    ClickEvent(ClickEventType type, int16 x, int16 y, int16 force = 0)
        : clickEventType(type), clickX(x), clickY(y), clickForce(force)
    {
    }
    virtual ~ClickEvent() {}

    int16 getX() const { return clickX; }
    int16 getY() const { return clickY; }
    void setX(int16 x) { clickX = x; }
    void setY(int16 y) { clickY = y; }
    ClickEventType getType() const { return clickEventType; }
    void setType(ClickEventType type) { clickEventType = type; }
    int16 getForce() const { return clickForce; }

    virtual EventType getEventType() const { return EVENT_CLICK; }

private:
    ClickEventType clickEventType;
    int16 clickX;
    int16 clickY;
    int16 clickForce;
};
} // namespace hmi

#endif
