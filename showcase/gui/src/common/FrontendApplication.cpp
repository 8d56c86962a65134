/*
 * Passes each tick to the model first, then to the generated base's own handling.
 */
#include <gui/common/FrontendApplication.hpp>

#include <gui/model/Model.hpp>

FrontendApplication::FrontendApplication(Model& m, FrontendHeap& heap) : FrontendApplicationBase(m, heap) {}

void FrontendApplication::handleTickEvent()
{
    model.tick();
    FrontendApplicationBase::handleTickEvent();
}
