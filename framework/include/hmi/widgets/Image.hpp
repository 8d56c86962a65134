#ifndef HMI_WIDGETS_IMAGE_HPP
#define HMI_WIDGETS_IMAGE_HPP

#include <hmi/Bitmap.hpp>
#include <hmi/widgets/Widget.hpp>

namespace hmi
{
/// A bitmap of the bitmap database drawn at the widget's position, with an opacity applied
/// on top of the bitmap's own transparency. At alpha 255 the bitmap's solid rectangle is
/// the widget's, so occlusion culling paints nothing beneath the logo's opaque core.
class Image : public Widget
{
public:
    /// The widget takes the bitmap's size (0 x 0 for BITMAP_INVALID).
    Image(const Bitmap& bmp = Bitmap()) : Widget(), bitmap(bmp), alpha(255) { Image::setBitmap(bmp); }
    virtual ~Image() {}

    virtual void draw(const Rect& invalidatedArea) const override;
    /// The bitmap's solid rectangle at alpha 255, else empty.
    virtual Rect getSolidRect() const override;
    /// Nothing to redraw at alpha 0.
    virtual void invalidateContent() const override;

    /// Shows `bmp` and takes its size; neither moves nor invalidates the widget.
    virtual void setBitmap(const Bitmap& bmp);

    Bitmap getBitmap() const { return bitmap; }
    /// Stores the opacity (0 invisible, 255 as the bitmap is); the caller invalidates.
    void setAlpha(uint8_t newAlpha) { alpha = newAlpha; }
    uint8_t getAlpha() const { return alpha; }

protected:
    Bitmap bitmap;
    uint8_t alpha;
};

} // namespace hmi

#endif
