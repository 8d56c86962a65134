/*
 * Maps points and rectangles between display and frame buffer coordinates, in place. Unless the
 * display is rotated by 90 degrees, arguments stay unchanged. Rotated, display point (x, y) lands
 * at (y, width - 1 - x), width being that of the display or the enclosing rectangle.
 */
#include <hmi/hal/HAL.hpp>
#include <hmi/transforms/DisplayTransformation.hpp>

namespace hmi
{
namespace
{
bool rotated()
{
    return HAL::DISPLAY_ROTATION == rotate90;
}
} // namespace

void DisplayTransformation::transformDisplayToFrameBuffer(int16& x, int16& y)
{
    if (rotated())
    {
        // Saved because y is overwritten before x takes its old value.
        const int16 tmpY = y;
        y = static_cast<int16>(HAL::DISPLAY_WIDTH - x - 1);
        x = tmpY;
    }
}

void DisplayTransformation::transformDisplayToFrameBuffer(float& x, float& y)
{
    transformDisplayToFrameBuffer(x, y, Rect(0, 0, HAL::DISPLAY_WIDTH, HAL::DISPLAY_HEIGHT));
}

void DisplayTransformation::transformFrameBufferToDisplay(int16& x, int16& y)
{
    if (rotated())
    {
        const int16 tmpX = x;
        x = static_cast<int16>(HAL::DISPLAY_WIDTH - y - 1);
        y = tmpX;
    }
}

void DisplayTransformation::transformDisplayToFrameBuffer(int16& x, int16& y, const Rect& in)
{
    if (rotated())
    {
        const int16 tmpY = y;
        y = static_cast<int16>(in.width - x - 1);
        x = tmpY;
    }
}

void DisplayTransformation::transformDisplayToFrameBuffer(float& x, float& y, const Rect& in)
{
    if (rotated())
    {
        const float tmpY = y;
        // Coordinates are continuous here, so a tiny amount is subtracted instead of a whole
        // pixel.
        y = (static_cast<float>(in.width) - 0.0001f) - x;
        x = tmpY;
    }
}

void DisplayTransformation::transformDisplayToFrameBuffer(Rect& r)
{
    if (rotated())
    {
        const Rect old = r;
        r.x = old.y;
        // The right edge becomes the top: on a 480-wide display, x 10 and width 100 give y 370.
        r.y = static_cast<int16>(HAL::DISPLAY_WIDTH - old.width - old.x);
        r.width = old.height;
        r.height = old.width;
    }
}

void DisplayTransformation::transformFrameBufferToDisplay(Rect& r)
{
    if (rotated())
    {
        const Rect old = r;
        r.x = static_cast<int16>(HAL::DISPLAY_WIDTH - old.height - old.y);
        r.y = old.x;
        r.width = old.height;
        r.height = old.width;
    }
}

void DisplayTransformation::transformDisplayToFrameBuffer(Rect& r, const Rect& in)
{
    if (rotated())
    {
        // The top right pixel becomes the new top left: x 10, width 30 inside width 200 give y
        // 160.
        r.x = static_cast<int16>(r.x + r.width - 1);
        transformDisplayToFrameBuffer(r.x, r.y, in);
        const int16 w = r.width;
        r.width = r.height;
        r.height = w;
    }
}
} // namespace hmi
