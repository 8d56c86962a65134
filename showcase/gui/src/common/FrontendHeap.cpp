#include <gui/common/FrontendHeap.hpp>

FrontendHeap& FrontendHeap::getInstance()
{
    static FrontendHeap instance;
    return instance;
}

// The base only takes the members' addresses; the members are built after it, in
// declaration order. The start screen is requested last, once the application exists; the
// call is bound statically, since the heap is still under construction.
FrontendHeap::FrontendHeap()
    : FrontendHeapBase(presenters, views, transitions, app), presenters(), views(), transitions(), model(),
      app(model, *this)
{
    FrontendHeapBase::gotoStartScreen(app);
}
