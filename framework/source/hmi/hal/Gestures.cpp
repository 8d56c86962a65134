#include <hmi/events/DragEvent.hpp>
#include <hmi/events/GestureEvent.hpp>
#include <hmi/hal/Gestures.hpp>

namespace hmi
{
namespace
{
// In 32 bits: the magnitude of -32768 does not fit 16.
int32 magnitude(int16 v)
{
    return v < 0 ? -static_cast<int32>(v) : v;
}
} // namespace

void Gestures::registerClickEvent(ClickEvent::ClickEventType type, uint16 x, uint16 y)
{
    if (type == ClickEvent::PRESSED)
    {
        drag.downX = x;
        drag.downY = y;
        drag.tickCount = 0;
        drag.velocityX = 0;
        drag.velocityY = 0;
        drag.inProgress = false;
    }
    else
    {
        // The swipe reaches the listener before the release; a diagonal flick gives both,
        // horizontal first.
        const int16 minVelocity = MIN_VELOCITY_AT_RELEASE_BEFORE_SWIPE;
        if (drag.velocityX > minVelocity || drag.velocityX < -minVelocity)
        {
            listener->handleGestureEvent(GestureEvent(GestureEvent::SWIPE_HORIZONTAL, drag.velocityX,
                                                      static_cast<int16>(drag.downX),
                                                      static_cast<int16>(drag.downY)));
        }
        if (drag.velocityY > minVelocity || drag.velocityY < -minVelocity)
        {
            listener->handleGestureEvent(GestureEvent(GestureEvent::SWIPE_VERTICAL, drag.velocityY,
                                                      static_cast<int16>(drag.downX),
                                                      static_cast<int16>(drag.downY)));
        }
    }
    listener->handleClickEvent(ClickEvent(type, static_cast<int16>(x), static_cast<int16>(y), 0));
}

bool Gestures::registerDragEvent(uint16 oldX, uint16 oldY, uint16 newX, uint16 newY)
{
    // Measured from the press point or the end of the last reported drag, so that many small
    // movements below the threshold still add up to a drag.
    const DragEvent event(DragEvent::DRAGGED, static_cast<int16>(drag.downX), static_cast<int16>(drag.downY),
                          static_cast<int16>(newX), static_cast<int16>(newY));
    if (magnitude(event.getDeltaX()) > static_cast<int32>(dragThresholdValue) ||
        magnitude(event.getDeltaY()) > static_cast<int32>(dragThresholdValue))
    {
        listener->handleDragEvent(event);
        drag.tickCount = 0;
        drag.velocityX = static_cast<int16>(newX - oldX);
        drag.velocityY = static_cast<int16>(newY - oldY);
        drag.downX = newX;
        drag.downY = newY;
        drag.inProgress = true;
        return true;
    }
    return false;
}

void Gestures::tick()
{
    if (drag.inProgress)
    {
        drag.tickCount++;
        if (drag.tickCount > MAX_TICKS_BETWEEN_MOVES_FOR_SWIPE)
        {
            drag.velocityX = 0;
            drag.velocityY = 0;
            drag.inProgress = false;
        }
    }
}
} // namespace hmi
