#ifndef GUI_DYNAMIC_SCREEN_DYNAMICVIEW_HPP
#define GUI_DYNAMIC_SCREEN_DYNAMICVIEW_HPP

#include <gui/common/NavigationBar.hpp>
#include <gui/dynamic_screen/DynamicPresenter.hpp>
#include <gui_generated/dynamic_screen/DynamicViewBase.hpp>
#include <hmi/widgets/Image.hpp>
#include <hmi/widgets/TextArea.hpp>

/// A dynamic bitmap in the bitmap cache that the program draws into at every tick: two
/// interfering waves drifting across 160 x 120 RGB565 pixels, shown by an ordinary image.
class DynamicView : public DynamicViewBase
{
public:
    DynamicView();
    virtual ~DynamicView() {}

    virtual void setupScreen();
    virtual void tearDownScreen();
    virtual void handleTickEvent();

    static const hmi::uint16 WIDTH = 160;
    static const hmi::uint16 HEIGHT = 120;

private:
    void drawPattern();

    NavigationBar bar;
    hmi::Image picture;
    hmi::TextArea caption;
    hmi::BitmapId bitmap;
    hmi::uint16 ticks;
};

#endif
