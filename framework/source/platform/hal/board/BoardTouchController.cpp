#include <platform/hal/board/BoardTouchController.hpp>

#include <hmi/hal/HAL.hpp>

namespace hmi
{
void BoardTouchController::setPosition(int32 x, int32 y)
{
    touchX = x;
    touchY = y;
}

void BoardTouchController::push(bool down)
{
    if (numQueued == 0 || (numQueued < MAX_QUEUED && queued[numQueued - 1] != down))
    {
        queued[numQueued++] = down;
    }
}

bool BoardTouchController::sampleTouch(int32& x, int32& y)
{
    x = touchX;
    y = touchY;
    if (HAL::DISPLAY_ROTATION == rotate90)
    {
        // The panel reports frame-buffer coordinates, the HAL turns them back.
        x = touchY;
        y = HAL::DISPLAY_WIDTH - 1 - touchX;
    }
    if (numQueued > 0)
    {
        lastDown = queued[0];
        for (int i = 1; i < numQueued; i++)
        {
            queued[i - 1] = queued[i];
        }
        numQueued--;
    }
    return lastDown;
}
} // namespace hmi
