#ifndef GUI_CANVAS_SCREEN_CANVASVIEW_HPP
#define GUI_CANVAS_SCREEN_CANVASVIEW_HPP

#include <gui/canvas_screen/CanvasPresenter.hpp>
#include <gui/common/NavigationBar.hpp>
#include <gui_generated/canvas_screen/CanvasViewBase.hpp>
#include <hmi/widgets/TextArea.hpp>
#include <hmi/widgets/canvas/Circle.hpp>
#include <hmi/widgets/canvas/PainterRGB565.hpp>

/// The canvas renderer's circles: a disc, a ring, a sector, arcs with round and straight
/// ends, rings of several line widths, and an arc running round a track, of which only the
/// strips at its ends are redrawn each frame.
class CanvasView : public CanvasViewBase
{
public:
    CanvasView();
    virtual ~CanvasView() {}

    virtual void setupScreen();
    virtual void tearDownScreen();
    virtual void handleTickEvent();

    /// Degrees the running arc advances per tick.
    static const int ARC_STEP = 4;

private:
    static const int NUMBER_OF_SHAPES = 10;

    NavigationBar bar;
    hmi::Circle shapes[NUMBER_OF_SHAPES];
    hmi::PainterRGB565 painters[NUMBER_OF_SHAPES];
    hmi::TextArea caption;
};

#endif
