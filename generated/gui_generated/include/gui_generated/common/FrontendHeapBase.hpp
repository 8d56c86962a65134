#ifndef GUI_GENERATED_COMMON_FRONTENDHEAPBASE_HPP
#define GUI_GENERATED_COMMON_FRONTENDHEAPBASE_HPP

#include <common/Meta.hpp>
#include <gui/common/FrontendApplication.hpp>
#include <mvp/MVPHeap.hpp>

class BootScreenView;
class BootScreenPresenter;

namespace hmi
{
class NoTransition;
}

/// The generated part of the heap: the lists of every view, presenter and transition the
/// application may build (they size the heap's partitions) and the start screen.
class FrontendHeapBase : public hmi::MVPHeap
{
public:
    typedef hmi::meta::TypeList<BootScreenView> ViewTypes;
    typedef hmi::meta::TypeList<BootScreenPresenter> PresenterTypes;
    typedef hmi::meta::TypeList<hmi::NoTransition> TransitionTypes;

    virtual ~FrontendHeapBase() {}

    /// Requests the start screen: the boot screen, without transition.
    virtual void gotoStartScreen(FrontendApplication& app) { app.gotoBootScreenScreenNoTransition(); }

protected:
    FrontendHeapBase(hmi::AbstractPartition& presenters, hmi::AbstractPartition& views,
                     hmi::AbstractPartition& transitions, FrontendApplication& app)
        : hmi::MVPHeap(presenters, views, transitions, app)
    {
    }
};

#endif
