#ifndef GUI_COMMON_FRONTENDHEAP_HPP
#define GUI_COMMON_FRONTENDHEAP_HPP

#include <common/Partition.hpp>
#include <gui/common/FrontendApplication.hpp>
#include <gui/model/Model.hpp>
#include <gui_generated/common/FrontendHeapBase.hpp>

/// The static storage of the whole showcase: the model, the application object and one
/// partition each for the current view, presenter and transition (sized by the
/// generated type lists, so a new screen needs no edit here). Built once, on the first
/// call of getInstance(), and destroyed at process exit; the objects in the partitions are
/// managed by the screen switch, not by the heap.
class FrontendHeap : public FrontendHeapBase
{
public:
    static FrontendHeap& getInstance();

    hmi::Partition<PresenterTypes, 1> presenters;
    hmi::Partition<ViewTypes, 1> views;
    hmi::Partition<TransitionTypes, 1> transitions;
    Model model;
    FrontendApplication app;

private:
    FrontendHeap();
    FrontendHeap(const FrontendHeap&);
    FrontendHeap& operator=(const FrontendHeap&);
};

#endif
