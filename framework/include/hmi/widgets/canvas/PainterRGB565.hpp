#ifndef HMI_WIDGETS_CANVAS_PAINTERRGB565_HPP
#define HMI_WIDGETS_CANVAS_PAINTERRGB565_HPP

#include <hmi/widgets/canvas/AbstractPainterColor.hpp>
#include <hmi/widgets/canvas/AbstractPainterRGB565.hpp>

namespace hmi
{
/// Fills the shape with one colour on an RGB565 frame buffer.
class PainterRGB565 : public AbstractPainterRGB565, public AbstractPainterColor
{
public:
    explicit PainterRGB565(colortype color = 0);

    virtual HAL::RenderingMethod getRenderingMethod() const;
    virtual void tearDown() const;
    virtual void paint(uint8_t* destination, int16 offset, int16 widgetX, int16 widgetY, int16 count,
                       uint8_t alpha) const;
    virtual void paintAlphas(uint8_t* destination, int16 offset, int16 widgetX, int16 widgetY, int16 count,
                             const uint8_t* alphas) const;
    virtual void setColor(colortype color);

protected:
    uint16_t color565;   ///< painterColor in native form.
    uint64_t colorLanes; ///< color565 widened into the blend's lanes (pixel::shiftedLanesOf).
};
} // namespace hmi

#endif
