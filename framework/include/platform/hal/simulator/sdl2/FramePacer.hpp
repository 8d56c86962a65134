#ifndef HMI_PLATFORM_HAL_SIMULATOR_SDL2_FRAMEPACER_HPP
#define HMI_PLATFORM_HAL_SIMULATOR_SDL2_FRAMEPACER_HPP

#include <hmi/hal/Types.hpp>

namespace hmi
{
/**
 * The pace of the simulator's main loop: the wall clock's milliseconds become vertical syncs
 * at the configured interval, and single-stepping holds frames back until steps are allowed.
 *
 * The elapsed milliseconds add up in a float accumulator; once at least one interval has built
 * up, every whole interval is one vertical sync (so a late pass catches up in the sync
 * counter), followed by exactly one frame step. The fractional remainder stays, so an interval
 * of 16.6667 ms gives 60 frames a second from a millisecond clock. While single-stepping is
 * paused the elapsed intervals are dropped. No SDL in here: the HAL reads the clock.
 */
class FramePacer
{
public:
    /// Longest wait of a paused loop for the event that lets it go on.
    static const uint32 PAUSED_WAIT_MS = 250;

    FramePacer() : msBetweenTicks(30.0f), msPassed(0.0f), singleSteppingEnabled(false), singleSteppingSteps(0)
    {
    }

    /** Vertical-sync interval in milliseconds; the accumulator starts again from 0. */
    void setInterval(float ms)
    {
        msBetweenTicks = ms;
        msPassed = 0.0f;
    }
    float getInterval() const { return msBetweenTicks; }

    /// What the loop does after time has passed.
    enum Due
    {
        NOT_DUE, ///< less than an interval has passed: sleep (sleepTime)
        PAUSED,  ///< intervals passed while paused: they are dropped, nothing runs
        FRAME    ///< raise syncs vertical syncs, run one frame step, then frameDone()
    };
    /** Adds ms of wall clock; syncs receives the whole intervals that passed (taken off). */
    Due elapse(uint32 ms, uint32& syncs);
    /** After the frame step of FRAME: a step allowed while single-stepping is used up. */
    void frameDone();
    /**
     * How long the loop sleeps when no frame is due: until the next frame, rounded up to whole
     * milliseconds (one wake-up per frame) but at least 1 ms, or PAUSED_WAIT_MS while paused.
     */
    uint32 sleepTime() const;

    /** Frames only run when steps are allowed; turning it on or off allows none. */
    void setSingleStepping(bool enabled)
    {
        singleSteppingEnabled = enabled;
        singleSteppingSteps = 0;
    }
    bool isSingleStepping() const { return singleSteppingEnabled; }
    /** Allows n more frames while single-stepping; nothing otherwise. */
    void allowSteps(uint16 n)
    {
        if (singleSteppingEnabled)
        {
            singleSteppingSteps = static_cast<uint16>(singleSteppingSteps + n);
        }
    }
    uint16 getAllowedSteps() const { return singleSteppingSteps; }
    /** Single-stepping with no step allowed: time passes, frames do not. */
    bool isPaused() const { return singleSteppingEnabled && singleSteppingSteps == 0; }

private:
    float msBetweenTicks;       ///< vertical-sync interval in milliseconds
    float msPassed;             ///< milliseconds accumulated since the last vertical sync
    bool singleSteppingEnabled; ///< frames only run when steps are allowed
    uint16 singleSteppingSteps; ///< frames still allowed while single-stepping
};
} // namespace hmi

#endif // HMI_PLATFORM_HAL_SIMULATOR_SDL2_FRAMEPACER_HPP
