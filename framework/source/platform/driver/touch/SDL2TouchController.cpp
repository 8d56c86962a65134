/*
 * Forwards touch sampling to the input object, reporting no touch without one.
 */
#include <platform/driver/touch/SDL2TouchController.hpp>
#include <platform/hal/simulator/sdl2/SimulatorInput.hpp>

namespace hmi
{
bool SDL2TouchController::sampleTouch(int32& x, int32& y)
{
    return input ? input->sampleTouch(x, y) : false;
}
} // namespace hmi
