#ifndef HMI_WIDGETS_CANVAS_CANVAS_HPP
#define HMI_WIDGETS_CANVAS_CANVAS_HPP

#include <hmi/canvas_widget_renderer/CanvasWidgetRenderer.hpp>
#include <hmi/canvas_widget_renderer/Rasterizer.hpp>
#include <hmi/hal/HAL.hpp>
#include <hmi/hal/Types.hpp>
#include <hmi/widgets/canvas/AbstractPainter.hpp>
#include <hmi/widgets/canvas/CWRUtil.hpp>

namespace hmi
{
/// One vector drawing operation for one invalidated area of a canvas widget: a polygon in widget
/// coordinates (CWRUtil::Q5, 1/32 pixel) is clipped coarsely against the area, rasterised and
/// painted into the locked frame buffer.
///
/// Lives on the stack for one drawCanvasWidget call. All canvases share the one cell buffer of
/// CanvasWidgetRenderer, so only one may exist at a time.
class Canvas
{
public:
    /// canvasAreaAbs is the widget's absolute rectangle, invalidatedAreaRel the area to draw,
    /// relative to the widget. Requires a registered cell buffer.
    Canvas(const AbstractPainter* const painter, const Rect& canvasAreaAbs, const Rect& invalidatedAreaRel,
           uint8_t globalAlpha);

    /// Destroys the rasteriser, which reports the cell usage.
    virtual ~Canvas();

    virtual void lineTo(CWRUtil::Q5 x, CWRUtil::Q5 y);

    /// Starts a new sub-path; an open one is closed first.
    virtual void moveTo(CWRUtil::Q5 x, CWRUtil::Q5 y);

    /// lineTo with whole-unit coordinates (pixels), converted with CWRUtil::toQ5.
    template <class T> void lineTo(T x, T y) { lineTo(CWRUtil::toQ5<T>(x), CWRUtil::toQ5<T>(y)); }

    /// Flattens the quadratic curve from (x1, y1) through the control point (x2, y2) to (x3, y3)
    /// into lineTo calls (pixels, widget-relative), by recursive halving; call with level 0. The
    /// end point itself is not drawn: the caller ends the curve with lineTo(x3, y3).
    void recursiveQuadraticBezier(float x1, float y1, float x2, float y2, float x3, float y3, unsigned level);

    /// The same for the cubic curve from (x1, y1) with control points (x2, y2) and (x3, y3) to
    /// (x4, y4).
    void recursiveCubicBezier(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                              unsigned level);

    /// Closes the open sub-path. False when the outline has become too complex.
    bool close();

    /// Paints the polygon with customAlpha scaled by the widget's alpha. False, painting nothing,
    /// when the cell buffer was too small.
    bool render(uint8_t customAlpha = 255);

    bool wasOutlineTooComplex() const { return rasterizer.wasOutlineTooComplex(); }

    /// Closes the polygon and sorts its cells without painting, for later renderCells calls of
    /// canvases over parts of this one's area; numCells receives the count. Returns 0 when the
    /// outline became too complex. The cells are in the cell buffer until the next outline stores
    /// cells there.
    const Cell* sortedCells(unsigned& numCells);

    /// Paints cells from sortedCells of a canvas of the same widget whose invalidated area
    /// cellAreaRel holds this one's, with customAlpha scaled by the widget's alpha. Only the
    /// display orientation of the frame buffer is supported. The polygon of this canvas is unused.
    void renderCells(const Cell* cells, unsigned numCells, const Rect& cellAreaRel,
                     uint8_t customAlpha = 255);

    /// Draws invalidatedAreaRel of a canvas widget from the cells of its whole shape over
    /// shapeAreaRel (both widget-relative), kept by the renderer between draws under key: the
    /// first area asks outline(Canvas&) for the shape over shapeAreaRel (it returns false when
    /// the outline became too complex), the following ones only sweep the kept cells. The
    /// cells of a row are the same whatever rows or columns a canvas has (coarse clipping only
    /// changes cells beyond its sides, by loops that add no cover inside), so the pixels are
    /// those of drawing the area alone. Returns false, drawing nothing, when the area is not
    /// inside the shape's, is the whole of it (keeping would not pay), the display is turned,
    /// or no cells are kept: the caller then draws the area alone.
    template <class BuildOutline>
    static bool drawFromKeptCells(const AbstractPainter* painter, const Rect& canvasAreaAbs,
                                  const Rect& shapeAreaRel, const Rect& invalidatedAreaRel,
                                  uint8_t globalAlpha, const KeptCellsKey& key, BuildOutline outline);

private:
    /// Bits of the outside code of a point against the invalidated area; 0 is inside.
    enum
    {
        OUTSIDE_TOP = 1,
        OUTSIDE_BOTTOM = 2,
        OUTSIDE_LEFT = 4,
        OUTSIDE_RIGHT = 8
    };

    /// Locks the frame buffer and calls paint(buffer, stride, xAdjust) with the address of the
    /// area's top-left pixel; returns what paint returns.
    template <class Paint> bool paintLocked(Paint paint);

    /// Widget to area coordinates in frame-buffer orientation.
    void transformToArea(CWRUtil::Q5& x, CWRUtil::Q5& y) const;
    uint8_t outsideCode(const CWRUtil::Q5& x, const CWRUtil::Q5& y) const;

    const AbstractPainter* painter;
    int16 canvasAreaWidth;
    uint8_t canvasAlpha;
    Rect dirtyAreaAbsolute;
    Rect areaRel; ///< The invalidated area, widget-relative, in frame-buffer orientation.
    Rasterizer rasterizer;

    CWRUtil::Q5 offsetX;
    CWRUtil::Q5 offsetY;
    CWRUtil::Q5 invalidatedAreaWidth;
    CWRUtil::Q5 invalidatedAreaHeight;

    bool isPenDown;
    bool wasPenDown;

    CWRUtil::Q5 previousX;
    CWRUtil::Q5 previousY;
    uint8_t previousOutside;
    uint8_t penDownOutside;

    CWRUtil::Q5 initialMoveToX;
    CWRUtil::Q5 initialMoveToY;
};
template <class BuildOutline>
bool Canvas::drawFromKeptCells(const AbstractPainter* painter, const Rect& canvasAreaAbs,
                               const Rect& shapeAreaRel, const Rect& invalidatedAreaRel, uint8_t globalAlpha,
                               const KeptCellsKey& key, BuildOutline outline)
{
    if (HAL::DISPLAY_ROTATION != rotate0 || !shapeAreaRel.includes(invalidatedAreaRel) ||
        invalidatedAreaRel == shapeAreaRel || !CanvasWidgetRenderer::keepsCells())
    {
        return false;
    }
    const Cell* cells = 0;
    unsigned numCells = 0;
    switch (CanvasWidgetRenderer::findKeptCells(key, cells, numCells))
    {
    case CanvasWidgetRenderer::CELLS_REFUSED:
        return false;
    case CanvasWidgetRenderer::CELLS_MISSING:
    {
        Canvas builder(painter, canvasAreaAbs, shapeAreaRel, globalAlpha);
        const Cell* sorted = outline(builder) ? builder.sortedCells(numCells) : 0;
        cells = CanvasWidgetRenderer::keepCells(key, sorted, numCells);
        if (cells == 0)
        {
            return false;
        }
        break;
    }
    case CanvasWidgetRenderer::CELLS_KEPT:
        break;
    }
    Canvas canvas(painter, canvasAreaAbs, invalidatedAreaRel, globalAlpha);
    canvas.renderCells(cells, numCells, shapeAreaRel);
    return true;
}
} // namespace hmi

#endif
