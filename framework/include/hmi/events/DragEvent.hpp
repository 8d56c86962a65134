/*
 * Holds the start and end position of one finger movement and works out the distance from them on
 * request, so the deltas cannot disagree with the stored positions.
 */
#ifndef HMI_EVENTS_DRAGEVENT_HPP
#define HMI_EVENTS_DRAGEVENT_HPP

#include <hmi/events/Event.hpp>
#include <hmi/hal/Types.hpp>

namespace hmi
{
/// A movement of the finger from one position to another.
class DragEvent : public Event
{
public:
    enum DragEventType
    {
        DRAGGED = 0
    };

    DragEvent(DragEventType type, int16 oldX, int16 oldY, int16 newX, int16 newY)
        : dragEventType(type), dragOldX(oldX), dragOldY(oldY), dragNewX(newX), dragNewY(newY)
    {
    }
    virtual ~DragEvent() {}

    int16 getOldX() const { return dragOldX; }
    int16 getOldY() const { return dragOldY; }
    int16 getNewX() const { return dragNewX; }
    int16 getNewY() const { return dragNewY; }
    DragEventType getType() const { return dragEventType; }
    // New minus old, so a move from x 100 to x 90 gives -10; the subtraction runs in int and the
    // cast narrows the result back to 16 bits.
    int16 getDeltaX() const { return static_cast<int16>(dragNewX - dragOldX); }
    int16 getDeltaY() const { return static_cast<int16>(dragNewY - dragOldY); }

    virtual EventType getEventType() const { return EVENT_DRAG; }

private:
    DragEventType dragEventType;
    int16 dragOldX;
    int16 dragOldY;
    int16 dragNewX;
    int16 dragNewY;
};
} // namespace hmi

#endif
