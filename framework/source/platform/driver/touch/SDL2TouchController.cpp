#include <platform/driver/touch/SDL2TouchController.hpp>
#include <platform/hal/simulator/sdl2/HALSDL2.hpp>

namespace hmi
{
bool SDL2TouchController::sampleTouch(int32& x, int32& y)
{
    return static_cast<HALSDL2*>(HAL::getInstance())->doSampleTouch(x, y);
}
} // namespace hmi
