/*
 * Paints a canvas shape strip by strip, so that one too complex for the cell buffer in one go can
 * still be drawn. draw() cuts the invalidated area to the minimal rect, then retries
 * drawCanvasWidget() on smaller strips until one succeeds, and keeps that size for the next.
 */
#include <hmi/widgets/canvas/CanvasWidget.hpp>
#include <hmi/canvas_widget_renderer/CanvasWidgetRenderer.hpp>
#include <hmi/hal/HAL.hpp>
#include <hmi/Utils.hpp>

namespace hmi
{
namespace
{
// One step of the strip search: halves the strip height (rounding up) after a failed draw.
void shrink(int16& size)
{
    // Reached only with sizes above 1, so the result stays at least 1: 5 gives 3, then 2, then 1.
    size = static_cast<int16>((size + 1) / 2);
    if (CanvasWidgetRenderer::getWriteMemoryUsageReport())
    {
        if (size > 1)
        {
            hmi_printf("CWR will split draw into multiple draws due to limited memory.\n");
        }
        else
        {
            hmi_printf("CWR was unable to complete a draw operation due to limited memory.\n");
        }
    }
}
} // namespace

CanvasWidget::CanvasWidget() : Widget(), alpha(255), painter(0) {}

void CanvasWidget::setPainter(AbstractPainter& p)
{
    // Only the address is kept, so the painter must outlive its use here.
    painter = &p;
}

AbstractPainter& CanvasWidget::getPainter() const
{
    return *painter;
}

void CanvasWidget::draw(const Rect& invalidatedArea) const
{
    Rect area = invalidatedArea & getMinimalRect();
    if (painter == 0 || !painter->setup(getRect()) || area.isEmpty())
    {
        return;
    }

    if (HAL::DISPLAY_ROTATION == rotate0)
    {
        const int16 bottom = area.bottom();
        while (area.y < bottom)
        {
            // A single row that still fails is skipped, so the outer loop advances.
            while (!drawCanvasWidget(area) && area.height > 1)
            {
                shrink(area.height);
            }
            area.y = static_cast<int16>(area.y + area.height);
            if (area.bottom() > bottom)
            {
                // The last strip takes what remains: 10 rows shrunk to 3 go as 3, 3, 3, 1.
                area.height = static_cast<int16>(bottom - area.y);
            }
        }
    }
    else
    {
        // Rotated, a widget column is a frame-buffer row, so strips are cut along x.
        const int16 right = area.right();
        while (area.x < right)
        {
            while (!drawCanvasWidget(area) && area.width > 1)
            {
                shrink(area.width);
            }
            area.x = static_cast<int16>(area.x + area.width);
            if (area.right() > right)
            {
                area.width = static_cast<int16>(right - area.x);
            }
        }
    }
}

Rect CanvasWidget::getSolidRect() const
{
    // Empty, so no part is claimed as opaque.
    return Rect(0, 0, 0, 0);
}

void CanvasWidget::invalidate() const
{
    // An override may reach past the widget's edges.
    Rect r = getMinimalRect() & Rect(0, 0, getWidth(), getHeight());
    invalidateRect(r);
}

Rect CanvasWidget::getMinimalRect() const
{
    return Rect(0, 0, getWidth(), getHeight());
}
} // namespace hmi
