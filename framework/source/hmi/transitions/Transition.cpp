/*
 * Passes a transition's invalidation on to the application instance, without an area.
 */
#include <hmi/transitions/Transition.hpp>

#include <hmi/Application.hpp>

namespace hmi
{
void Transition::invalidate()
{
    Application::getInstance()->invalidate();
}

} // namespace hmi
