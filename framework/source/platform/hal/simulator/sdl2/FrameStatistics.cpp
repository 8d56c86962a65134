/*
 * Averages the frame rate over windows of at least one second and formats it, with the latest
 * frame's cost, as a title suffix or a CSV row. Until the first window closes, the rate reads 0.0.
 */
#include <platform/hal/simulator/sdl2/FrameStatistics.hpp>

#include <cstdio>

namespace hmi
{
namespace
{
const uint64 MICROS_PER_SECOND = 1000000;
}

FrameStatistics::FrameStatistics()
    : lastNanoseconds(0), lastPixels(0), lastRectangles(0), windowStartUs(0), windowFrames(0),
      windowStarted(false), framesPerSecond(0.0)
{
}

void FrameStatistics::frameStarted(uint64 nowUs)
{
    // The rate counts frame starts: each start after the first closes one frame interval,
    // and the first start a whole second or more after the counting began yields the rate.
    if (!windowStarted || nowUs < windowStartUs)
    {
        // A time before the window's start also restarts the count, because the unsigned span
        // would wrap to a huge value; the last rate stays.
        windowStarted = true;
        windowStartUs = nowUs;
        windowFrames = 0;
        return;
    }
    windowFrames++;
    const uint64 span = nowUs - windowStartUs;
    if (span >= MICROS_PER_SECOND)
    {
        // Dividing by the real span corrects for overshoot: 30 intervals in 1,200,000 us give
        // 25.0, not 30.
        framesPerSecond = static_cast<double>(windowFrames) * MICROS_PER_SECOND / static_cast<double>(span);
        // The start that closes this window opens the next, so no interval is lost.
        windowStartUs = nowUs;
        windowFrames = 0;
    }
}

void FrameStatistics::frameMeasured(uint64 tickDrawNanoseconds, uint32 pixelsRedrawn, uint32 rectanglesDrawn)
{
    lastNanoseconds = tickDrawNanoseconds;
    lastPixels = pixelsRedrawn;
    lastRectangles = rectanglesDrawn;
}

std::string FrameStatistics::titleText() const
{
    char text[120];
    snprintf(text, sizeof(text), " | %.1f fps %.3f ms %u px %u rects", framesPerSecond,
             static_cast<double>(lastNanoseconds) / 1e6, static_cast<unsigned>(lastPixels),
             static_cast<unsigned>(lastRectangles));
    return text;
}

const char* FrameStatistics::csvHeader()
{
    // Column order must match the values written by csvRow; neither string ends in a newline.
    return "frame,fps,tick_draw_ms,pixels_redrawn,rectangles_drawn";
}

std::string FrameStatistics::csvRow(uint32 frame) const
{
    char text[120];
    snprintf(text, sizeof(text), "%u,%.1f,%.3f,%u,%u", static_cast<unsigned>(frame), framesPerSecond,
             static_cast<double>(lastNanoseconds) / 1e6, static_cast<unsigned>(lastPixels),
             static_cast<unsigned>(lastRectangles));
    return text;
}

} // namespace hmi
