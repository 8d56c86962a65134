/*
 * Ties the presenter to its view; activation and deactivation need no work.
 */
#include <gui/dynamic_screen/DynamicPresenter.hpp>

#include <gui/dynamic_screen/DynamicView.hpp>

DynamicPresenter::DynamicPresenter(DynamicView& v) : view(v) {}

void DynamicPresenter::activate() {}

void DynamicPresenter::deactivate() {}
