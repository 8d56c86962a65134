#ifndef HMI_PLATFORM_DRIVER_TOUCH_SDL2TOUCHCONTROLLER_HPP
#define HMI_PLATFORM_DRIVER_TOUCH_SDL2TOUCHCONTROLLER_HPP

#include <hmi/hal/TouchController.hpp>
#include <hmi/hal/Types.hpp>

namespace hmi
{
class SimulatorInput;

/**
 * The simulator's touch panel: the left mouse button, as the simulator HAL's input queues it.
 * The HAL exists only after its touch controller, so the input is handed over afterwards
 * (setInput); until then nothing is touched.
 */
class SDL2TouchController : public TouchController
{
public:
    SDL2TouchController() : input(0) {}
    explicit SDL2TouchController(SimulatorInput& in) : input(&in) {}

    virtual void init() override {}
    /** The next touch sample of the input, in display coordinates (see HALSDL2::touch). */
    virtual bool sampleTouch(int32& x, int32& y) override;

    void setInput(SimulatorInput* in) { input = in; }

private:
    SimulatorInput* input;
};
} // namespace hmi

#endif // HMI_PLATFORM_DRIVER_TOUCH_SDL2TOUCHCONTROLLER_HPP
