#ifndef HMI_WIDGETS_CANVAS_CIRCLE_HPP
#define HMI_WIDGETS_CANVAS_CIRCLE_HPP

#include <hmi/widgets/canvas/CWRUtil.hpp>
#include <hmi/widgets/canvas/Canvas.hpp>
#include <hmi/widgets/canvas/CanvasWidget.hpp>

namespace hmi
{
/// A disc, ring, filled sector or arc of a ring with round or straight ends, anti-aliased.
///
/// Angles are degrees, 0 pointing up and growing clockwise: the point at angle a and distance d is
/// (centerX + d sin a, centerY - d cos a). An arc of 360 degrees or more is a full circle. A line
/// width of 0 draws a filled shape. When only the arc's ends move, updateArc invalidates two small
/// rectangles around them instead of the whole widget.
///
/// The setters do not invalidate; the caller does (typically invalidate()), except updateArc.
class Circle : public CanvasWidget
{
public:
    Circle();

    /// Centre in pixels, relative to the widget.
    template <class T> void setCenter(T x, T y)
    {
        centerX = CWRUtil::toQ5<T>(x);
        centerY = CWRUtil::toQ5<T>(y);
    }

    /// Distance from the centre to the middle of the line (the disc's radius when filled).
    /// Negative values and NaN store 0; floats beyond the Q5 range saturate.
    template <class T> void setRadius(T r)
    {
        radius = CWRUtil::toQ5<T>(r);
        if (radius.v < 0)
        {
            radius = CWRUtil::Q5(0);
        }
    }

    /// Line width in pixels; 0 fills. Negative values and NaN store 0; floats beyond the Q5 range
    /// saturate.
    template <class T> void setLineWidth(T width)
    {
        lineWidth = CWRUtil::toQ5<T>(width);
        if (lineWidth.v < 0)
        {
            lineWidth = CWRUtil::Q5(0);
        }
    }

    /// The arc in degrees, stored as given (floats beyond the Q5 range saturate, NaN gives 0).
    /// Any angle of the Q5 range may be given.
    template <class T> void setArc(T start, T end)
    {
        arcStart = CWRUtil::toQ5<T>(start);
        arcEnd = CWRUtil::toQ5<T>(end);
    }

    /// Moves the arc, invalidating only what changes.
    template <class T> void updateArc(T start, T end)
    {
        updateArc(CWRUtil::toQ5<T>(start), CWRUtil::toQ5<T>(end));
    }

    /// Moves the arc to start..end, invalidating only the parts that change, and stores it brought
    /// into one turn: the same arc, length and order, with the start in [0, 360) degrees. So the
    /// stored angles stay bounded however long an arc keeps turning.
    void updateArc(const CWRUtil::Q5& setStartAngle, const CWRUtil::Q5& setEndAngle);

    /// Whole degrees, truncated toward zero.
    int getArcStart() const { return arcStart.to<int>(); }
    int getArcEnd() const { return arcEnd.to<int>(); }

    /// Angle step between arc vertices in whole degrees, clamped to 1..120.
    void setPrecision(const int step);
    int getPrecision() const { return precision; }

    /// Angle step between round-cap vertices in whole degrees, clamped to 1..180; 180 cuts the
    /// ends straight.
    void setCapPrecision(const int step);
    int getCapPrecision() const { return capPrecision; }

    virtual Rect getMinimalRect() const;

    /// Bounding box of the arc start..end with one pixel of margin, widget-relative.
    Rect getMinimalRect(CWRUtil::Q5 start, CWRUtil::Q5 end) const;

    /// Widens xMin..xMax, yMin..yMax (not reset) to hold the arc start..end.
    void calculateMinimalRect(CWRUtil::Q5 start, CWRUtil::Q5 end, CWRUtil::Q5& xMin, CWRUtil::Q5& xMax,
                              CWRUtil::Q5& yMin, CWRUtil::Q5& yMax) const;

    /// What changes when the start moves to startAngle (the end to endAngle), the arc's stored
    /// ends as the reference; rounded out to the vertex step so the edge to the nearest fixed vertex
    /// is covered.
    Rect getMinimalRectForUpdatedStartAngle(const CWRUtil::Q5& startAngle) const;
    Rect getMinimalRectForUpdatedEndAngle(const CWRUtil::Q5& endAngle) const;

    virtual bool drawCanvasWidget(const Rect& invalidatedArea) const;

protected:
    /// Sends the closed polygon of the shape to canvas. Returns false when the outline became too
    /// complex on the way (the rest is then not sent).
    bool buildOutline(Canvas& canvas) const;

    void moveToAngleRadius2(Canvas& canvas, const CWRUtil::Q5& angle, const CWRUtil::Q5& radius2) const;
    void lineToAngleRadius2(Canvas& canvas, const CWRUtil::Q5& angle, const CWRUtil::Q5& radius2) const;
    void lineToXYAngleRadius2(Canvas& canvas, const CWRUtil::Q5& x, const CWRUtil::Q5& y,
                              const CWRUtil::Q5& angle, const CWRUtil::Q5& radius2) const;
    void updateMinMaxX(const CWRUtil::Q5& xValue, CWRUtil::Q5& xMin, CWRUtil::Q5& xMax) const;
    void updateMinMaxY(const CWRUtil::Q5& yValue, CWRUtil::Q5& yMin, CWRUtil::Q5& yMax) const;
    void updateMinMaxAngleSolid(const CWRUtil::Q5& angle, CWRUtil::Q5& xMin, CWRUtil::Q5& xMax,
                                CWRUtil::Q5& yMin, CWRUtil::Q5& yMax) const;
    void updateMinMaxAngleLine(const CWRUtil::Q5& angle, const CWRUtil::Q5& halfLineWidth, CWRUtil::Q5& xMin,
                               CWRUtil::Q5& xMax, CWRUtil::Q5& yMin, CWRUtil::Q5& yMax) const;

private:
    /// Brings the kept polygon up to date with the shape's parameters.
    void refreshOutline() const;
    /// Paints invalidatedArea from the sorted cells of the polygon over the whole minimal rect,
    /// kept by the renderer from the first draw of a frame for the others. False, painting nothing, when
    /// the shape or the area does not allow it; the caller then rasterises the area itself.
    bool drawFromKeptCells(const Rect& invalidatedArea) const;
    /// The polygon of buildOutline, sent to sink (a canvas or the outline cache).
    template <class Sink> bool emitOutline(Sink& sink) const;
    /// The point at angle and doubled distance radius2 from (x, y).
    static CWRUtil::Q5 pointX(const CWRUtil::Q5& x, const CWRUtil::Q5& angle, const CWRUtil::Q5& radius2);
    static CWRUtil::Q5 pointY(const CWRUtil::Q5& y, const CWRUtil::Q5& angle, const CWRUtil::Q5& radius2);

    /// Smallest multiple of the vertex step at or above v.
    CWRUtil::Q5 ceilStep(const CWRUtil::Q5& v) const;
    /// Largest multiple of the vertex step at or below v.
    CWRUtil::Q5 floorStep(const CWRUtil::Q5& v) const;

    CWRUtil::Q5 centerX;   ///< Pixels (Q5), widget-relative.
    CWRUtil::Q5 centerY;   ///< Pixels (Q5), widget-relative.
    CWRUtil::Q5 radius;    ///< Pixels (Q5), never negative.
    CWRUtil::Q5 arcStart;  ///< Degrees (Q5).
    CWRUtil::Q5 arcEnd;    ///< Degrees (Q5).
    CWRUtil::Q5 lineWidth; ///< Pixels (Q5), never negative; 0 fills.
    uint8_t precision;     ///< Vertex step on the arcs, whole degrees 1..120.
    uint8_t capPrecision;  ///< Vertex step on the caps, whole degrees 1..180.
};
} // namespace hmi

#endif
