#ifndef HMI_PLATFORM_HAL_SIMULATOR_SDL2_SIMULATORFRAMEHOOK_HPP
#define HMI_PLATFORM_HAL_SIMULATOR_SDL2_SIMULATORFRAMEHOOK_HPP

#include <string>

#include <hmi/hal/Types.hpp>

namespace hmi
{
class HALSDL2;

/** Figures of one frame step of the simulator. */
struct SimulatorFrameStats
{
    uint32 frame;               ///< number of the frame step, 1 for the first
    uint64 tickDrawNanoseconds; ///< wall time of the buffer swap, the application's tick and the drawing
    uint32 pixelsRedrawn;       ///< pixels of all areas the framework flushed in this frame
    uint16 rectanglesDrawn;     ///< areas the framework flushed in this frame
};

/**
 * Lets a tool run alongside the simulator's frames: give input at a frame (before the
 * framework samples it in that frame's tick) and look at each finished frame.
 */
class SimulatorFrameHook
{
public:
    virtual ~SimulatorFrameHook() {}
    /** Called before frame step `frame` (1 for the first) swaps buffers and ticks. */
    virtual void beforeFrame(HALSDL2& hal, uint32 frame)
    {
        (void)hal;
        (void)frame;
    }
    /** Called after the frame step, once the swapped frame has been presented. */
    virtual void afterFrame(HALSDL2& hal, const SimulatorFrameStats& stats)
    {
        (void)hal;
        (void)stats;
    }
    /** Called when a developer key that acts on the application is used (5 for F5). */
    virtual void developerKeyUsed(HALSDL2& hal, int functionKey)
    {
        (void)hal;
        (void)functionKey;
    }
    /** Called when the main loop has ended, before taskEntry returns. */
    virtual void runEnded(HALSDL2& hal) { (void)hal; }
    /** Called when the HAL the hook is set on is destroyed: the hook must not reach it again. */
    virtual void halDestroyed(HALSDL2& hal) { (void)hal; }
    /** Frame statistics for the window title, shown while F6 has them on. */
    virtual std::string titleText() const { return std::string(); }
};
} // namespace hmi

#endif // HMI_PLATFORM_HAL_SIMULATOR_SDL2_SIMULATORFRAMEHOOK_HPP
