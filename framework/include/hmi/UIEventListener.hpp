#ifndef HMI_UIEVENTLISTENER_HPP
#define HMI_UIEVENTLISTENER_HPP

#include <hmi/events/ClickEvent.hpp>
#include <hmi/events/DragEvent.hpp>
#include <hmi/events/GestureEvent.hpp>
#include <hmi/hal/Types.hpp>

namespace hmi
{
/// Receiver of the HAL's ticks and input events. Every operation does nothing by default.
class UIEventListener
{
public:
    virtual void handleClickEvent(const ClickEvent&) {}
    virtual void handleDragEvent(const DragEvent&) {}
    virtual void handleGestureEvent(const GestureEvent&) {}
    virtual void handleKeyEvent(uint8) {}
    virtual void handleTickEvent() {}
    virtual void handlePendingScreenTransition() {}
    virtual ~UIEventListener() {}
};
} // namespace hmi

#endif
