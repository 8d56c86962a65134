/*
 * Stores the view reference at construction; activation and deactivation are both empty.
 */
#include <gui/bootscreen_screen/BootScreenPresenter.hpp>

#include <gui/bootscreen_screen/BootScreenView.hpp>

BootScreenPresenter::BootScreenPresenter(BootScreenView& v) : view(v) {}

void BootScreenPresenter::activate() {}

void BootScreenPresenter::deactivate() {}
