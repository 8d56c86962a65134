/*
 * Holds the view reference; activating or deactivating it does nothing.
 */
#include <gui/canvas_screen/CanvasPresenter.hpp>

#include <gui/canvas_screen/CanvasView.hpp>

CanvasPresenter::CanvasPresenter(CanvasView& v) : view(v) {}

void CanvasPresenter::activate() {}

void CanvasPresenter::deactivate() {}
