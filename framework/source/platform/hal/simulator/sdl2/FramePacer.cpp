#include <platform/hal/simulator/sdl2/FramePacer.hpp>

namespace hmi
{
FramePacer::Due FramePacer::elapse(uint32 ms, uint32& syncs)
{
    syncs = 0;
    msPassed += static_cast<float>(ms);
    if (msPassed < msBetweenTicks)
    {
        return NOT_DUE;
    }
    while (msPassed >= msBetweenTicks)
    {
        msPassed -= msBetweenTicks;
        syncs++;
    }
    if (isPaused())
    {
        syncs = 0;
        return PAUSED;
    }
    return FRAME;
}

void FramePacer::frameDone()
{
    if (singleSteppingEnabled && singleSteppingSteps != 0)
    {
        singleSteppingSteps--;
    }
}

uint32 FramePacer::sleepTime() const
{
    if (isPaused())
    {
        // Nothing happens until a key allows a step, and the elapsed intervals are dropped
        // anyway, so the loop waits for the next event (or a while at most).
        return PAUSED_WAIT_MS;
    }
    // The fraction stays in msPassed, so the rate is that of the interval.
    const float rest = msBetweenTicks - msPassed;
    uint32 ms = static_cast<uint32>(rest);
    if (static_cast<float>(ms) < rest)
    {
        ms++;
    }
    return ms > 0 ? ms : 1;
}
} // namespace hmi
