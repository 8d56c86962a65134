#ifndef HMI_HAL_GESTURES_HPP
#define HMI_HAL_GESTURES_HPP

#include <hmi/UIEventListener.hpp>
#include <hmi/events/ClickEvent.hpp>
#include <hmi/hal/Types.hpp>

namespace hmi
{
/// Turns the HAL's touch samples into click, drag and swipe events for the listener.
///
/// A drag is reported when the finger moved more than the threshold from the press point or
/// from the end of the last reported drag. The step of the last reported drag is kept as the
/// velocity; releasing while it is above MIN_VELOCITY_AT_RELEASE_BEFORE_SWIPE in magnitude,
/// and no more than MAX_TICKS_BETWEEN_MOVES_FOR_SWIPE frames after that drag, is a swipe.
class Gestures
{
    static const uint8 MAX_TICKS_BETWEEN_MOVES_FOR_SWIPE = 7;
    static const uint8 MIN_VELOCITY_AT_RELEASE_BEFORE_SWIPE = 3;

    struct DragState
    {
        DragState()
            : startX(0), startY(0), downX(0), downY(0), tickCount(0), velocityX(0), velocityY(0),
              inProgress(false)
        {
        }
        uint16 startX;
        uint16 startY;
        uint16 downX; ///< press point, later the end of the last reported drag
        uint16 downY;
        uint16 tickCount; ///< frames since the last reported drag
        int16 velocityX;  ///< pixels moved by the last reported drag step
        int16 velocityY;
        bool inProgress; ///< a drag is under way and still young enough to become a swipe
    };

public:
    Gestures() : drag(), listener(nullptr), dragThresholdValue(0) {}

    void registerEventListener(UIEventListener& l) { listener = &l; }
    void setDragThreshold(uint16 value) { dragThresholdValue = value; }

    void registerClickEvent(ClickEvent::ClickEventType type, uint16 x, uint16 y);
    bool registerDragEvent(uint16 oldX, uint16 oldY, uint16 newX, uint16 newY);
    void tick();

private:
    DragState drag;
    UIEventListener* listener;
    uint16 dragThresholdValue;
};
} // namespace hmi

#endif
