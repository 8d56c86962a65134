#ifndef HMI_MVP_MVPAPPLICATION_HPP
#define HMI_MVP_MVPAPPLICATION_HPP

// Screen switching for model-view-presenter applications.
//
// A switch is always deferred: a request stores a callback in `pendingScreenTransitionCallback`,
// and the HAL's tick carries it out through `handlePendingScreenTransition()` at the start of
// the next frame, after the invalidated areas were cleared and before the application's tick.
// The callback calls `makeTransition`, which tears the current screen, presenter and
// transition down and destroys them in place, then builds the new ones in block 0 of their
// partitions of the heap, binds model, presenter and view to each other, sets the view up
// and invalidates the whole display, so the new screen is drawn completely in that same
// frame. Each partition holds one block, sized at build time for the largest type that may
// ever live in it: a switch costs one destruction and one construction, never an allocation.

#include <common/AbstractPartition.hpp>
#include <hmi/Application.hpp>
#include <hmi/Callback.hpp>
#include <hmi/Screen.hpp>
#include <hmi/hal/Assert.hpp>
#include <hmi/transitions/Transition.hpp>
#include <mvp/MVPHeap.hpp>
#include <mvp/Presenter.hpp>

#include <new>

namespace hmi
{
/// The application of a model-view-presenter program: keeps the current presenter besides
/// the current screen and transition, and carries out a requested screen switch at the next
/// frame.
class MVPApplication : public Application
{
public:
    MVPApplication() : Application(), currentPresenter(0), pendingScreenTransitionCallback(0)
    {
        instance = this;
    }

    virtual ~MVPApplication() {}

    virtual void handlePendingScreenTransition() { evaluatePendingScreenTransition(); }

    Presenter* getCurrentPresenter() const { return currentPresenter; }

    /// The switch waiting for the next frame, or null.
    const GenericCallback<>* getPendingScreenTransition() const { return pendingScreenTransitionCallback; }

protected:
    Presenter* currentPresenter;

    /// The switch to carry out at the next frame; null when none is pending.
    GenericCallback<>* pendingScreenTransitionCallback;

private:
    /// Runs the pending switch once. A callback that is not (yet) valid stays pending and is
    /// tried again every frame.
    void evaluatePendingScreenTransition()
    {
        if (pendingScreenTransitionCallback && pendingScreenTransitionCallback->isValid())
        {
            pendingScreenTransitionCallback->execute();
            pendingScreenTransitionCallback = 0;
        }
    }
};

/// Tears the current screen, presenter and transition down and destroys them in place. The
/// storage stays with the heap; the three pointers are null afterwards until the new objects
/// are stored, so nothing can reach the destroyed objects in between.
inline void prepareTransition(Screen** currentScreen, Presenter** currentPresenter, Transition** currentTrans)
{
    Application::getInstance()->clearAllTimerWidgets();

    if (*currentTrans)
    {
        (*currentTrans)->tearDown();
        (*currentTrans)->~Transition();
        *currentTrans = 0;
    }
    if (*currentScreen)
    {
        (*currentScreen)->tearDownScreen();
    }
    if (*currentPresenter)
    {
        (*currentPresenter)->deactivate();
    }
    if (*currentScreen)
    {
        (*currentScreen)->~Screen();
        *currentScreen = 0;
    }
    if (*currentPresenter)
    {
        (*currentPresenter)->~Presenter();
        *currentPresenter = 0;
    }
}

/// Sets the freshly built screen up and starts its transition; the whole display is
/// invalidated so that the new screen is drawn completely.
inline void finalizeTransition(Screen* newScreen, Presenter* newPresenter, Transition* newTransition)
{
    newScreen->setupScreen();
    newPresenter->activate();
    newScreen->bindTransition(*newTransition);
    newTransition->init();
    newTransition->invalidate();
}

/// Switches to a new screen of type ScreenType with a presenter of type PresenterType and a
/// transition of type TransType, all built in block 0 of the heap's partitions. Returns the
/// new presenter.
template <class ScreenType, class PresenterType, class TransType, class ModelType>
PresenterType* makeTransition(Screen** currentScreen, Presenter** currentPresenter, MVPHeap& heap,
                              Transition** currentTrans, ModelType* model)
{
    // clang-format off
    HMI_ASSERT(sizeof(ScreenType) <= heap.screenStorage.element_size() && "View allocation error: Check that all views are added to FrontendHeap::ViewTypes");
    HMI_ASSERT(sizeof(PresenterType) <= heap.presenterStorage.element_size() && "Presenter allocation error: Check that all presenters are added to FrontendHeap::PresenterTypes");
    HMI_ASSERT(sizeof(TransType) <= heap.transitionStorage.element_size() && "Transition allocation error: Check that all transitions are added to FrontendHeap::TransitionTypes");
    // clang-format on

    prepareTransition(currentScreen, currentPresenter, currentTrans);

    TransType* newTransition = new (&heap.transitionStorage.at<TransType>(0)) TransType;
    ScreenType* newScreen = new (&heap.screenStorage.at<ScreenType>(0)) ScreenType;
    PresenterType* newPresenter = new (&heap.presenterStorage.at<PresenterType>(0)) PresenterType(*newScreen);
    *currentTrans = newTransition;
    *currentPresenter = newPresenter;
    *currentScreen = newScreen;

    model->bind(newPresenter);
    newPresenter->bind(model);
    newScreen->bind(*newPresenter);

    finalizeTransition(newScreen, newPresenter, newTransition);

    return newPresenter;
}

} // namespace hmi

#endif
