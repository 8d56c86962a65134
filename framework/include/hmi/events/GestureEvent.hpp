/*
 * Holds one swipe as a type, a velocity and a position, all given at construction with no setters
 * to change them; code that has only an Event tells it apart through getEventType().
 */
#ifndef HMI_EVENTS_GESTUREEVENT_HPP
#define HMI_EVENTS_GESTUREEVENT_HPP

#include <hmi/events/Event.hpp>
#include <hmi/hal/Types.hpp>

namespace hmi
{
/// A swipe, reported at release with its signed velocity and the position where it ended.
class GestureEvent : public Event
{
public:
    enum GestureEventType
    {
        SWIPE_HORIZONTAL = 0,
        SWIPE_VERTICAL = 1
    };

    GestureEvent(GestureEventType type, int16 velocity, int16 x, int16 y)
        : gestureEventType(type), gestureVelocity(velocity), gestureX(x), gestureY(y)
    {
    }
    virtual ~GestureEvent() {}

    // Read it together with getType(): only one velocity is stored, and the type alone tells which
    // axis it belongs to.
    int16 getVelocity() const { return gestureVelocity; }
    GestureEventType getType() const { return gestureEventType; }
    int16 getX() const { return gestureX; }
    int16 getY() const { return gestureY; }

    virtual EventType getEventType() const { return EVENT_GESTURE; }

private:
    GestureEventType gestureEventType;
    int16 gestureVelocity;
    int16 gestureX;
    int16 gestureY;
};
} // namespace hmi

#endif
