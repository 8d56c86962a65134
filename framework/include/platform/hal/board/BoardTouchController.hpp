#ifndef HMI_PLATFORM_HAL_BOARD_BOARDTOUCHCONTROLLER_HPP
#define HMI_PLATFORM_HAL_BOARD_BOARDTOUCHCONTROLLER_HPP

#include <hmi/hal/TouchController.hpp>

namespace hmi
{
/// The emulated board's touch panel: presses and releases are queued by what stands in for
/// the finger (an input script) and sampled one per tick, with the finger's last position,
/// as the simulator's mouse reaches its touch panel. A real board's controller reads its
/// panel chip here instead.
class BoardTouchController : public TouchController
{
public:
    void init() override {}
    bool sampleTouch(int32& x, int32& y) override;

    /// Moves the finger to (x, y) in display coordinates.
    void setPosition(int32 x, int32 y);
    /// Queues a press (down) or a release; a repeat of the last queued state is dropped.
    void push(bool down);

private:
    static const int MAX_QUEUED = 4;
    bool queued[MAX_QUEUED] = {};
    int numQueued = 0;
    bool lastDown = false;
    int32 touchX = 0;
    int32 touchY = 0;
};
} // namespace hmi

#endif
