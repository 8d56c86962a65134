#ifndef GUI_TEXTUREMAP_SCREEN_TEXTUREMAPVIEW_HPP
#define GUI_TEXTUREMAP_SCREEN_TEXTUREMAPVIEW_HPP

#include <gui/common/NavigationBar.hpp>
#include <gui/texturemap_screen/TextureMapPresenter.hpp>
#include <gui_generated/texturemap_screen/TextureMapViewBase.hpp>
#include <hmi/widgets/TextArea.hpp>
#include <hmi/widgets/TextureMappedImage.hpp>

/// A bitmap drawn through the texture mappers, bilinear, with a short camera distance for a
/// strong perspective: it spins in its plane while swinging to and fro about its vertical
/// and horizontal axes (never so far that its back would face the camera).
class TextureMapView : public TextureMapViewBase
{
public:
    TextureMapView();
    virtual ~TextureMapView() {}

    virtual void setupScreen();
    virtual void tearDownScreen();
    virtual void handleTickEvent();

private:
    NavigationBar bar;
    hmi::TextureMappedImage card;
    hmi::TextArea caption;
    hmi::uint16 ticks;
};

#endif
