#ifndef HMI_WIDGETS_BUTTON_HPP
#define HMI_WIDGETS_BUTTON_HPP

#include <hmi/Bitmap.hpp>
#include <hmi/widgets/AbstractButton.hpp>

namespace hmi
{
/// A button with a released and a pressed face. A face is a bitmap, drawn at the widget's
/// top-left corner; a face without a bitmap is a box of the face's colour once colours are
/// set, and nothing otherwise. Opacity applies to both faces.
///
/// Opaque where the face shown is: the bitmap's solid rectangle, or the whole widget for a
/// colour face, at alpha 255 only.
class Button : public AbstractButton
{
public:
    Button();
    virtual ~Button() {}

    virtual void draw(const Rect& invalidatedArea) const override;
    virtual Rect getSolidRect() const override;
    /// Nothing to redraw at alpha 0.
    virtual void invalidateContent() const override;

    /// Shows `released` and `pressed` and takes the released bitmap's size; neither moves nor
    /// invalidates the widget.
    virtual void setBitmaps(const Bitmap& released, const Bitmap& pressed);
    /// Colours of the faces that have no bitmap; the caller sizes the widget and invalidates.
    void setColors(colortype released, colortype pressed);

    Bitmap getReleasedBitmap() const { return releasedBitmap; }
    Bitmap getPressedBitmap() const { return pressedBitmap; }
    /// The bitmap of the face shown now (BITMAP_INVALID for a colour face).
    Bitmap getCurrentlyDisplayedBitmap() const { return showsPressedFace() ? pressedBitmap : releasedBitmap; }

    /// Stores the opacity (0 invisible, 255 as the faces are); the caller invalidates.
    void setAlpha(uint8_t newAlpha) { alpha = newAlpha; }
    uint8_t getAlpha() const { return alpha; }

protected:
    Bitmap releasedBitmap;
    Bitmap pressedBitmap;
    colortype releasedColor;
    colortype pressedColor;
    uint8_t alpha;
    bool hasColors;
};

} // namespace hmi

#endif
