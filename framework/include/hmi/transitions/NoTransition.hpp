#ifndef HMI_TRANSITIONS_NOTRANSITION_HPP
#define HMI_TRANSITIONS_NOTRANSITION_HPP

#include <hmi/transitions/Transition.hpp>

namespace hmi
{
/// A switch without animation: done at its first tick.
class NoTransition : public Transition
{
public:
    NoTransition() : Transition() {}
    virtual ~NoTransition() {}

    virtual void handleTickEvent() { done = true; }
};

} // namespace hmi

#endif
