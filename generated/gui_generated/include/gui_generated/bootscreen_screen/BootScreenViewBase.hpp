#ifndef GUI_GENERATED_BOOTSCREEN_SCREEN_BOOTSCREENVIEWBASE_HPP
#define GUI_GENERATED_BOOTSCREEN_SCREEN_BOOTSCREENVIEWBASE_HPP

#include <hmi/hal/Types.hpp>
#include <hmi/widgets/Box.hpp>
#include <hmi/widgets/Image.hpp>
#include <hmi/widgets/canvas/Circle.hpp>
#include <hmi/widgets/canvas/PainterRGB565.hpp>
#include <mvp/View.hpp>

class BootScreenPresenter;

/// The generated boot screen: a black background over the whole display, the logo in the
/// middle and a white 10-degree arc on a circle of radius 100 around it. The canvas renderer
/// draws the arc with this screen's own cell buffer while the screen exists.
class BootScreenViewBase : public hmi::View<BootScreenPresenter>
{
public:
    BootScreenViewBase();
    virtual ~BootScreenViewBase();

    virtual void setupScreen();
    virtual void handleTickEvent();

    /// Called once per tick; the hand-written view animates here.
    virtual void funTickHandle() {}

    /// Bytes of working memory lent to the canvas renderer.
    static const hmi::uint16 CANVAS_BUFFER_SIZE = 3600;

protected:
    hmi::Box __background;
    hmi::Image image1;
    hmi::Circle circle1;
    hmi::PainterRGB565 circle1Painter;

private:
    hmi::uint8 canvasBuffer[CANVAS_BUFFER_SIZE];
};

#endif
