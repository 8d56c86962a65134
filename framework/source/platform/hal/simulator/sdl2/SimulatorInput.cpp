#include <platform/hal/simulator/sdl2/SimulatorInput.hpp>

#include <hmi/hal/HAL.hpp>
#include <platform/hal/simulator/sdl2/SimulatorLimits.hpp>

namespace hmi
{
namespace
{
/// Integer division rounding towards minus infinity (the divisor is positive).
int32 floorDiv(int32 value, int32 divisor)
{
    const int32 q = value / divisor;
    return (value % divisor != 0 && value < 0) ? q - 1 : q;
}
} // namespace

SimulatorInput::SimulatorInput()
    : drag(), touches(), numTouches(0), lastTouch(false), touchX(0), touchY(0), mouseX(0), mouseY(0),
      originX(0), originY(0), zoom(1), keyPressed(0)
{
}

void SimulatorInput::pushTouch(bool down)
{
    if (numTouches == 0 || (numTouches < MAX_QUEUED_TOUCHES && touches[numTouches - 1] != down))
    {
        touches[numTouches++] = down;
    }
}

bool SimulatorInput::popTouch()
{
    if (numTouches == 0)
    {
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

void SimulatorInput::setDisplayPlacement(int x, int y, int z)
{
    originX = x;
    originY = y;
    zoom = z > 0 ? z : 1;
}

void SimulatorInput::windowToDisplay(int32 wx, int32 wy, int ox, int oy, int z, int32& dx, int32& dy)
{
    const int32 scale = z > 0 ? z : 1;
    dx = floorDiv(wx - ox, scale);
    dy = floorDiv(wy - oy, scale);
}

void SimulatorInput::setTouchFromWindow(int32 wx, int32 wy)
{
    windowToDisplay(wx, wy, originX, originY, zoom, touchX, touchY);
    // Kept to what a script can state, so a recording plays back the same touch.
    touchX = limits::clampCoordinate(touchX);
    touchY = limits::clampCoordinate(touchY);
}

void SimulatorInput::getMouseOnDisplay(int32& x, int32& y) const
{
    windowToDisplay(mouseX, mouseY, originX, originY, zoom, x, y);
}

bool SimulatorInput::sampleTouch(int32& x, int32& y)
{
    x = touchX;
    y = touchY;
    if (HAL::DISPLAY_ROTATION == rotate90)
    {
        // Display coordinates to frame-buffer coordinates, the inverse of the HAL's
        // transformFrameBufferToDisplay, so a touch lands on the pixel under the mouse.
        x = touchY;
        y = HAL::DISPLAY_WIDTH - 1 - touchX;
    }
    return popTouch();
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
