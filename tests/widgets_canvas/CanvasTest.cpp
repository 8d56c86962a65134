/*
 * Checks how canvas widgets turn an outline into painted pixels, at two levels. CanvasTest drives
 * a Canvas directly, mostly with a recording painter, to show clipping, frame-buffer addressing,
 * alpha and failure. CanvasWidgetTest replaces the shape with a widget that merely says whether a
 * strip fits, and so shows how CanvasWidget::draw() divides an area and tries again. Recordings
 * accumulate until they are cleared, so a test that draws several times has to clear them or count
 * across the draws.
 */
#include <gtest/gtest.h>

#include <canvas_widget_renderer/RecordingPainter.hpp>
#include <widgets_canvas/CanvasFixture.hpp>

#include <hmi/Color.hpp>
#include <hmi/widgets/canvas/Canvas.hpp>
#include <hmi/widgets/canvas/CanvasWidget.hpp>
#include <hmi/widgets/canvas/PainterRGB565.hpp>

#include <array>
#include <functional>
#include <string>
#include <vector>

using namespace hmi;
using namespace hmi::test;
typedef CWRUtil::Q5 Q5;

namespace
{
Q5 q5(int pixels)
{
    return CWRUtil::toQ5<int>(pixels);
}

class CanvasTest : public CanvasFixture
{
protected:
    CanvasTest() : CanvasFixture(4096) {}

    /// Renders a polygon (pixel vertices, widget-relative) for one area of a widget at widgetRect.
    bool renderPolygon(const std::vector<std::array<int, 2>>& points, const Rect& area,
                       uint8_t widgetAlpha = 255, const Rect& widgetRect = Rect(10, 20, 100, 50))
    {
        // Vertices are relative to the widget, not to the area; the area merely limits what is
        // painted. The last point is not joined to the first here: the canvas closes the outline.
        Canvas canvas(&painter, widgetRect, area, widgetAlpha);
        canvas.moveTo(q5(points[0][0]), q5(points[0][1]));
        for (size_t i = 1; i < points.size(); i++)
        {
            canvas.lineTo(q5(points[i][0]), q5(points[i][1]));
        }
        return canvas.render();
    }

    RecordingPainter painter;
};

TEST_F(CanvasTest, ShapesEntirelyBeyondOneSideSendNothingAndLeaveTheFrameBufferAlone)
{
    const std::vector<std::array<int, 2>> beyond[] = {
        {{-20, 5}, {-5, 5}, {-5, 15}, {-20, 15}}, // left
        {{40, 5}, {60, 5}, {60, 15}, {40, 15}},   // right, the left edge exactly at x = W
        {{5, -20}, {15, -20}, {15, -1}, {5, -1}}, // above
        {{5, 30}, {15, 30}, {15, 50}, {5, 50}},   // below, the top edge exactly at y = H
    };
    for (const auto& shape : beyond)
    {
        // An unseen shape still counts as success. A false result would make a widget retry in
        // smaller strips, which could not help here.
        EXPECT_TRUE(renderPolygon(shape, Rect(0, 0, 40, 30)));
    }
    EXPECT_EQ(0, hal.locks);
    EXPECT_TRUE(painter.spans.empty());

    // A point exactly on the left edge (x = 0) is inside: the shape is sent (and paints nothing).
    EXPECT_TRUE(renderPolygon({{-20, 5}, {0, 5}, {0, 15}, {-20, 15}}, Rect(0, 0, 40, 30)));
    // Counted over the four shapes above as well, so this one lock belongs to the touching shape.
    EXPECT_EQ(1, hal.locks);
    EXPECT_EQ(1, hal.unlocks);
    EXPECT_TRUE(painter.spans.empty());
}

// Coverage inside a strip must not depend on how much of the shape lies outside it: a polygon
// that leaves the area on the left and comes back, and one that winds around beyond the top,
// paint in each strip exactly what they paint there when drawn in one piece.
TEST_F(CanvasTest, ClippedShapesPaintTheSameCoverageInsideTheArea)
{
    const std::vector<std::array<int, 2>> shapes[] = {
        {{30, 2}, {-40, 10}, {-45, 20}, {-30, 25}, {35, 28}, {45, 15}},
        {{10, 10}, {20, -30}, {60, -40}, {90, -10}, {70, 40}, {20, 45}},
        {{50, 5}, {95, 25}, {50, 45}, {5, 25}},
    };
    for (const auto& shape : shapes)
    {
        painter.clear();
        renderPolygon(shape, Rect(0, 0, 100, 50));
        const auto whole = painter.coverage;
        ASSERT_FALSE(whole.empty());
        painter.clear();
        // The strips follow each other without gap or overlap (7 + 13 + 30 = 50 lines), so their
        // added coverage has to equal the whole.
        const Rect strips[] = {Rect(0, 0, 100, 7), Rect(0, 7, 100, 13), Rect(0, 20, 100, 30)};
        for (const Rect& strip : strips)
        {
            renderPolygon(shape, strip);
        }
        EXPECT_EQ(whole, painter.coverage);
        painter.clear();
        const Rect columns[] = {Rect(0, 0, 33, 50), Rect(33, 0, 1, 50), Rect(34, 0, 66, 50)};
        for (const Rect& column : columns)
        {
            renderPolygon(shape, column);
        }
        EXPECT_EQ(whole, painter.coverage);
    }
}

TEST_F(CanvasTest, AreaOffsetsPlaceTheFrameBufferAndTheWidgetCoordinates)
{
    // Widget at (10, 20); area (5, 4, 10, 6) of it: absolute (15, 24).
    renderPolygon({{6, 5}, {8, 5}, {8, 6}, {6, 6}}, Rect(5, 4, 10, 6));
    ASSERT_EQ(1u, painter.spans.size());
    const Span expected = {1, 6, 5, 2, 255}; // pixel index 1 of the area's row, widget position (6, 5)
    EXPECT_EQ(expected, painter.spans[0]);
    // The painter gets the address of the area's left edge on that row, not of the span: row 25 of
    // 480 bytes plus 15 pixels of 2 bytes is byte 12030. The span's own index 1 adds the rest.
    const uint8_t* areaRow = reinterpret_cast<uint8_t*>(hal.buffer0.data()) + (24 + 1) * W * 2 + 15 * 2;
    EXPECT_EQ(areaRow, painter.lastDestination);
}

TEST_F(CanvasTest, WidgetAlphaScalesCoverage)
{
    const std::vector<std::array<int, 2>> square = {{1, 1}, {3, 1}, {3, 2}, {1, 2}};
    EXPECT_TRUE(renderPolygon(square, Rect(0, 0, 10, 10), 0));
    EXPECT_EQ(0, hal.locks);
    EXPECT_TRUE(painter.spans.empty());

    EXPECT_TRUE(renderPolygon(square, Rect(0, 0, 10, 10), 128));
    ASSERT_EQ(1u, painter.spans.size());
    EXPECT_EQ(128, painter.spans[0].alpha);
    EXPECT_EQ(1, painter.tearDowns);
}

TEST_F(CanvasTest, FrameBufferFormatsAddressTheAreasFirstPixel)
{
    // The row offset is 2 x 100 bytes. Formats with several pixels to the byte split x = 13 into a
    // byte and a pixel within it: BW 13 / 8 = 1 remainder 5, GRAY2 13 / 4 = 3 remainder 1, GRAY4
    // 13 / 2 = 6 remainder 1.
    struct Case
    {
        Bitmap::BitmapFormat format;
        int byteOffset; // of absolute pixel (13, 2) with a stride of 100 bytes
        int xAdjust;
    } cases[] = {
        {Bitmap::RGB565, 13 * 2 + 200, 0},   {Bitmap::RGB888, 13 * 3 + 200, 0},
        {Bitmap::ARGB8888, 13 * 4 + 200, 0}, {Bitmap::BW, 1 + 200, 5},
        {Bitmap::GRAY2, 3 + 200, 1},         {Bitmap::GRAY4, 6 + 200, 1},
        {Bitmap::ARGB2222, 13 + 200, 0},     {Bitmap::ABGR2222, 13 + 200, 0},
        {Bitmap::RGBA2222, 13 + 200, 0},     {Bitmap::BGRA2222, 13 + 200, 0},
        {Bitmap::L8, 13 + 200, 0},
    };
    lcd.stride = 100;
    for (const Case& c : cases)
    {
        lcd.format = c.format;
        painter.clear();
        renderPolygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, Rect(0, 0, 5, 5), 255, Rect(13, 2, 5, 5));
        ASSERT_EQ(1u, painter.spans.size()) << c.format;
        EXPECT_EQ(reinterpret_cast<uint8_t*>(hal.buffer0.data()) + c.byteOffset, painter.lastDestination)
            << c.format;
        EXPECT_EQ(c.xAdjust, painter.spans[0].offset) << c.format;
    }
}

TEST_F(CanvasTest, TooComplexOutlineRendersNothing)
{
    // The outline overflows 16 bytes of cells, and render() finds this out before it locks the
    // frame buffer, so no partial shape appears.
    setCellBuffer(16);
    EXPECT_FALSE(renderPolygon({{1, 1}, {3, 1}, {3, 3}, {1, 3}}, Rect(0, 0, 10, 10)));
    EXPECT_EQ(0, hal.locks);
    EXPECT_TRUE(painter.spans.empty());
}

/// A canvas widget whose shape fits only in strips of at most maxHeight lines.
class StripWidget : public CanvasWidget
{
public:
    virtual bool drawCanvasWidget(const Rect& area) const
    {
        areas.push_back({area.x, area.y, area.width, area.height});
        // Strips are cut along the frame buffer's lines, which run along the display's y when it
        // is rotated; the limit is then on the width.
        return (HAL::DISPLAY_ROTATION == rotate0 ? area.height : area.width) <= maxHeight;
    }
    virtual Rect getMinimalRect() const { return minimal; }

    int maxHeight = 1000; ///< Strip size that fits: height, or width on a rotated display.
    Rect minimal = Rect(0, 0, 240, 240);
    mutable std::vector<std::array<int, 4>> areas;
};

class CanvasWidgetTest : public CanvasTest
{
protected:
    CanvasWidgetTest()
    {
        widget.setPosition(0, 40, 240, 240);
        widget.setPainter(painter);
    }
    StripWidget widget;
};

TEST_F(CanvasWidgetTest, ShapeThatNeverFitsIsTriedDownToSingleLines)
{
    widget.maxHeight = 0;
    widget.draw(Rect(0, 0, 240, 240));
    std::vector<std::array<int, 4>> expected;
    // A failed height is halved and rounded up, so 15 is followed by 8, until a single line is
    // left.
    for (int h : {240, 120, 60, 30, 15, 8, 4, 2, 1})
    {
        expected.push_back({0, 0, 240, h});
    }
    for (int y = 1; y < 240; y++)
    {
        expected.push_back({0, y, 240, 1});
    }
    EXPECT_EQ(expected, widget.areas);
}

TEST_F(CanvasWidgetTest, StripHeightFoundIsKeptAndTheLastStripIsCut)
{
    widget.maxHeight = 30;
    widget.minimal = Rect(10, 20, 50, 70);
    widget.draw(Rect(0, 0, 240, 80)); // limited to (10, 20, 50, 60) by the minimal rectangle
    const std::vector<std::array<int, 4>> expected = {
        {10, 20, 50, 60},
        {10, 20, 50, 30},
        {10, 50, 50, 30},
    };
    EXPECT_EQ(expected, widget.areas);

    widget.areas.clear();
    widget.maxHeight = 20;
    widget.draw(Rect(0, 0, 240, 240)); // 70 lines: 35 fails, 18 fits, 18, 18, then 16
    // Height 18 is 35 / 2 rounded up; it stays in use from y = 20 to 74, and the 16 lines left
    // reach the bottom of the minimal rectangle at 90.
    const std::vector<std::array<int, 4>> cut = {
        {10, 20, 50, 70}, {10, 20, 50, 35}, {10, 20, 50, 18},
        {10, 38, 50, 18}, {10, 56, 50, 18}, {10, 74, 50, 16},
    };
    EXPECT_EQ(cut, widget.areas);
}

TEST_F(CanvasWidgetTest, SplitsAreReportedWhenAskedFor)
{
    widget.maxHeight = 1;
    widget.minimal = Rect(0, 0, 10, 4);
    CanvasWidgetRenderer::setWriteMemoryUsageReport(true);
    testing::internal::CaptureStdout();
    widget.draw(Rect(0, 0, 10, 4));
    const std::string printed = testing::internal::GetCapturedStdout();
    // The switch is static and would stay on for later tests, so it goes off before the checks;
    // the second draw relies on that as well.
    CanvasWidgetRenderer::setWriteMemoryUsageReport(false);
    // 4 fails, 2 fails, 1 fits: the message names the height tried next.
    EXPECT_EQ("CWR will split draw into multiple draws due to limited memory.\n"
              "CWR was unable to complete a draw operation due to limited memory.\n",
              printed);

    widget.maxHeight = 0;
    testing::internal::CaptureStdout();
    widget.draw(Rect(0, 0, 10, 4));
    EXPECT_EQ("", testing::internal::GetCapturedStdout()); // silent unless switched on
}

TEST_F(CanvasWidgetTest, UnusablePainterOrEmptyAreaDrawsNothing)
{
    StripWidget noPainter;
    noPainter.setPosition(0, 0, 240, 240);
    noPainter.draw(Rect(0, 0, 240, 240));
    EXPECT_TRUE(noPainter.areas.empty());

    // A painter that refuses its setup stops the draw before drawCanvasWidget() is called; the
    // count of 1 shows it was asked once.
    painter.acceptSetup = false;
    widget.draw(Rect(0, 0, 240, 240));
    EXPECT_TRUE(widget.areas.empty());
    EXPECT_EQ(1, painter.setups);

    painter.acceptSetup = true;
    widget.minimal = Rect(0, 0, 10, 10);
    widget.draw(Rect(100, 100, 10, 10)); // outside the minimal rectangle
    EXPECT_TRUE(widget.areas.empty());
}

TEST_F(CanvasWidgetTest, NeverSolidAndInvalidatesItsMinimalRectangleInsideItself)
{
    // A solid rectangle would let the screen skip what lies behind it; a canvas shape may cover
    // just part of its rectangle, so it claims none.
    EXPECT_TRUE(widget.getSolidRect().isEmpty());
    struct Recorder : public StripWidget
    {
        virtual void invalidateRect(Rect& area) const
        {
            invalidated.push_back({area.x, area.y, area.width, area.height});
        }
        mutable std::vector<std::array<int, 4>> invalidated;
    } recorder;
    recorder.setPosition(0, 0, 100, 100);
    // Reaches out on the left and below: x -10 to 30 and y 50 to 130 are cut by the 100 x 100
    // widget to (0, 50, 30, 50).
    recorder.minimal = Rect(-10, 50, 40, 80);
    recorder.invalidate();
    EXPECT_EQ((std::vector<std::array<int, 4>>{{0, 50, 30, 50}}), recorder.invalidated);
}

TEST_F(CanvasTest, PainterRGB565FillsWithItsColour)
{
    PainterRGB565 white(Color::getColorFromRGB(255, 255, 255));
    EXPECT_EQ(HAL::SOFTWARE, white.getRenderingMethod());
    EXPECT_EQ(0xFFFFFFFFu, static_cast<uint32>(white.getColor()));

    uint16_t row[6] = {0, 0, 0, 0, 0, 0x1234};
    white.paint(reinterpret_cast<uint8_t*>(row), 1, 0, 0, 4, 255);
    EXPECT_EQ((std::array<uint16_t, 6>{0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0x1234}),
              (std::array<uint16_t, 6>{row[0], row[1], row[2], row[3], row[4], row[5]}));

    uint16_t black[2] = {0, 0};
    white.paint(reinterpret_cast<uint8_t*>(black), 0, 0, 0, 2, 128);
    // 128 / 255 of white on black, rounded down per channel: 31 becomes 15 and 63 becomes 31,
    // which pack to 0x7BEF.
    EXPECT_EQ(0x7BEF, black[0]);
    EXPECT_EQ(0x7BEF, black[1]);

    white.setColor(Color::getColorFromRGB(0x80, 0x80, 0x80));
    white.paint(reinterpret_cast<uint8_t*>(black), 0, 0, 0, 1, 255);
    // 0x80 keeps its top 5 or 6 bits: 16, 32, 16 pack to 0x8410. Full alpha replaces the grey left
    // by the previous call.
    EXPECT_EQ(0x8410, black[0]);
}

TEST_F(CanvasTest, CanvasDrawsIntoTheFrameBufferThroughThePainter)
{
    PainterRGB565 red(Color::getColorFromRGB(255, 0, 0));
    Canvas canvas(&red, Rect(10, 20, 100, 50), Rect(0, 0, 100, 50), 255);
    canvas.moveTo(q5(1), q5(1));
    canvas.lineTo(3, 1); // the whole-pixel form
    canvas.lineTo(q5(3), q5(2));
    canvas.lineTo(1.0f, 2.0f);
    EXPECT_TRUE(canvas.render());
    EXPECT_EQ(0, px(10, 21));
    EXPECT_EQ(0xF800, px(11, 21));
    EXPECT_EQ(0xF800, px(12, 21));
    EXPECT_EQ(0, px(13, 21));
    EXPECT_EQ(0, px(11, 22));
    EXPECT_EQ(hal.locks, hal.unlocks);
}

/// The display turned by 90 degrees for one test: a 320 x 240 display on the 240 x 320 buffer.
class Rotated
{
public:
    // The HAL's display size and rotation are static, so they are saved here and put back by the
    // destructor; otherwise the turn would outlast the test.
    Rotated() : width(HAL::DISPLAY_WIDTH), height(HAL::DISPLAY_HEIGHT), rotation(HAL::DISPLAY_ROTATION)
    {
        HAL::DISPLAY_WIDTH = 320;
        HAL::DISPLAY_HEIGHT = 240;
        HAL::DISPLAY_ROTATION = rotate90;
    }
    ~Rotated()
    {
        HAL::DISPLAY_WIDTH = width;
        HAL::DISPLAY_HEIGHT = height;
        HAL::DISPLAY_ROTATION = rotation;
    }

private:
    uint16 width, height;
    DisplayRotation rotation;
};

TEST_F(CanvasTest, RotatedDisplayPaintsTheTurnedFrameBufferPixels)
{
    Rotated rotated;
    PainterRGB565 red(Color::getColorFromRGB(255, 0, 0));
    Canvas canvas(&red, Rect(20, 10, 50, 30), Rect(0, 0, 50, 30), 255);
    canvas.moveTo(q5(3), q5(4)); // display pixels (23, 14) and (24, 14)
    canvas.lineTo(q5(5), q5(4));
    canvas.lineTo(q5(5), q5(5));
    canvas.lineTo(q5(3), q5(5));
    EXPECT_TRUE(canvas.render());
    int painted = 0;
    // Counting over the whole buffer also catches a pixel painted at the unturned position.
    for (uint16 p : hal.buffer0)
    {
        painted += p != 0;
    }
    EXPECT_EQ(2, painted);
    // Display (x, y) is frame-buffer (y, 319 - x).
    EXPECT_EQ(0xF800, px(14, 319 - 23));
    EXPECT_EQ(0xF800, px(14, 319 - 24));
}

TEST_F(CanvasWidgetTest, RotatedDisplaySplitsAlongX)
{
    Rotated rotated;
    // Here the width has to fit 50: 120 and 60 fail, 30 fits and is kept for four strips, while
    // the height stays 40.
    widget.maxHeight = 50;
    widget.minimal = Rect(0, 0, 120, 40);
    widget.draw(Rect(0, 0, 240, 240));
    const std::vector<std::array<int, 4>> expected = {
        {0, 0, 120, 40}, {0, 0, 60, 40}, {0, 0, 30, 40}, {30, 0, 30, 40}, {60, 0, 30, 40}, {90, 0, 30, 40},
    };
    EXPECT_EQ(expected, widget.areas);
}

TEST_F(CanvasTest, ProgrammingErrorsAreReported)
{
    // EXPECT_DEATH runs its statement in a child process, so the state it needs is set up here
    // beforehand, and the death leaves the fixture usable for the next case.
    lcd.format = Bitmap::RGB888;
    EXPECT_DEATH({ PainterRGB565 p; }, literally("compatibleFramebuffer(Bitmap::RGB565) && \"The chosen "
                                                 "painter only works with RGB565 displays\""));
    lcd.format = Bitmap::A4;
    EXPECT_DEATH(renderPolygon({{1, 1}, {3, 1}, {3, 3}}, Rect(0, 0, 10, 10)),
                 literally("false && \"Unsupported bit depth\""));
    // The supported format is restored so that the missing buffer is what stops the program.
    lcd.format = Bitmap::RGB565;
    CanvasWidgetRenderer::resetBuffer();
    // The rasteriser asks for the buffer first, while the canvas's members are constructed.
    EXPECT_DEATH(renderPolygon({{1, 1}, {3, 1}, {3, 3}}, Rect(0, 0, 10, 10)), literally("hasBuffer()"));
}
} // namespace
