#ifndef HMI_TRANSITIONS_TRANSITION_HPP
#define HMI_TRANSITIONS_TRANSITION_HPP

namespace hmi
{
class Container;

/// Animates the change from one screen to the next. While a transition is not done, the
/// application ticks only the transition (not the screen, not the timer widgets); once it
/// reports done the screen's `afterTransition` and the transition's `tearDown` run once.
class Transition
{
public:
    Transition() : screenContainer(0), done(false) {}
    virtual ~Transition() {}

    virtual void handleTickEvent() {}
    virtual void tearDown() {}
    virtual void init() {}

    /// Requests a redraw of the whole display.
    virtual void invalidate();

    /// The root container of the screen being shown.
    virtual void setScreenContainer(Container& container) { screenContainer = &container; }

    bool isDone() const { return done; }

protected:
    Container* screenContainer;
    bool done;
};

} // namespace hmi

#endif
