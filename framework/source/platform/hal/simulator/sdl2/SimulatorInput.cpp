/*
 * Gathers touches and keys and hands them out one sample at a time. PushTouch queues changes
 * between down and up, sampleTouch takes one of them per call together with the latest position,
 * and takeKey empties a slot for a single key. Window positions are converted through the
 * placement, while script events already use display coordinates.
 */
#include <platform/hal/simulator/sdl2/SimulatorInput.hpp>

#include <platform/hal/simulator/sdl2/InputScript.hpp>

#include <platform/hal/simulator/sdl2/SimulatorLimits.hpp>

namespace hmi
{
namespace
{
// Gives placement something to point to from construction on, so positions can be converted before
// another placement is set.
const DisplayPlacement UNPLACED;
} // namespace

SimulatorInput::SimulatorInput()
    : drag(), touches(), numTouches(0), lastTouch(false), touchX(0), touchY(0), mouseX(0), mouseY(0),
      placement(&UNPLACED), keyPressed(0)
{
}

void SimulatorInput::pushTouch(bool down)
{
    // A state equal to the last queued one is not added. Down, down, up queues down and up, which
    // two samples then report in turn, so a quick tap is not lost.
    if (numTouches == 0 || (numTouches < MAX_QUEUED_TOUCHES && touches[numTouches - 1] != down))
    {
        touches[numTouches++] = down;
    }
}

bool SimulatorInput::popTouch()
{
    if (numTouches == 0)
    {
        // With nothing queued the last state holds, so a touch stays down between events.
        return lastTouch;
    }
    lastTouch = touches[0];
    for (int i = 1; i < numTouches; i++)
    {
        touches[i - 1] = touches[i];
    }
    numTouches--;
    return lastTouch;
}

void SimulatorInput::setTouchFromWindow(int32 wx, int32 wy)
{
    placement->windowToDisplay(wx, wy, touchX, touchY);
    // Kept to what a script can state, so a recording plays back the same touch.
    touchX = limits::clampCoordinate(touchX);
    touchY = limits::clampCoordinate(touchY);
}

void SimulatorInput::getMouseOnDisplay(int32& x, int32& y) const
{
    placement->windowToDisplay(mouseX, mouseY, x, y);
}

bool SimulatorInput::sampleTouch(int32& x, int32& y)
{
    x = touchX;
    y = touchY;
    return popTouch();
}

bool SimulatorInput::applyScriptEvent(const InputEvent& event)
{
    switch (event.type)
    {
    case InputEvent::TOUCH_DOWN:
    case InputEvent::TOUCH_MOVE:
        setTouchPosition(event.x, event.y);
        pushTouch(true);
        return true;
    case InputEvent::TOUCH_UP:
        setTouchPosition(event.x, event.y);
        pushTouch(false);
        return true;
    case InputEvent::KEY:
        pressKey(event.key);
        return true;
    // Screenshots and developer keys are not input to the display; false leaves them to the
    // caller.
    default:
        return false;
    }
}

bool SimulatorInput::takeKey(uint8& key)
{
    if (!keyPressed)
    {
        return false;
    }
    key = keyPressed;
    keyPressed = 0;
    return true;
}
} // namespace hmi
