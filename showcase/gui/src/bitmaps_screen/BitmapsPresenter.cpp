/*
 * Keeps the view reference from construction; both activation hooks are empty.
 */
#include <gui/bitmaps_screen/BitmapsPresenter.hpp>

#include <gui/bitmaps_screen/BitmapsView.hpp>

BitmapsPresenter::BitmapsPresenter(BitmapsView& v) : view(v) {}

void BitmapsPresenter::activate() {}

void BitmapsPresenter::deactivate() {}
