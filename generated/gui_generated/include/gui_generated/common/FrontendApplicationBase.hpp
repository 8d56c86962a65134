#ifndef GUI_GENERATED_COMMON_FRONTENDAPPLICATIONBASE_HPP
#define GUI_GENERATED_COMMON_FRONTENDAPPLICATIONBASE_HPP

#include <hmi/Callback.hpp>
#include <mvp/MVPApplication.hpp>

class FrontendHeap;
class Model;

/// The generated part of the application: one request operation per screen and
/// transition, each arming `transitionCallback` so that the switch runs at the next frame.
class FrontendApplicationBase : public hmi::MVPApplication
{
public:
    FrontendApplicationBase(Model& m, FrontendHeap& heap);
    virtual ~FrontendApplicationBase() {}

    virtual void changeToStartScreen() { gotoBootScreenScreenNoTransition(); }

    /// Requests the boot screen without transition. Asking again before the switch has run
    /// re-arms the same callback: one switch follows.
    void gotoBootScreenScreenNoTransition();

protected:
    hmi::Callback<FrontendApplicationBase, void, void, void> transitionCallback;
    FrontendHeap& frontendHeap;
    Model& model;

    void gotoBootScreenScreenNoTransitionImpl();
};

#endif
