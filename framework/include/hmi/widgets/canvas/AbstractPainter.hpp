#ifndef HMI_WIDGETS_CANVAS_ABSTRACTPAINTER_HPP
#define HMI_WIDGETS_CANVAS_ABSTRACTPAINTER_HPP

#include <hmi/Bitmap.hpp>
#include <hmi/hal/HAL.hpp>
#include <hmi/hal/Types.hpp>

namespace hmi
{
/// Writes runs of coverage into the frame buffer for the rasteriser. A painter decides the
/// colour (or texture) of each pixel; the rasteriser decides which pixels and how much.
class AbstractPainter
{
public:
    AbstractPainter() : widgetWidth(0) {}
    virtual ~AbstractPainter() {}

    virtual HAL::RenderingMethod getRenderingMethod() const { return HAL::SOFTWARE; }

    /// Called once per widget draw, before any strip. Returns false to draw nothing.
    virtual bool setup(const Rect& widgetRect) const
    {
        widgetWidth = widgetRect.width;
        return true;
    }

    /// Called once per rendered canvas, after the last paint.
    virtual void tearDown() const {}

    /// Paints count (>= 1) pixels from pixel index offset of the frame-buffer row at destination,
    /// with coverage alpha (1..255, the global alpha already applied). widgetX and widgetY are the
    /// widget-relative position of the first pixel.
    virtual void paint(uint8_t* destination, int16 offset, int16 widgetX, int16 widgetY, int16 count,
                       uint8_t alpha) const = 0;

    /// Paints count (>= 1) pixels from pixel index offset of the frame-buffer row at destination,
    /// pixel i with its own coverage alphas[i] (the global alpha already applied; 0 leaves the
    /// pixel). The rasteriser hands the edge pixels of a row that follow each other over in one
    /// call. By default each pixel of non-zero coverage is one paint call.
    virtual void paintAlphas(uint8_t* destination, int16 offset, int16 widgetX, int16 widgetY, int16 count,
                             const uint8_t* alphas) const;

    /// True when format is the frame-buffer format of the display driver or of the auxiliary one.
    static bool compatibleFramebuffer(Bitmap::BitmapFormat format);

protected:
    mutable int16 widgetWidth; ///< Width of the widget being drawn, set by setup.
};
} // namespace hmi

#endif
