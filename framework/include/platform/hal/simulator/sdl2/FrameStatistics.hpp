#ifndef HMI_PLATFORM_HAL_SIMULATOR_SDL2_FRAMESTATISTICS_HPP
#define HMI_PLATFORM_HAL_SIMULATOR_SDL2_FRAMESTATISTICS_HPP

#include <string>

#include <hmi/hal/Types.hpp>

namespace hmi
{
/**
 * Figures of the simulator's frames: the frame rate, the last frame's tick-plus-draw time,
 * the pixels it redrew and the rectangles it drew (one per area flushed to the display). They
 * go to the window title (F6) and to a CSV file; nothing is ever drawn into the frame buffer.
 * The caller measures and reads the clock, so the figures can be checked with made-up times.
 */
class FrameStatistics
{
public:
    FrameStatistics();

    /** A frame step begins at nowUs (wall clock); the frame rate is counted from these. */
    void frameStarted(uint64 nowUs);
    /** The figures of the frame step just finished. */
    void frameMeasured(uint64 tickDrawNanoseconds, uint32 pixelsRedrawn, uint32 rectanglesDrawn);

    /**
     * Frames per second, from the frame starts of the last whole second; 0 before the first
     * second is complete.
     */
    double getFramesPerSecond() const { return framesPerSecond; }
    uint64 getLastFrameNanoseconds() const { return lastNanoseconds; }
    uint32 getLastPixels() const { return lastPixels; }
    uint32 getLastRectangles() const { return lastRectangles; }

    /** The text appended to the window title, e.g. " | 60.0 fps 0.412 ms 1836 px 2 rects". */
    std::string titleText() const;

    /** The header row of the CSV file, without a line break. */
    static const char* csvHeader();
    /** The CSV row of the last finished frame (numbered frame), without a line break. */
    std::string csvRow(uint32 frame) const;

private:
    uint64 lastNanoseconds; ///< tick-plus-draw time of the last finished frame
    uint32 lastPixels;      ///< pixels of the last finished frame
    uint32 lastRectangles;  ///< areas of the last finished frame
    uint64 windowStartUs;   ///< start of the second the frame rate is being counted over
    uint32 windowFrames;    ///< frames finished in that second so far
    bool windowStarted;
    double framesPerSecond;
};

} // namespace hmi

#endif // HMI_PLATFORM_HAL_SIMULATOR_SDL2_FRAMESTATISTICS_HPP
