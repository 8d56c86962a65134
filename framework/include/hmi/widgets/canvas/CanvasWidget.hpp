#ifndef HMI_WIDGETS_CANVAS_CANVASWIDGET_HPP
#define HMI_WIDGETS_CANVAS_CANVASWIDGET_HPP

#include <hmi/widgets/Widget.hpp>
#include <hmi/widgets/canvas/AbstractPainter.hpp>

namespace hmi
{
/// Base of the vector widgets. A subclass draws its shape into a Canvas in drawCanvasWidget; when
/// the shared cell buffer is too small for an area, draw retries on ever smaller strips of it.
class CanvasWidget : public Widget
{
public:
    CanvasWidget();

    /// The painter is not owned and must outlive the widget's use.
    void setPainter(AbstractPainter& painter);

    /// Requires a painter to be set.
    AbstractPainter& getPainter() const;

    /// Draws the invalidated area (widget-relative) in horizontal strips: a strip that does not fit
    /// the cell buffer is halved and tried again, down to one line; a line that still does not fit
    /// keeps its previous pixels. The strip height found is kept for the rest of the call.
    virtual void draw(const Rect& invalidatedArea) const;

    /// Empty: a canvas widget never hides what lies behind it.
    virtual Rect getSolidRect() const;

    /// Invalidates the minimal rectangle, clipped to the widget.
    virtual void invalidate() const;

    virtual void setAlpha(uint8_t a) { alpha = a; }
    virtual uint8_t getAlpha() const { return alpha; }

    /// The smallest rectangle holding the shape; the whole widget here.
    virtual Rect getMinimalRect() const;

    /// Draws the shape for invalidatedArea (widget-relative) into a Canvas. Returns false when the
    /// cell buffer was too small.
    virtual bool drawCanvasWidget(const Rect& invalidatedArea) const = 0;

private:
    uint8_t alpha;
    AbstractPainter* painter;
};
} // namespace hmi

#endif
