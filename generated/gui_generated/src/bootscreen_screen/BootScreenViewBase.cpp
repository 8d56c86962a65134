/*
 * Builds the whole boot screen in the constructor, adding the widgets from back to front:
 * background, logo, arc. setupScreen has nothing left to do, and each tick is only passed on to
 * funTickHandle, where a derived view can animate.
 */
#include <gui_generated/bootscreen_screen/BootScreenViewBase.hpp>

#include <images/BitmapDatabase.hpp>
#include <hmi/Color.hpp>
#include <hmi/canvas_widget_renderer/CanvasWidgetRenderer.hpp>

BootScreenViewBase::BootScreenViewBase()
    : hmi::View<BootScreenPresenter>(), __background(), image1(hmi::Bitmap(hmi::BITMAP_INVALID)), circle1(),
      circle1Painter(0)
{
    // Lends out a member array, so the destructor must withdraw it before the memory goes away
    // with the screen.
    hmi::CanvasWidgetRenderer::setupBuffer(canvasBuffer, CANVAS_BUFFER_SIZE);

    __background.setPosition(0, 0, 240, 320);
    __background.setColor(hmi::Color::getColorFromRGB(0, 0, 0));
    add(__background);

    image1.setXY(45, 146);
    image1.setBitmap(hmi::Bitmap(BITMAP_NORVAX_ID));
    add(image1);

    // The centre is relative to the widget: (120, 160) on the display.
    circle1.setPosition(0, 40, 240, 240);
    circle1.setCenter(120, 120);
    circle1.setRadius(100);
    circle1.setLineWidth(10);
    circle1.setArc(0, 10);
    circle1.setCapPrecision(10);
    circle1Painter.setColor(hmi::Color::getColorFromRGB(255, 255, 255));
    circle1.setPainter(circle1Painter);
    add(circle1);
}

BootScreenViewBase::~BootScreenViewBase()
{
    hmi::CanvasWidgetRenderer::resetBuffer();
}

void BootScreenViewBase::setupScreen() {}

void BootScreenViewBase::handleTickEvent()
{
    funTickHandle();
}
