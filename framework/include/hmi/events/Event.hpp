#ifndef HMI_EVENTS_EVENT_HPP
#define HMI_EVENTS_EVENT_HPP

namespace hmi
{
/// Base of the input events; they are passed by reference, never copied into queues.
class Event
{
public:
    enum EventType
    {
        EVENT_CLICK = 0,
        EVENT_DRAG = 1,
        EVENT_GESTURE = 2
    };

    Event() {}
    virtual ~Event() {}
    virtual EventType getEventType() const = 0;
};
} // namespace hmi

#endif
