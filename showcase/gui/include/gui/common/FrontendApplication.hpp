#ifndef GUI_COMMON_FRONTENDAPPLICATION_HPP
#define GUI_COMMON_FRONTENDAPPLICATION_HPP

#include <gui_generated/common/FrontendApplicationBase.hpp>

class FrontendHeap;
class Model;

/// The showcase application object: ticks the model before the framework's own tick.
class FrontendApplication : public FrontendApplicationBase
{
public:
    FrontendApplication(Model& m, FrontendHeap& heap);
    virtual ~FrontendApplication() {}

    virtual void handleTickEvent();
};

#endif
