#include <gtest/gtest.h>

#include <canvas_widget_renderer/RecordingPainter.hpp>
#include <widgets_canvas/CanvasFixture.hpp>
#include <support/GoldenImage.hpp>

#include <hmi/Color.hpp>
#include <hmi/widgets/canvas/Circle.hpp>
#include <hmi/widgets/canvas/PainterRGB565.hpp>

#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

using namespace hmi;
using namespace hmi::test;
typedef CWRUtil::Q5 Q5;

namespace
{
typedef std::array<int, 4> R; // x, y, width, height

R r(const Rect& rect)
{
    return {rect.x, rect.y, rect.width, rect.height};
}

/// Records what the circle invalidates and which areas it is asked to draw.
class TestCircle : public Circle
{
public:
    virtual void invalidateRect(Rect& area) const { invalidated.push_back(r(area)); }
    virtual bool drawCanvasWidget(const Rect& area) const
    {
        const bool done = Circle::drawCanvasWidget(area);
        draws.push_back(std::make_pair(r(area), done));
        return done;
    }
    using Circle::buildOutline;

    mutable std::vector<R> invalidated;
    mutable std::vector<std::pair<R, bool>> draws;
};

/// A canvas that only records the polygon's vertices (raw Q5, widget-relative).
class VertexCanvas : public Canvas
{
public:
    explicit VertexCanvas(const AbstractPainter* painterOfShape)
        : Canvas(painterOfShape, Rect(0, 40, 240, 240), Rect(0, 0, 240, 240), 255)
    {
    }
    virtual void moveTo(Q5 x, Q5 y)
    {
        moves++;
        points.push_back({x.v, y.v});
    }
    virtual void lineTo(Q5 x, Q5 y) { points.push_back({x.v, y.v}); }

    int moves = 0;
    std::vector<std::array<int, 2>> points;
};

/// The spinner of the boot screen.
void setUpBootCircle(Circle& c)
{
    c.setPosition(0, 40, 240, 240);
    c.setCenter(120, 120);
    c.setRadius(100);
    c.setLineWidth(10);
    c.setArc(0, 10);
    c.setCapPrecision(10);
}

TEST(CircleSettings, DefaultsAndClamps)
{
    Circle c;
    EXPECT_EQ(0, c.getArcStart());
    EXPECT_EQ(360, c.getArcEnd());
    EXPECT_EQ(5, c.getPrecision());
    EXPECT_EQ(180, c.getCapPrecision());
    EXPECT_EQ(0, c.getWidth());
    EXPECT_EQ(255, c.getAlpha());

    const int precisions[][2] = {{0, 1}, {-4, 1}, {1, 1}, {120, 120}, {121, 120}};
    for (const auto& p : precisions)
    {
        c.setPrecision(p[0]);
        EXPECT_EQ(p[1], c.getPrecision()) << p[0];
    }
    const int capPrecisions[][2] = {{0, 1}, {180, 180}, {181, 180}, {500, 180}};
    for (const auto& p : capPrecisions)
    {
        c.setCapPrecision(p[0]);
        EXPECT_EQ(p[1], c.getCapPrecision()) << p[0];
    }

    // Negative radius and width store 0: the minimal rectangle collapses onto the centre.
    c.setPosition(0, 0, 100, 100);
    c.setCenter(50, 50);
    c.setRadius(-10);
    c.setLineWidth(-3);
    EXPECT_EQ((R{49, 49, 2, 2}), r(c.getMinimalRect()));
}

TEST(CircleMinimalRect, BoundingBoxesWithOnePixelMargin)
{
    Circle c;
    setUpBootCircle(c);
    struct Case
    {
        int start, end;
        R expected;
    } cases[] = {
        {0, 10, {114, 14, 29, 13}},   // the boot arc
        {0, 5, {114, 14, 20, 12}},    //
        {10, 13, {131, 15, 17, 13}},  //
        {-10, 0, {96, 14, 30, 13}},   //
        {10, 0, {114, 14, 29, 13}},   // start > end is the same arc
        {0, 360, {14, 14, 212, 212}}, // the full ring
        {0, 720, {14, 14, 212, 212}}, //
        {80, 100, {212, 96, 14, 47}}, // crosses the 90-degree axis
    };
    for (const Case& k : cases)
    {
        EXPECT_EQ(k.expected, r(c.getMinimalRect(CWRUtil::toQ5<int>(k.start), CWRUtil::toQ5<int>(k.end))))
            << k.start << ".." << k.end;
    }
    EXPECT_EQ((R{114, 14, 29, 13}), r(c.getMinimalRect()));

    // A filled sector includes its centre.
    c.setLineWidth(0);
    EXPECT_EQ((R{119, 19, 19, 102}), r(c.getMinimalRect(CWRUtil::toQ5<int>(0), CWRUtil::toQ5<int>(10))));
}

TEST(CircleUpdateArc, BootTicksInvalidateTheStripsAroundTheMovingEnds)
{
    TestCircle c;
    setUpBootCircle(c);
    const std::vector<R> expected[] = {
        {{114, 14, 20, 12}, {131, 15, 17, 13}},
        {{119, 14, 24, 13}, {131, 15, 22, 14}},
        {{124, 14, 19, 13}, {139, 17, 19, 14}},
    };
    for (int tick = 0; tick < 3; tick++)
    {
        c.invalidated.clear();
        c.updateArc(c.getArcStart() + 3, c.getArcEnd() + 3);
        EXPECT_EQ(expected[tick], c.invalidated) << "tick " << tick + 1;
        EXPECT_EQ(3 * (tick + 1), c.getArcStart());
        EXPECT_EQ(3 * (tick + 1) + 10, c.getArcEnd());
    }
}

TEST(CircleUpdateArc, OverlapAndDisjointCases)
{
    TestCircle c;
    setUpBootCircle(c);

    // 350..370 is moved a turn back to -10..10: only the start changed.
    c.updateArc(350, 370);
    EXPECT_EQ((std::vector<R>{{96, 14, 30, 13}}), c.invalidated);
    EXPECT_EQ(350, c.getArcStart());
    EXPECT_EQ(370, c.getArcEnd());

    // Unchanged: nothing.
    c.invalidated.clear();
    c.updateArc(350, 370);
    EXPECT_TRUE(c.invalidated.empty());

    // Disjoint: the old and the new arc, whole.
    c.setArc(0, 10);
    c.invalidated.clear();
    c.updateArc(180, 190);
    const std::vector<R> disjoint = {r(c.getMinimalRect(CWRUtil::toQ5<int>(0), CWRUtil::toQ5<int>(10))),
                                     r(c.getMinimalRect(CWRUtil::toQ5<int>(180), CWRUtil::toQ5<int>(190)))};
    EXPECT_EQ(disjoint, c.invalidated);

    // Reversed arguments keep their order when stored.
    c.updateArc(200, 190);
    EXPECT_EQ(200, c.getArcStart());
    EXPECT_EQ(190, c.getArcEnd());
}

// The spinner turns forever: after millions of ticks the stored angles must still be one turn's
// worth and every tick must invalidate exactly what the same tick of the first turn did (the
// rectangles repeat every 120 ticks of 3 degrees).
TEST(CircleUpdateArc, MillionsOfTicksStayBoundedAndInvalidateTheSameStrips)
{
    TestCircle c;
    setUpBootCircle(c);
    std::vector<std::vector<R>> firstTurn;
    for (int tick = 0; tick < 120; tick++)
    {
        c.invalidated.clear();
        c.updateArc(c.getArcStart() + 3, c.getArcEnd() + 3);
        firstTurn.push_back(c.invalidated);
    }
    ASSERT_EQ(0, c.getArcStart());
    const int TICKS = 3000000; // about 14 hours at 60 ticks per second
    for (int tick = 120; tick < TICKS; tick++)
    {
        c.invalidated.clear();
        c.updateArc(c.getArcStart() + 3, c.getArcEnd() + 3);
        const int start = c.getArcStart();
        ASSERT_TRUE(start >= 0 && start < 360) << "tick " << tick << " start " << start;
        ASSERT_EQ(start + 10, c.getArcEnd()) << "tick " << tick;
        ASSERT_EQ(firstTurn[tick % 120], c.invalidated) << "tick " << tick;
    }
}

class CircleDrawTest : public CanvasFixture
{
protected:
    CircleDrawTest() : CanvasFixture(3600) { setUpBootCircle(circle); }

    TestCircle circle;
    RecordingPainter painter;
};

// Angles near the ends of the Q5 range (about 67 million degrees) made the minimal rectangle, the
// update and the outline loop for ever and overflow. They now behave as the same arc whole turns
// away: same rectangles, same invalidation, same polygon.
TEST_F(CircleDrawTest, HugeAnglesActAsTheSameArcInTheFirstTurn)
{
    const struct
    {
        int start, end;         // whole degrees, as given
        int sameStart, sameEnd; // the same arc in the first turn
    } cases[] = {
        {67108860, 67108863, 180, 183},   // the end at 2^31 - 32 in Q5
        {-67108864, -67108854, 176, 186}, // the start at -2^31 in Q5
        {67108863, -67108864, 0, 360},    // a longer arc than a turn: the whole ring
    };
    for (const auto& k : cases)
    {
        TestCircle huge;
        setUpBootCircle(huge);
        huge.setArc(k.start, k.end);
        TestCircle same;
        setUpBootCircle(same);
        same.setArc(k.sameStart, k.sameEnd);
        EXPECT_EQ(r(same.getMinimalRect()), r(huge.getMinimalRect())) << k.start << ".." << k.end;

        VertexCanvas hugePolygon(&painter);
        VertexCanvas samePolygon(&painter);
        huge.buildOutline(hugePolygon);
        same.buildOutline(samePolygon);
        EXPECT_EQ(samePolygon.points, hugePolygon.points) << k.start << ".." << k.end;

        // Moving there from the boot arc: the start is stored in the first turn.
        TestCircle moved;
        setUpBootCircle(moved);
        moved.updateArc(k.start, k.end);
        EXPECT_TRUE(moved.getArcStart() >= 0 && moved.getArcStart() < 360) << k.start << ".." << k.end;
        ASSERT_FALSE(moved.invalidated.empty());
        EXPECT_EQ(r(same.getMinimalRect()), moved.invalidated.back()) << k.start << ".." << k.end;
    }
}

// NaN and infinite floats were converted to Q5 without a defined result. They now saturate (NaN
// gives 0), and the circle they make is bounded work to measure and to draw.
TEST_F(CircleDrawTest, NaNAndInfiniteFloatsSaturate)
{
    const float nan = std::nanf("");
    const float inf = INFINITY;
    EXPECT_EQ(0, CWRUtil::toQ5<float>(nan).v);
    EXPECT_EQ(INT32_MAX, CWRUtil::toQ5<float>(inf).v);
    EXPECT_EQ(INT32_MIN, CWRUtil::toQ5<float>(-inf).v);
    EXPECT_EQ(INT32_MIN, CWRUtil::toQ5<double>(-1e300).v);
    EXPECT_EQ(-1, CWRUtil::toQ5<double>(-0.04).v);

    TestCircle c;
    setUpBootCircle(c);
    c.setRadius(nan);
    c.setLineWidth(nan);
    c.setArc(nan, nan);
    EXPECT_EQ((R{119, 119, 2, 2}), r(c.getMinimalRect())) << "a point at the centre";

    c.setRadius(10.0f);
    c.setLineWidth(2.0f);
    c.setArc(nan, inf);
    EXPECT_EQ(0, c.getArcStart());
    EXPECT_EQ((R{108, 108, 24, 24}), r(c.getMinimalRect())) << "0..inf is the whole ring";
    c.updateArc(-inf, nan);
    EXPECT_TRUE(c.getArcStart() >= 0 && c.getArcStart() < 360);

    // An infinite radius and width: drawn in bounded time, whatever it covers.
    c.setRadius(inf);
    c.setLineWidth(inf);
    c.setArc(0.0f, inf);
    c.setPainter(painter);
    c.draw(Rect(0, 0, 240, 240));
}

// The polygon of the last circle is kept and replayed while its shape stays the same: changing
// any one parameter after a draw must give the polygon a fresh circle with that change has.
TEST_F(CircleDrawTest, APolygonKeptFromTheLastDrawFollowsEveryShapeParameter)
{
    const struct
    {
        const char* what;
        void (*change)(Circle&);
    } changes[] = {
        {"centre x", [](Circle& c) { c.setCenter(121, 120); }},
        {"centre y", [](Circle& c) { c.setCenter(120, 119); }},
        {"radius", [](Circle& c) { c.setRadius(99); }},
        {"line width", [](Circle& c) { c.setLineWidth(12); }},
        {"arc start", [](Circle& c) { c.setArc(1, 10); }},
        {"arc end", [](Circle& c) { c.setArc(0, 11); }},
        {"vertex step", [](Circle& c) { c.setPrecision(3); }},
        {"cap step", [](Circle& c) { c.setCapPrecision(15); }},
    };
    for (const auto& k : changes)
    {
        TestCircle drawn;
        setUpBootCircle(drawn);
        VertexCanvas before(&painter);
        drawn.buildOutline(before);
        k.change(drawn);
        VertexCanvas after(&painter);
        drawn.buildOutline(after);
        EXPECT_NE(before.points, after.points) << k.what;

        // The same shape outlined after another one: built afresh.
        TestCircle other;
        setUpBootCircle(other);
        other.setArc(90, 100);
        VertexCanvas unrelated(&painter);
        other.buildOutline(unrelated);
        TestCircle fresh;
        setUpBootCircle(fresh);
        k.change(fresh);
        VertexCanvas expected(&painter);
        fresh.buildOutline(expected);
        EXPECT_EQ(expected.points, after.points) << k.what;
    }
}

TEST_F(CircleDrawTest, BootArcPolygon)
{
    struct Case
    {
        const char* what;
        int start, end, capPrecision;
        size_t vertices;
    } cases[] = {
        {"round caps: 3 outer, 17 end cap, 3 inner, 17 start cap", 0, 10, 10, 40},
        {"straight ends", 0, 10, 180, 6},
        {"end between vertex steps: 0, 5, 10, 12 on both edges", 0, 12, 180, 8},
        {"full ring: 73 outer and 73 inner, no caps", 0, 360, 10, 146},
        {"reversed arc draws as swapped", 10, 0, 10, 40},
    };
    for (const Case& k : cases)
    {
        circle.setArc(k.start, k.end);
        circle.setCapPrecision(k.capPrecision);
        VertexCanvas canvas(&painter);
        EXPECT_TRUE(circle.buildOutline(canvas)) << k.what;
        EXPECT_EQ(k.vertices, canvas.points.size()) << k.what;
        EXPECT_EQ(1, canvas.moves) << k.what;
        EXPECT_EQ((std::array<int, 2>{3840, 480}), canvas.points.front()) << k.what; // (120, 15) pixels
    }
}

TEST_F(CircleDrawTest, FilledSectorEndsAtTheCentreAndAFullDiscDoesNot)
{
    circle.setLineWidth(0);
    circle.setArc(0, 90);
    VertexCanvas sector(&painter);
    circle.buildOutline(sector);
    EXPECT_EQ(20u, sector.points.size()); // 0, 5, ..., 90 and the centre
    EXPECT_EQ((std::array<int, 2>{3840, 3840}), sector.points.back());

    circle.setArc(0, 360);
    VertexCanvas disc(&painter);
    circle.buildOutline(disc);
    EXPECT_EQ(73u, disc.points.size());
    EXPECT_NE((std::array<int, 2>{3840, 3840}), disc.points.back());
}

TEST_F(CircleDrawTest, CellsNeededByTheBootArcAndTheFullRing)
{
    circle.setPainter(painter);
    EXPECT_TRUE(circle.drawCanvasWidget(Rect(0, 0, 240, 240)));
    EXPECT_EQ((74u + 1) * 8, CanvasWidgetRenderer::getUsedBufferSize());
    EXPECT_EQ(0u, CanvasWidgetRenderer::getMissingBufferSize());

    // The full ring gives up after its outer edge, which alone needs 827 cells of the 449.
    setCellBuffer(3600);
    const int locksBefore = hal.locks;
    circle.setArc(0, 360);
    EXPECT_FALSE(circle.drawCanvasWidget(Rect(14, 14, 212, 212)));
    EXPECT_EQ((827u + 1) * 8, CanvasWidgetRenderer::getUsedBufferSize());
    EXPECT_EQ((827u - 449) * 8, CanvasWidgetRenderer::getMissingBufferSize());
    EXPECT_EQ(locksBefore, hal.locks); // nothing was painted
}

TEST_F(CircleDrawTest, FullRingIsDrawnInStripsThatFitTheBootBuffer)
{
    circle.setArc(0, 360);
    circle.setPainter(painter);
    circle.draw(Rect(0, 0, 240, 240));
    const std::vector<std::pair<R, bool>> expected = {
        {{14, 14, 212, 212}, false}, {{14, 14, 212, 106}, false}, {{14, 14, 212, 53}, false},
        {{14, 14, 212, 27}, true},   {{14, 41, 212, 27}, true},   {{14, 68, 212, 27}, true},
        {{14, 95, 212, 27}, true},   {{14, 122, 212, 27}, true},  {{14, 149, 212, 27}, true},
        {{14, 176, 212, 27}, true},  {{14, 203, 212, 23}, true},
    };
    EXPECT_EQ(expected, circle.draws);
    EXPECT_EQ(1, painter.setups);

    // Drawing in strips paints exactly what one draw with a large enough buffer paints.
    const auto strips = painter.coverage;
    ASSERT_FALSE(strips.empty());
    setCellBuffer(1 << 16);
    painter.clear();
    circle.draw(Rect(0, 0, 240, 240));
    EXPECT_EQ(painter.coverage, strips);
}

// A frame's strips are painted from cells made once and kept at the end of the cell buffer. Any
// other outline rasterised between two strips may overwrite them; the next strip must then make
// them afresh, and however the areas fall (rows or columns) the pixels are those of one draw.
TEST_F(CircleDrawTest, CellsKeptBetweenStripsAreMadeAfreshAfterAnotherOutlineUsedTheBuffer)
{
    circle.setPainter(painter);
    const Rect all = circle.getMinimalRect();
    circle.draw(all);
    const auto whole = painter.coverage;
    ASSERT_FALSE(whole.empty());

    const int16 half = static_cast<int16>(all.height / 2);
    const int16 mid = static_cast<int16>(all.width / 2);
    const struct
    {
        const char* what;
        Rect first, second;
        bool otherOutline;
    } cases[] = {
        {"two strips", Rect(all.x, all.y, all.width, half),
         Rect(all.x, static_cast<int16>(all.y + half), all.width, static_cast<int16>(all.height - half)),
         false},
        {"another outline between the strips", Rect(all.x, all.y, all.width, half),
         Rect(all.x, static_cast<int16>(all.y + half), all.width, static_cast<int16>(all.height - half)),
         true},
        {"a one-row first strip", Rect(all.x, all.y, all.width, 1),
         Rect(all.x, static_cast<int16>(all.y + 1), all.width, static_cast<int16>(all.height - 1)), true},
        {"left and right halves", Rect(all.x, all.y, mid, all.height),
         Rect(static_cast<int16>(all.x + mid), all.y, static_cast<int16>(all.width - mid), all.height),
         false},
    };
    for (const auto& k : cases)
    {
        setCellBuffer(3600);
        painter.clear();
        circle.draw(k.first);
        if (k.otherOutline)
        {
            // A tall thin bar: two cells in each of 200 rows fill most of the 449 cells.
            RecordingPainter elsewhere;
            Canvas bar(&elsewhere, Rect(0, 0, 240, 320), Rect(0, 0, 240, 320), 255);
            bar.moveTo(CWRUtil::toQ5<float>(10.5f), CWRUtil::toQ5<int>(0));
            bar.lineTo(CWRUtil::toQ5<float>(12.5f), CWRUtil::toQ5<int>(0));
            bar.lineTo(CWRUtil::toQ5<float>(12.5f), CWRUtil::toQ5<int>(200));
            bar.lineTo(CWRUtil::toQ5<float>(10.5f), CWRUtil::toQ5<int>(200));
            ASSERT_TRUE(bar.render());
            ASSERT_FALSE(elsewhere.coverage.empty());
        }
        circle.draw(k.second);
        EXPECT_EQ(whole, painter.coverage) << k.what;
    }
}

// The memory usage report sizes the buffer for the areas drawn: with it on, a strip must not be
// drawn from cells of the whole shape, whose outline needs more.
TEST_F(CircleDrawTest, TheMemoryUsageReportSpeaksOfTheAreaDrawn)
{
    circle.setPainter(painter);
    const Rect all = circle.getMinimalRect();
    circle.draw(all);
    const unsigned wholeBytes = CanvasWidgetRenderer::getUsedBufferSize();

    setCellBuffer(3600);
    CanvasWidgetRenderer::setWriteMemoryUsageReport(true);
    testing::internal::CaptureStdout();
    circle.draw(Rect(all.x, all.y, all.width, static_cast<int16>(all.height / 2)));
    const std::string printed = testing::internal::GetCapturedStdout();
    CanvasWidgetRenderer::setWriteMemoryUsageReport(false);
    const unsigned stripBytes = CanvasWidgetRenderer::getUsedBufferSize();
    EXPECT_LT(stripBytes, wholeBytes);
    EXPECT_EQ("CWR requires " + std::to_string(stripBytes) + " bytes\n", printed);
}

TEST_F(CircleDrawTest, AreasInTheHoleOrOutsideAreRejectedWithoutDrawing)
{
    circle.setArc(0, 360);
    circle.setPainter(painter);
    const Rect rejected[] = {Rect(110, 110, 20, 20), Rect(0, 200, 20, 20), Rect(0, 0, 10, 10)};
    for (const Rect& area : rejected)
    {
        EXPECT_TRUE(circle.drawCanvasWidget(area));
    }
    EXPECT_EQ(0, hal.locks);
    EXPECT_TRUE(painter.spans.empty());

    EXPECT_TRUE(circle.drawCanvasWidget(Rect(110, 10, 20, 20))); // on the ring
    EXPECT_EQ(1, hal.locks);
    EXPECT_EQ(hal.locks, hal.unlocks);
    EXPECT_FALSE(painter.spans.empty());
}

// Area of the disc of radius rad centred at cy that lies between the lines y = a and y = b.
double discArea(double cy, double rad, double a, double b)
{
    if (rad <= 0)
    {
        return 0;
    }
    const auto G = [&](double t)
    {
        double u = (t - cy) / rad;
        u = u < -1 ? -1 : (u > 1 ? 1 : u);
        return rad * rad * (u * std::sqrt(1 - u * u) + std::asin(u));
    };
    return G(b) - G(a);
}

typedef std::vector<std::array<double, 2>> Polygon;

// Part of a polygon between the lines y = y0 and y = y1 (Sutherland-Hodgman; edges that the
// clipping adds along the lines cancel in the signed area).
Polygon clipRows(const Polygon& in, double y0, double y1)
{
    Polygon out = in;
    for (int side = 0; side < 2; side++)
    {
        const auto inside = [&](const std::array<double, 2>& p)
        { return side == 0 ? p[1] >= y0 : p[1] <= y1; };
        const double yc = side == 0 ? y0 : y1;
        Polygon next;
        for (size_t i = 0; i < out.size(); i++)
        {
            const std::array<double, 2>& a = out[i];
            const std::array<double, 2>& b = out[(i + 1) % out.size()];
            if (inside(a))
            {
                next.push_back(a);
            }
            if (inside(a) != inside(b))
            {
                const double t = (yc - a[1]) / (b[1] - a[1]);
                next.push_back({a[0] + t * (b[0] - a[0]), yc});
            }
        }
        out = next;
    }
    return out;
}

double signedArea(const Polygon& p)
{
    double sum = 0;
    for (size_t i = 0; i < p.size(); i++)
    {
        const std::array<double, 2>& a = p[i];
        const std::array<double, 2>& b = p[(i + 1) % p.size()];
        sum += a[0] * b[1] - b[0] * a[1];
    }
    return sum / 2;
}

// Summed coverage of each row against geometry: within one pixel of the true disc or ring, and
// within half a pixel of the polygon actually sent (edge crossings are placed on the 1/32 grid
// and each edge pixel's coverage is quantised).
TEST_F(CircleDrawTest, RowCoverageMatchesTheAnalyticArea)
{
    setCellBuffer(1 << 16);
    struct Case
    {
        const char* what;
        int lineWidth, precision;
        double outer, inner;
    } cases[] = {
        {"filled disc", 0, 1, 50.0, 0.0},
        {"ring", 10, 1, 50.0, 40.0},
        {"coarse ring", 10, 5, 50.0, 40.0},
    };
    for (const Case& k : cases)
    {
        TestCircle c;
        c.setPosition(0, 0, 120, 120);
        c.setCenter(60, 60);
        c.setRadius(k.lineWidth ? 45 : 50);
        c.setLineWidth(k.lineWidth);
        c.setPrecision(k.precision);
        c.setPainter(painter);
        painter.clear();
        c.draw(Rect(0, 0, 120, 120));

        VertexCanvas vertices(&painter);
        c.buildOutline(vertices);
        Polygon polygon;
        for (const auto& p : vertices.points)
        {
            polygon.push_back({p[0] / 32.0, p[1] / 32.0});
        }
        for (int y = 0; y < 120; y++)
        {
            const double painted = painter.rowSum(y) / 255.0;
            if (k.precision == 1)
            {
                const double ring = discArea(60, k.outer, y, y + 1) - discArea(60, k.inner, y, y + 1);
                EXPECT_NEAR(ring, painted, 1.0) << k.what << ", row " << y;
            }
            EXPECT_NEAR(signedArea(clipRows(polygon, y, y + 1)), painted, 0.5) << k.what << ", row " << y;
        }
    }
}

TEST_F(CircleDrawTest, WideLineBecomesAFilledShapeOfTheSameOuterRadius)
{
    setCellBuffer(1 << 16);
    Circle wide;
    wide.setPosition(0, 0, 80, 80);
    wide.setCenter(40, 40);
    wide.setRadius(10);
    wide.setLineWidth(30); // outer radius 25, inner edge at the centre
    wide.setPainter(painter);
    wide.draw(Rect(0, 0, 80, 80));
    const auto wideCoverage = painter.coverage;

    Circle disc;
    disc.setPosition(0, 0, 80, 80);
    disc.setCenter(40, 40);
    disc.setRadius(25);
    disc.setPainter(painter);
    painter.clear();
    disc.draw(Rect(0, 0, 80, 80));

    for (const auto& p : painter.coverage)
    {
        const auto it = wideCoverage.find(p.first);
        const int wideValue = it == wideCoverage.end() ? 0 : it->second;
        EXPECT_NEAR(p.second, wideValue, 2) << "pixel " << p.first.first << "," << p.first.second;
    }
    EXPECT_EQ(painter.coverage.size(), wideCoverage.size());
}

// One image with a grid of variants: round and straight ends, a full ring, a filled sector, a
// half-transparent disc and a reversed arc, each in an 80 x 80 cell on black.
TEST_F(CircleDrawTest, VariantsMatchTheGoldenImage)
{
    setCellBuffer(1 << 16);
    for (uint16& p : hal.buffer0)
    {
        p = 0;
    }
    struct Variant
    {
        int start, end, lineWidth, capPrecision, precision;
        uint8_t alpha;
        colortype color;
    } variants[] = {
        {20, 110, 8, 10, 5, 255, Color::getColorFromRGB(255, 255, 255)},
        {20, 110, 8, 180, 5, 255, Color::getColorFromRGB(255, 64, 64)},
        {0, 360, 6, 180, 5, 255, Color::getColorFromRGB(64, 255, 64)},
        {0, 90, 0, 180, 5, 255, Color::getColorFromRGB(64, 128, 255)},
        {0, 360, 0, 180, 10, 128, Color::getColorFromRGB(255, 255, 255)},
        {300, 200, 12, 30, 5, 255, Color::getColorFromRGB(255, 255, 0)},
    };
    for (int i = 0; i < 6; i++)
    {
        const Variant& v = variants[i];
        PainterRGB565 colour(v.color);
        Circle c;
        c.setPosition(static_cast<int16>((i % 3) * 80), static_cast<int16>((i / 3) * 80), 80, 80);
        c.setCenter(40, 40);
        c.setRadius(30);
        c.setLineWidth(v.lineWidth);
        c.setArc(v.start, v.end);
        c.setCapPrecision(v.capPrecision);
        c.setPrecision(v.precision);
        c.setAlpha(v.alpha);
        c.setPainter(colour);
        c.draw(Rect(0, 0, 80, 80));
    }
    const std::string golden =
        std::string(HMI_SOURCE_DIR) + "/tests/widgets_canvas/golden/circle_variants.png";
    EXPECT_TRUE(matchesGolden(golden, toRGB(hal.buffer0.data(), W, 240, 160), 240, 160));
}
} // namespace
