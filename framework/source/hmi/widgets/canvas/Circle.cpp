// The circle as one closed polygon, and its cheap invalidation.
//
// Shape: the outer edge is walked clockwise from the start angle to the end angle, with vertices
// at both ends and at every multiple of the vertex step between them; then the round cap around the
// end point, the inner edge walked back to the start, and the cap around the start point. A filled
// shape is the outer edge alone, closed through the centre for a sector. A full ring joins its
// outer and inner circles by two coinciding radial edges walked in opposite directions; the inner
// circle, walked counter-clockwise, cuts the hole under the non-zero winding rule.
//
// Points are placed with a doubled radius ("radius2", twice the wanted distance, Q5), halved after
// the Q5 x Q15 product, so half pixels of the line width survive.
//
// Invalidation: when only the arc's ends move, the changed area is the part of the ring between the
// old and the new end, widened to the nearest fixed vertex (the polygon edge from the moving end to
// it changes too). All angles are Q5 degrees (1/32 degree); one turn is 11520.
//
// Outline cache: a frame draws the arc once per dirty rectangle, and the polygon is the same in
// all of them. The last polygon built (up to OutlineCache::CAPACITY points) is kept with the
// shape's parameters it came from and replayed while they stay the same; a larger polygon is
// computed for every draw. Drawing happens on one thread, so one cache serves every circle.
//
// Cells: the first draw of a frame inside the minimal rect asks the renderer to keep the cells of
// the polygon over the whole minimal rect, and every dirty rectangle of the frame is swept out of
// them (Canvas::drawFromKeptCells).
//
// Range: angles may lie anywhere in the Q5 range. Before any loop over an arc, the arc is moved by
// whole periods of everything the loop depends on (a turn for the sine, a turn and the vertex
// step for the polygon) so that it starts in the first period, and an arc of a turn or more is
// the whole circle: the loops stay short and the results are those of the unmoved arc.

#include <hmi/widgets/canvas/Circle.hpp>
#include <hmi/canvas_widget_renderer/CanvasWidgetRenderer.hpp>
#include <hmi/hal/HAL.hpp>

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace hmi
{
namespace
{
typedef CWRUtil::Q5 Q5;

const int32 QUARTER_TURN = 90 * 32; // Q5 degrees
const int32 HALF_TURN = 180 * 32;   // Q5 degrees
const int32 FULL_TURN = 360 * 32;   // Q5 degrees

void swapQ5(Q5& a, Q5& b)
{
    const Q5 t = a;
    a = b;
    b = t;
}

// Shifts start..end (start <= end) by whole turns so that start lands in the first turn, exactly
// as the Q5 quotient k = start / 360 degrees would, without its v x 32 overflow for large angles.
// An arc longer than a turn is cut to one turn first: both are the whole circle, and the end then
// stays in range.
void reduceToFirstTurn(Q5& start, Q5& end)
{
    const int64 length = std::min<int64>(static_cast<int64>(end.v) - start.v, FULL_TURN);
    int64 s = start.v;
    if (s >= FULL_TURN)
    {
        s -= s / FULL_TURN * FULL_TURN;
    }
    else if (s < 0)
    {
        s += (-s / FULL_TURN + 1) * FULL_TURN;
    }
    start = Q5(static_cast<int32>(s));
    end = Q5(static_cast<int32>(s + length));
}

// Orders start..end, makes an arc of a turn or more the whole circle 0..360 degrees and moves any
// other arc by whole multiples of `period` (a multiple of a turn) so that it starts in [0, period).
void reduceToFirstPeriod(Q5& start, Q5& end, int64 period)
{
    int64 s = start.v;
    int64 e = end.v;
    if (e < s)
    {
        std::swap(s, e);
    }
    if (e - s >= FULL_TURN)
    {
        start = Q5(0);
        end = Q5(FULL_TURN);
        return;
    }
    int64 periods = s / period;
    if (s < periods * period)
    {
        periods--;
    }
    start = Q5(static_cast<int32>(s - periods * period));
    end = Q5(static_cast<int32>(e - periods * period));
}

// The polygon of the last circle outlined, and what it was built from.
struct OutlineCache
{
    static const int CAPACITY = 64; // points

    struct Key
    {
        int32 centerX, centerY, radius, lineWidth, arcStart, arcEnd;
        uint8_t precision, capPrecision;

        bool operator==(const Key& k) const
        {
            return centerX == k.centerX && centerY == k.centerY && radius == k.radius &&
                   lineWidth == k.lineWidth && arcStart == k.arcStart && arcEnd == k.arcEnd &&
                   precision == k.precision && capPrecision == k.capPrecision;
        }
    };

    Key key;
    KeptCellsKey cellsKey;     ///< The key's words, for the cells the renderer keeps of it,
    bool cellsKeyMade = false; ///< made when first asked for.
    bool valid = false;
    bool overflowed = false; ///< More points than CAPACITY: not kept.
    int numPoints = 0;
    int checkAt = -1; ///< Points sent before the cell buffer is checked, -1 for none.
    Q5 x[CAPACITY];
    Q5 y[CAPACITY];
} outlineCache;

// Polygons whose points and areas all lie within this many pixels of the widget's origin are
// rasterised the same way over any part of the widget (the cell stepping is then exact, with no
// segment cut at the edge of its range).
const int32 CELL_CACHE_RANGE = 4096 * 32; // Q5

OutlineCache::Key shapeKey(const Q5& centerX, const Q5& centerY, const Q5& radius, const Q5& lineWidth,
                           const Q5& arcStart, const Q5& arcEnd, uint8_t precision, uint8_t capPrecision)
{
    return {centerX.v, centerY.v, radius.v, lineWidth.v, arcStart.v, arcEnd.v, precision, capPrecision};
}

// The minimal rect of the last shape asked for it, with the widget size it was cut to.
struct MinimalRectCache
{
    OutlineCache::Key key;
    int16 width = 0;
    int16 height = 0;
    bool valid = false;
    Rect rect;
} minimalRectCache;

// True when the kept polygon and the area lie within CELL_CACHE_RANGE of the widget's origin.
bool withinCellCacheRange(const OutlineCache& polygon, const Rect& area)
{
    if (polygon.overflowed || area.right() > CELL_CACHE_RANGE / 32 || area.bottom() > CELL_CACHE_RANGE / 32)
    {
        return false;
    }
    for (int i = 0; i < polygon.numPoints; i++)
    {
        if (std::abs(polygon.x[i].v) > CELL_CACHE_RANGE || std::abs(polygon.y[i].v) > CELL_CACHE_RANGE)
        {
            return false;
        }
    }
    return true;
}

// Receives the polygon of a circle: straight into a canvas, or into the cache.
class CanvasSink
{
public:
    explicit CanvasSink(Canvas& c) : canvas(c) {}
    void moveTo(const Q5& x, const Q5& y) { canvas.moveTo(x, y); }
    void lineTo(const Q5& x, const Q5& y) { canvas.lineTo(x, y); }
    bool tooComplex() { return canvas.wasOutlineTooComplex(); }

private:
    Canvas& canvas;
};

class CacheSink
{
public:
    void moveTo(const Q5& x, const Q5& y) { lineTo(x, y); }
    void lineTo(const Q5& x, const Q5& y)
    {
        OutlineCache& c = outlineCache;
        if (c.numPoints == OutlineCache::CAPACITY)
        {
            c.overflowed = true;
            return;
        }
        c.x[c.numPoints] = x;
        c.y[c.numPoints] = y;
        c.numPoints++;
    }
    bool tooComplex()
    {
        outlineCache.checkAt = outlineCache.numPoints;
        return false;
    }
};

// Smallest multiple of QUARTER_TURN at or above v.
int32 ceilQuarterTurn(int32 v)
{
    int32 q = v / QUARTER_TURN;
    if (q * QUARTER_TURN < v)
    {
        q++;
    }
    return q * QUARTER_TURN;
}
} // namespace

Circle::Circle()
    : CanvasWidget(), centerX(0), centerY(0), radius(0), arcStart(0), arcEnd(FULL_TURN), lineWidth(0),
      precision(5), capPrecision(180)
{
    setWidthHeight(0, 0);
}

void Circle::setPrecision(const int step)
{
    precision = static_cast<uint8_t>(step < 1 ? 1 : (step > 120 ? 120 : step));
}

void Circle::setCapPrecision(const int step)
{
    capPrecision = static_cast<uint8_t>(step < 1 ? 1 : (step > 180 ? 180 : step));
}

// The remainders lie within a step of 0, so they need no more than 32 bits (-v % step is
// -(v % step), also for the most negative v); the sum or difference is taken in unsigned 32 bits,
// so a result beyond the range keeps its low 32 bits like every other Q5 operation.
Q5 Circle::ceilStep(const Q5& v) const
{
    const int32 step = CWRUtil::toQ5<int>(precision).v;
    const int32 up = (step - v.v % step) % step;
    return Q5(static_cast<int32>(static_cast<uint32>(v.v) + static_cast<uint32>(up)));
}

Q5 Circle::floorStep(const Q5& v) const
{
    const int32 step = CWRUtil::toQ5<int>(precision).v;
    const int32 down = (step + v.v % step) % step;
    return Q5(static_cast<int32>(static_cast<uint32>(v.v) - static_cast<uint32>(down)));
}

void Circle::updateArc(const Q5& setStartAngle, const Q5& setEndAngle)
{
    Q5 startNew = setStartAngle;
    Q5 endNew = setEndAngle;
    if (arcStart == startNew && arcEnd == endNew)
    {
        return;
    }

    // Order both pairs and bring them to the same turn.
    if (arcStart > arcEnd)
    {
        swapQ5(arcStart, arcEnd);
    }
    if (startNew > endNew)
    {
        swapQ5(startNew, endNew);
    }
    reduceToFirstTurn(arcStart, arcEnd);
    if (arcEnd.v - arcStart.v > FULL_TURN)
    {
        arcEnd = Q5(arcStart.v + FULL_TURN);
    }
    reduceToFirstTurn(startNew, endNew);

    if (endNew.v - startNew.v >= FULL_TURN)
    {
        startNew = arcStart;
        endNew = Q5(startNew.v + FULL_TURN);
    }
    else if (arcEnd.v - arcStart.v >= FULL_TURN)
    {
        arcStart = startNew;
        arcEnd = Q5(arcStart.v + FULL_TURN);
    }
    if (startNew > arcEnd && endNew.v - FULL_TURN >= arcStart.v)
    {
        startNew -= Q5(FULL_TURN);
        endNew -= Q5(FULL_TURN);
    }
    if (arcStart > endNew && arcEnd.v - FULL_TURN >= startNew.v)
    {
        arcStart -= Q5(FULL_TURN);
        arcEnd -= Q5(FULL_TURN);
    }

    if (startNew > arcEnd || endNew < arcStart)
    {
        Rect r = getMinimalRect(arcStart, arcEnd);
        invalidateRect(r);
        r = getMinimalRect(startNew, endNew);
        invalidateRect(r);
    }
    else
    {
        if (arcStart != startNew)
        {
            Rect r = getMinimalRectForUpdatedStartAngle(startNew);
            invalidateRect(r);
        }
        if (arcEnd != endNew)
        {
            Rect r = getMinimalRectForUpdatedEndAngle(endNew);
            invalidateRect(r);
        }
    }

    // The arc as given, moved by whole turns so that its start lies in [0, 360) degrees. An end
    // that would leave the range is brought to one turn from the start: still the whole circle.
    int64 s = setStartAngle.v;
    int64 e = setEndAngle.v;
    int64 turns = s / FULL_TURN;
    if (s < turns * FULL_TURN)
    {
        turns--;
    }
    s -= turns * FULL_TURN;
    e -= turns * FULL_TURN;
    if (e > INT32_MAX || e < INT32_MIN)
    {
        e = e > s ? s + FULL_TURN : s - FULL_TURN;
    }
    arcStart = Q5(static_cast<int32>(s));
    arcEnd = Q5(static_cast<int32>(e));
}

Rect Circle::getMinimalRect() const
{
    // Asked for by every draw and invalidation of a frame; the shape changes at most once.
    const OutlineCache::Key key =
        shapeKey(centerX, centerY, radius, lineWidth, arcStart, arcEnd, precision, capPrecision);
    MinimalRectCache& c = minimalRectCache;
    if (!c.valid || !(c.key == key) || c.width != getWidth() || c.height != getHeight())
    {
        c.key = key;
        c.width = getWidth();
        c.height = getHeight();
        c.rect = getMinimalRect(arcStart, arcEnd);
        c.valid = true;
    }
    return c.rect;
}

Rect Circle::getMinimalRect(Q5 start, Q5 end) const
{
    Q5 xMin = CWRUtil::toQ5<int>(getWidth());
    Q5 xMax = CWRUtil::toQ5<int>(0);
    Q5 yMin = CWRUtil::toQ5<int>(getHeight());
    Q5 yMax = CWRUtil::toQ5<int>(0);
    calculateMinimalRect(start, end, xMin, xMax, yMin, yMax);
    return Rect(static_cast<int16>(xMin.to<int>() - 1), static_cast<int16>(yMin.to<int>() - 1),
                static_cast<int16>(xMax.to<int>() - xMin.to<int>() + 2),
                static_cast<int16>(yMax.to<int>() - yMin.to<int>() + 2));
}

void Circle::calculateMinimalRect(Q5 start, Q5 end, Q5& xMin, Q5& xMax, Q5& yMin, Q5& yMax) const
{
    // The samples below repeat with every turn.
    reduceToFirstPeriod(start, end, FULL_TURN);

    // The extremes lie at the ends or where the arc crosses an axis.
    const bool filled = lineWidth.v == 0;
    const Q5 halfLineWidth = (lineWidth + Q5(1)) / 2;
    const auto sample = [&](const Q5& angle)
    {
        if (filled)
        {
            updateMinMaxAngleSolid(angle, xMin, xMax, yMin, yMax);
        }
        else
        {
            updateMinMaxAngleLine(angle, halfLineWidth, xMin, xMax, yMin, yMax);
        }
    };
    sample(start);
    int32 axis = ceilQuarterTurn(start.v + 1);
    bool endTaken = false;
    for (; axis <= end.v; axis += QUARTER_TURN)
    {
        sample(Q5(axis));
        endTaken = axis == end.v;
    }
    if (!endTaken)
    {
        sample(end);
    }
    if (filled)
    {
        updateMinMaxX(centerX, xMin, xMax);
        updateMinMaxY(centerY, yMin, yMax);
    }
}

Rect Circle::getMinimalRectForUpdatedStartAngle(const Q5& startAngle) const
{
    const Q5 s = arcStart;
    const Q5 e = arcEnd;
    const Q5& n = startAngle;
    Q5 lo;
    Q5 hi;
    if (s < e)
    {
        if (n < s)
        {
            lo = n;
            hi = ceilStep(s);
            if (hi >= e)
            {
                hi = e;
            }
        }
        else if (n < e)
        {
            lo = s;
            hi = ceilStep(n);
            if (hi >= e)
            {
                hi = e;
            }
        }
        else
        {
            lo = s;
            hi = n;
        }
    }
    else
    {
        if (n > s)
        {
            lo = floorStep(s);
            if (lo <= e)
            {
                lo = e;
            }
            hi = n;
        }
        else if (n > e)
        {
            lo = floorStep(n);
            if (lo <= e)
            {
                lo = e;
            }
            hi = s;
        }
        else
        {
            lo = n;
            hi = s;
        }
    }
    return getMinimalRect(lo, hi);
}

Rect Circle::getMinimalRectForUpdatedEndAngle(const Q5& endAngle) const
{
    const Q5 s = arcStart;
    const Q5 e = arcEnd;
    const Q5& n = endAngle;
    Q5 lo;
    Q5 hi;
    if (s < e)
    {
        if (n > e)
        {
            lo = floorStep(e);
            if (lo <= s)
            {
                lo = s;
            }
            hi = n;
        }
        else if (n > s)
        {
            lo = floorStep(n);
            if (lo <= s)
            {
                lo = s;
            }
            hi = e;
        }
        else
        {
            lo = n;
            hi = e;
        }
    }
    else
    {
        if (n < e)
        {
            lo = n;
            hi = ceilStep(e);
            if (hi >= s)
            {
                hi = s;
            }
        }
        else if (n < s)
        {
            lo = e;
            hi = ceilStep(n);
            if (hi >= s)
            {
                hi = s;
            }
        }
        else
        {
            lo = e;
            hi = n;
        }
    }
    return getMinimalRect(lo, hi);
}

bool Circle::drawCanvasWidget(const Rect& invalidatedArea) const
{
    // Quick rejection of areas inside the hole or outside the outer circle, in whole pixels.
    // Squares are formed in 64 bits: a 16-bit distance squared does not fit in 32.
    const int cx = centerX.to<short>();
    const int cy = centerY.to<short>();
    int64 outer;
    if (lineWidth.v != 0)
    {
        const int64 dx = std::max(abs(cx - invalidatedArea.x), abs(cx - invalidatedArea.right())) + 1;
        const int64 dy = std::max(abs(cy - invalidatedArea.y), abs(cy - invalidatedArea.bottom())) + 1;
        const Q5 innerRadius = radius - lineWidth / 2;
        // The inner polygon's edges are at least this far from the centre.
        const int64 hole = (innerRadius * CWRUtil::cosine((precision + 1) / 2)).to<int>();
        if (innerRadius.v > 0 && dx * dx + dy * dy < hole * hole)
        {
            return true;
        }
        outer = (radius + lineWidth / 2).to<int>() + 1;
    }
    else
    {
        outer = radius.to<int>() + 1;
    }
    const int64 nx = cx - std::max<int>(invalidatedArea.x, std::min<int>(invalidatedArea.right(), cx));
    const int64 ny = cy - std::max<int>(invalidatedArea.y, std::min<int>(invalidatedArea.bottom(), cy));
    if (nx * nx + ny * ny > outer * outer)
    {
        return true;
    }

    if (drawFromKeptCells(invalidatedArea))
    {
        return true;
    }
    Canvas canvas(&getPainter(), getAbsoluteRect(), invalidatedArea, getAlpha());
    return buildOutline(canvas) && canvas.render();
}

bool Circle::buildOutline(Canvas& canvas) const
{
    refreshOutline();
    const OutlineCache& c = outlineCache;
    if (c.overflowed)
    {
        CanvasSink direct(canvas);
        return emitOutline(direct);
    }
    for (int i = 0; i < c.numPoints; i++)
    {
        if (i == c.checkAt && canvas.wasOutlineTooComplex())
        {
            return false;
        }
        if (i == 0)
        {
            canvas.moveTo(c.x[0], c.y[0]);
        }
        else
        {
            canvas.lineTo(c.x[i], c.y[i]);
        }
    }
    return c.checkAt != c.numPoints || !canvas.wasOutlineTooComplex();
}

void Circle::refreshOutline() const
{
    const OutlineCache::Key key =
        shapeKey(centerX, centerY, radius, lineWidth, arcStart, arcEnd, precision, capPrecision);
    OutlineCache& c = outlineCache;
    if (!c.valid || !(c.key == key))
    {
        c.key = key;
        c.numPoints = 0;
        c.checkAt = -1;
        c.overflowed = false;
        CacheSink recorder;
        emitOutline(recorder);
        c.cellsKeyMade = false;
        c.valid = true;
    }
}

bool Circle::drawFromKeptCells(const Rect& invalidatedArea) const
{
    const Rect area = getMinimalRect() & Rect(0, 0, getWidth(), getHeight());
    if (!area.includes(invalidatedArea) || invalidatedArea == area)
    {
        return false;
    }
    refreshOutline();
    OutlineCache& polygon = outlineCache;
    if (!polygon.cellsKeyMade)
    {
        static const char kind = 0; // circles' cells, told apart from other widgets' by this address
        const OutlineCache::Key& k = polygon.key;
        polygon.cellsKey = {&kind,
                            {k.centerX, k.centerY, k.radius, k.lineWidth, k.arcStart, k.arcEnd,
                             static_cast<int32>(k.precision), static_cast<int32>(k.capPrecision)},
                            Rect()};
        polygon.cellsKeyMade = true;
    }
    KeptCellsKey key = polygon.cellsKey;
    key.area = area;
    return Canvas::drawFromKeptCells(&getPainter(), getAbsoluteRect(), area, invalidatedArea, getAlpha(), key,
                                     [this, &area](Canvas& builder)
                                     {
                                         // Cells of a polygon out of range are not kept.
                                         return withinCellCacheRange(outlineCache, area) &&
                                                buildOutline(builder);
                                     });
}

template <class Sink> bool Circle::emitOutline(Sink& sink) const
{
    // The vertices lie at multiples of the step and their points repeat with every turn: the
    // polygon repeats with the least common multiple of both.
    Q5 start = arcStart;
    Q5 end = arcEnd;
    reduceToFirstPeriod(start, end, static_cast<int64>(std::lcm(360, static_cast<int>(precision))) * 32);
    const bool fullCircle = end.v - start.v >= FULL_TURN;

    Q5 r = radius;
    Q5 w = lineWidth;
    if (lineWidth > radius * 2)
    {
        // Same outer edge, inner edge at the centre.
        w = radius + lineWidth / 2;
        r = w / 2;
    }
    const Q5 step = CWRUtil::toQ5<int>(precision);

    // Outer edge, clockwise.
    const Q5 outerRadius2 = r * 2 + w;
    Q5 a = start;
    sink.moveTo(pointX(centerX, a, outerRadius2), pointY(centerY, a, outerRadius2));
    for (Q5 s = ceilStep(a + CWRUtil::toQ5<int>(1)); s <= end; s += step)
    {
        a = s;
        sink.lineTo(pointX(centerX, a, outerRadius2), pointY(centerY, a, outerRadius2));
    }
    if (a < end)
    {
        sink.lineTo(pointX(centerX, end, outerRadius2), pointY(centerY, end, outerRadius2));
    }

    if (w.v == 0)
    {
        if (!fullCircle)
        {
            sink.lineTo(centerX, centerY);
        }
        return true;
    }

    if (sink.tooComplex())
    {
        return false;
    }
    const Q5 capStep = CWRUtil::toQ5<int>(capPrecision);

    // Cap around the end point.
    if (!fullCircle)
    {
        const Q5 px = centerX + r * CWRUtil::sine(end);
        const Q5 py = centerY - r * CWRUtil::cosine(end);
        for (Q5 i = end + capStep; i.v < end.v + HALF_TURN; i += capStep)
        {
            sink.lineTo(pointX(px, i, w), pointY(py, i, w));
        }
    }

    // Inner edge, counter-clockwise.
    const Q5 innerRadius2 = r * 2 - w;
    if (a < end)
    {
        sink.lineTo(pointX(centerX, end, innerRadius2), pointY(centerY, end, innerRadius2));
    }
    for (Q5 s = a; s >= start; s -= step)
    {
        a = s;
        sink.lineTo(pointX(centerX, a, innerRadius2), pointY(centerY, a, innerRadius2));
    }
    if (a > start)
    {
        sink.lineTo(pointX(centerX, start, innerRadius2), pointY(centerY, start, innerRadius2));
    }

    // Cap around the start point.
    if (!fullCircle)
    {
        const Q5 px = centerX + r * CWRUtil::sine(start);
        const Q5 py = centerY - r * CWRUtil::cosine(start);
        for (Q5 i = start - Q5(HALF_TURN) + capStep; i < start; i += capStep)
        {
            sink.lineTo(pointX(px, i, w), pointY(py, i, w));
        }
    }
    return true;
}

Q5 Circle::pointX(const Q5& x, const Q5& angle, const Q5& radius2)
{
    return x + (radius2 * CWRUtil::sine(angle)) / 2;
}

Q5 Circle::pointY(const Q5& y, const Q5& angle, const Q5& radius2)
{
    return y - (radius2 * CWRUtil::cosine(angle)) / 2;
}

void Circle::moveToAngleRadius2(Canvas& canvas, const Q5& angle, const Q5& radius2) const
{
    canvas.moveTo(pointX(centerX, angle, radius2), pointY(centerY, angle, radius2));
}

void Circle::lineToAngleRadius2(Canvas& canvas, const Q5& angle, const Q5& radius2) const
{
    lineToXYAngleRadius2(canvas, centerX, centerY, angle, radius2);
}

void Circle::lineToXYAngleRadius2(Canvas& canvas, const Q5& x, const Q5& y, const Q5& angle,
                                  const Q5& radius2) const
{
    canvas.lineTo(pointX(x, angle, radius2), pointY(y, angle, radius2));
}

void Circle::updateMinMaxX(const Q5& xValue, Q5& xMin, Q5& xMax) const
{
    if (xValue < xMin)
    {
        xMin = xValue;
    }
    if (xValue > xMax)
    {
        xMax = xValue;
    }
}

void Circle::updateMinMaxY(const Q5& yValue, Q5& yMin, Q5& yMax) const
{
    updateMinMaxX(yValue, yMin, yMax);
}

void Circle::updateMinMaxAngleSolid(const Q5& angle, Q5& xMin, Q5& xMax, Q5& yMin, Q5& yMax) const
{
    updateMinMaxX(centerX + radius * CWRUtil::sine(angle), xMin, xMax);
    updateMinMaxY(centerY - radius * CWRUtil::cosine(angle), yMin, yMax);
}

void Circle::updateMinMaxAngleLine(const Q5& angle, const Q5& halfLineWidth, Q5& xMin, Q5& xMax, Q5& yMin,
                                   Q5& yMax) const
{
    const Q5 x = centerX + radius * CWRUtil::sine(angle);
    const Q5 y = centerY - radius * CWRUtil::cosine(angle);
    updateMinMaxX(x - halfLineWidth, xMin, xMax);
    updateMinMaxX(x + halfLineWidth, xMin, xMax);
    updateMinMaxY(y - halfLineWidth, yMin, yMax);
    updateMinMaxY(y + halfLineWidth, yMin, yMax);
}
} // namespace hmi
