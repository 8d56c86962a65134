#include <gui/canvas_screen/CanvasView.hpp>

#include <hmi/Color.hpp>
#include <texts/TextKeysAndLanguages.hpp>

namespace
{
struct Shape
{
    hmi::int16 x, y, size; // the widget's square on the screen
    int radius;
    int lineWidth;        // 0: filled
    int arcStart, arcEnd; // degrees
    int capPrecision;     // degrees per step of a round end; 180 for straight ends
    hmi::uint8 r, g, b;
};

// The track and the running arc come last: the arc is the one that moves.
const Shape SHAPES[] = {
    {14, 52, 64, 28, 0, 0, 360, 180, 250, 150, 40},       // disc
    {88, 52, 64, 24, 8, 0, 360, 180, 60, 200, 255},       // ring
    {162, 52, 64, 28, 0, 30, 300, 180, 230, 80, 200},     // sector
    {6, 128, 76, 30, 10, -120, 120, 10, 120, 230, 90},    // arc, round ends
    {158, 128, 76, 30, 10, -120, 120, 180, 255, 220, 60}, // arc, straight ends
    {80, 210, 80, 36, 6, 0, 360, 180, 255, 110, 110},     // three rings of one centre
    {80, 210, 80, 26, 4, 0, 360, 180, 255, 170, 110},     {80, 210, 80, 16, 2, 0, 360, 180, 255, 230, 110},
    {82, 128, 76, 30, 8, 0, 360, 180, 50, 56, 70},  // track
    {82, 128, 76, 30, 8, 0, 60, 10, 255, 255, 255}, // running arc
};
} // namespace

CanvasView::CanvasView() : CanvasViewBase()
{
    __background.setColor(hmi::Color::getColorFromRGB(8, 10, 16));
    bar.setTitle(T_TITLE_CANVAS);
    add(bar);

    for (int i = 0; i < NUMBER_OF_SHAPES; i++)
    {
        const Shape& s = SHAPES[i];
        shapes[i].setPosition(s.x, s.y, s.size, s.size);
        shapes[i].setCenter(s.size / 2, s.size / 2);
        shapes[i].setRadius(s.radius);
        shapes[i].setLineWidth(s.lineWidth);
        shapes[i].setArc(s.arcStart, s.arcEnd);
        shapes[i].setCapPrecision(s.capPrecision);
        painters[i].setColor(hmi::Color::getColorFromRGB(s.r, s.g, s.b));
        shapes[i].setPainter(painters[i]);
        add(shapes[i]);
    }

    caption.setTypedText(hmi::TypedText(T_CAPTION_CANVAS));
    caption.setColor(hmi::Color::getColorFromRGB(255, 255, 255));
    caption.setPosition(0, 300, 240, 16);
    add(caption);
}

void CanvasView::setupScreen()
{
    CanvasViewBase::setupScreen();
}

void CanvasView::tearDownScreen()
{
    CanvasViewBase::tearDownScreen();
}

void CanvasView::handleTickEvent()
{
    CanvasViewBase::handleTickEvent();
    hmi::Circle& arc = shapes[NUMBER_OF_SHAPES - 1];
    arc.updateArc(arc.getArcStart() + ARC_STEP, arc.getArcEnd() + ARC_STEP);
}
