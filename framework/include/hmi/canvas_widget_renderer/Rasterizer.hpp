#ifndef HMI_CANVAS_WIDGET_RENDERER_RASTERIZER_HPP
#define HMI_CANVAS_WIDGET_RENDERER_RASTERIZER_HPP

#include <hmi/canvas_widget_renderer/Outline.hpp>
#include <hmi/hal/Types.hpp>

namespace hmi
{
class AbstractPainter;

/// Sweeps the sorted cells of an outline and hands runs of equal coverage to a painter.
/// Coordinates given to moveTo/lineTo are 1/32 pixel, relative to the rendered area; the painter
/// receives widget-relative positions (cell position plus the offsets given to reset).
class Rasterizer
{
public:
    /// Coverage rule. Only non-zero winding is used.
    enum
    {
        FILL_NON_ZERO = 0
    };

    Rasterizer()
        : outline(), fillingRule(FILL_NON_ZERO), offsetX(0), offsetY(0), renderWidth(0), renderHeight(0)
    {
    }

    /// Starts a new outline; the offsets are the rendered area's position inside the widget.
    void reset(int16 offX, int16 offY)
    {
        offsetX = offX;
        offsetY = offY;
        outline.reset();
    }

    /// Pixels outside 0..width-1 and rows outside 0..height-1 are never painted.
    void setMaxRender(int16 width, int16 height)
    {
        renderWidth = width;
        renderHeight = height;
        outline.setMaxRender(width, height);
    }

    void moveTo(int x, int y) { outline.moveTo(x, y); }
    void lineTo(int x, int y) { outline.lineTo(x, y); }

    bool wasOutlineTooComplex() const { return outline.wasOutlineTooComplex(); }

    /// Paints the outline. buffer is the frame-buffer byte of the rendered area's top-left pixel,
    /// stride the bytes per frame-buffer line and xAdjust the pixel offset inside the first byte
    /// (formats with several pixels per byte). Returns false, painting nothing, when the outline
    /// needed more cells than the buffer holds.
    bool render(const AbstractPainter* const painter, uint8_t* buffer, int16 stride, uint8_t xAdjust,
                uint8_t globalAlpha);

    /// Closes and sorts the outline without painting; numCells receives the count. Returns 0 when
    /// the outline needed more cells than the buffer holds.
    const Cell* sortedCells(unsigned& numCells);

    /// Paints cells sorted by row and column that another rasteriser made over a larger area:
    /// pixel (x, y) of this area is cell (x + cellX, y + cellY). Only the rows of this area are
    /// swept; cells left of it still add their cover. The outline of this rasteriser is unused.
    void renderCells(const Cell* cells, unsigned numCells, int cellX, int cellY,
                     const AbstractPainter* const painter, uint8_t* buffer, int16 stride, uint8_t xAdjust,
                     uint8_t globalAlpha) const;

    /// Coverage 0..255 of a doubled area in 1/32^2 pixel units (2048 is one full pixel).
    int calculateAlpha(int area) const
    {
        int cover = area >> 3;
        if (cover < 0)
        {
            cover = -cover;
        }
        return cover > 255 ? 255 : cover;
    }

private:
    /// Paints the sorted cells from cell up to end, cell (cellX, cellY) being pixel (0, 0).
    void sweep(const Cell* cell, const Cell* end, int cellX, int cellY, const AbstractPainter* const painter,
               uint8_t* buffer, int16 stride, uint8_t xAdjust, uint8_t globalAlpha) const;
    /// Paints count pixels from area-relative x of a row with the coverage of cover; nothing
    /// when count is not positive or the coverage rounds to 0.
    void paintRun(const AbstractPainter* painter, uint8_t* rowStart, uint8_t xAdjust, int x, int16 widgetY,
                  int count, int cover, uint8_t globalAlpha) const;

    Outline outline;
    [[maybe_unused]] int fillingRule; ///< Always FILL_NON_ZERO; kept for the fill rule it names.
    int16 offsetX;                    ///< Rendered area's x inside the widget, pixels.
    int16 offsetY;                    ///< Rendered area's y inside the widget, pixels.
    int16 renderWidth;
    int16 renderHeight;
};
} // namespace hmi

#endif
