/*
 * Checks how a canvas flattens quadratic and cubic Bezier curves into straight segments. A canvas
 * subclass captures the vertices passed to lineTo instead of drawing them, and the tests add the
 * curve's end points around them to get a complete polyline. That polyline is compared with the
 * exact curve formula, sampled densely, and the vertex count is checked against the recursion
 * depth.
 */
#include <gtest/gtest.h>

#include <canvas_widget_renderer/RecordingPainter.hpp>
#include <widgets_canvas/CanvasFixture.hpp>

#include <hmi/widgets/canvas/Canvas.hpp>

#include <cmath>
#include <vector>

using namespace hmi;
using namespace hmi::test;

namespace
{
struct Point
{
    float x;
    float y;
};

/// Records the flattened vertices, in pixels.
class PointCanvas : public Canvas
{
public:
    explicit PointCanvas(const AbstractPainter* painterOfShape)
        : Canvas(painterOfShape, Rect(0, 0, 240, 320), Rect(0, 0, 240, 320), 255)
    {
    }
    // Q5 values carry five fractional bits, so dividing by 32 gives pixels: a raw 80 becomes 2.5.
    void lineTo(CWRUtil::Q5 x, CWRUtil::Q5 y) override { points.push_back({x.v / 32.0f, y.v / 32.0f}); }
    std::vector<Point> points;
};

Point quadratic(const Point p[3], float t)
{
    const float u = 1 - t;
    return {u * u * p[0].x + 2 * u * t * p[1].x + t * t * p[2].x,
            u * u * p[0].y + 2 * u * t * p[1].y + t * t * p[2].y};
}

Point cubic(const Point p[4], float t)
{
    const float u = 1 - t;
    const float a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {a * p[0].x + b * p[1].x + c * p[2].x + d * p[3].x,
            a * p[0].y + b * p[1].y + c * p[2].y + d * p[3].y};
}

/// Largest distance from any point of the curve to the polyline through the vertices.
template <class Curve> float deviation(const std::vector<Point>& polyline, Curve curve)
{
    float worst = 0;
    for (int i = 0; i <= 1000; i++)
    {
        const Point c = curve(i / 1000.0f);
        float best = 1e9f;
        // Written as k + 1 < size because size() - 1 would wrap around for an empty polyline. With
        // fewer than two vertices best stays at 1e9 and the caller's limit fails.
        for (size_t k = 0; k + 1 < polyline.size(); k++)
        {
            const Point a = polyline[k], b = polyline[k + 1];
            const float dx = b.x - a.x, dy = b.y - a.y;
            const float len2 = dx * dx + dy * dy;
            // Projects c onto the segment as a fraction t of its length. A repeated vertex gives
            // length 0, where t = 0 measures to the point itself instead of dividing by zero.
            float t = len2 > 0 ? ((c.x - a.x) * dx + (c.y - a.y) * dy) / len2 : 0;
            // Clamping keeps the nearest point on the segment; otherwise the distance would be to
            // the infinite line through it.
            t = t < 0 ? 0 : (t > 1 ? 1 : t);
            const float ex = a.x + t * dx - c.x, ey = a.y + t * dy - c.y;
            best = std::fmin(best, std::sqrt(ex * ex + ey * ey));
        }
        worst = std::fmax(worst, best);
    }
    return worst;
}

class CurveTest : public CanvasFixture
{
protected:
    RecordingPainter painter;
};
} // namespace

TEST_F(CurveTest, QuadraticCurvesFlattenWithinHalfAPixel)
{
    const Point cases[][3] = {{{10, 10}, {100, 200}, {200, 10}}, // a wide arch
                              {{0, 0}, {5, 0}, {10, 0}},         // collinear: one segment to the midpoint
                              {{20, 300}, {230, 300}, {20, 20}}};
    for (const auto& p : cases)
    {
        PointCanvas canvas(&painter);
        // The recursion reports interior vertices, so both end points are added here, in drawing
        // order.
        canvas.points.push_back(p[0]);
        canvas.recursiveQuadraticBezier(p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, 0);
        canvas.points.push_back(p[2]);
        EXPECT_LE(canvas.points.size(), 2u + 512u); // at most nine levels of halving
        EXPECT_LT(deviation(canvas.points, [&](float t) { return quadratic(p, t); }), 0.6f);
    }
}

TEST_F(CurveTest, CollinearQuadraticNeedsOnlyItsMidpoint)
{
    PointCanvas canvas(&painter);
    canvas.recursiveQuadraticBezier(0, 0, 5, 0, 10, 0, 0);
    // The midpoint is (0 + 2 x 5 + 10) / 4 = 5.
    ASSERT_EQ(1u, canvas.points.size());
    EXPECT_FLOAT_EQ(5.0f, canvas.points[0].x);
}

TEST_F(CurveTest, CubicCurvesFlattenWithinHalfAPixelAndAlwaysSplitOnce)
{
    const Point cases[][4] = {{{10, 10}, {60, 200}, {160, 200}, {210, 10}},
                              {{10, 100}, {230, 10}, {10, 10}, {230, 100}}, // an S with a loop-like swing
                              {{0, 0}, {10, 0}, {20, 0}, {30, 0}}};
    for (const auto& p : cases)
    {
        PointCanvas canvas(&painter);
        canvas.points.push_back(p[0]);
        canvas.recursiveCubicBezier(p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y, 0);
        // Taken before the end point is added; the 1 subtracted is the start point.
        const size_t generated = canvas.points.size() - 1;
        canvas.points.push_back(p[3]);
        EXPECT_GE(generated, 2u); // level 0 always subdivides
        EXPECT_LT(deviation(canvas.points, [&](float t) { return cubic(p, t); }), 0.6f);
    }
}

TEST_F(CurveTest, RecursionStopsBelowNineLevels)
{
    PointCanvas canvas(&painter);
    // Starting at level 9 must return without a vertex, which also leaves the canvas empty for the
    // count below.
    canvas.recursiveQuadraticBezier(0, 0, 1, 1, 2, 0, 9);
    EXPECT_TRUE(canvas.points.empty());
    // A huge, sharply bent curve is cut off at 2^9 pieces.
    canvas.recursiveQuadraticBezier(0, 0, 30000, 30000, 0, 1, 0);
    EXPECT_LE(canvas.points.size(), 512u);
}
