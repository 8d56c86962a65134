/*
 * Ties the presenter to its view; activation and deactivation do nothing here.
 */
#include <gui/texturemap_screen/TextureMapPresenter.hpp>

#include <gui/texturemap_screen/TextureMapView.hpp>

TextureMapPresenter::TextureMapPresenter(TextureMapView& v) : view(v) {}

void TextureMapPresenter::activate() {}

void TextureMapPresenter::deactivate() {}
