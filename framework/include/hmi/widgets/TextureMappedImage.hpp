#ifndef HMI_WIDGETS_TEXTUREMAPPEDIMAGE_HPP
#define HMI_WIDGETS_TEXTUREMAPPEDIMAGE_HPP

#include <hmi/Bitmap.hpp>
#include <hmi/widgets/Widget.hpp>

namespace hmi
{
/// A bitmap turned, scaled and seen in perspective, drawn through the display driver's
/// texture mappers (LCD::drawTextureMapQuad) inside the widget's rectangle.
///
/// Geometry, all in the widget's own pixel coordinates with z growing away from the viewer:
/// the bitmap lies in the plane z = 0 with its top-left corner at the bitmap position. Each
/// corner is scaled about the rotation centre (the origo), turned about the axes through the
/// origo (x first, then y, then z; degrees, clockwise on screen for z), and projected towards
/// a camera at (cameraX, cameraY, -cameraDistance) onto the plane z = 0. Seen from behind (turned
/// past 90 degrees about x or y) the image is not drawn, and a corner closer to the camera than
/// ten pixels hides it as well.
///
/// The corners are handed to the mappers in display coordinates, which is what they address
/// on a display that is not turned (DISPLAY_ROTATION rotate0, the case of this system); on a
/// display turned by 90 degrees the mappers expect frame-buffer coordinates and a turned
/// texture, which this widget does not produce.
///
/// Never solid. Setters only store; invalidateContent() covers only the rectangle around the
/// projected corners, and the update... operations invalidate that rectangle before and after
/// the change, so a turn redraws exactly where the image was and where it is now.
class TextureMappedImage : public Widget
{
public:
    enum RenderingAlgorithm
    {
        NEAREST_NEIGHBOR,      ///< the texel at each pixel's top-left corner
        BILINEAR_INTERPOLATION ///< blend of the four texels around it
    };

    TextureMappedImage();
    virtual ~TextureMappedImage() {}

    virtual void draw(const Rect& invalidatedArea) const override;
    /// Always empty.
    virtual Rect getSolidRect() const override;
    /// Invalidates getBoundingRect(); nothing at alpha 0.
    virtual void invalidateContent() const override;

    /// Shows bmp and puts the rotation centre and the camera at its centre (the set-up of
    /// an image turning in place); the widget's size is the caller's.
    void setBitmap(const Bitmap& bmp);
    Bitmap getBitmap() const { return bitmap; }

    /// Moves the bitmap, and the rotation centre and camera with it, so that its untransformed
    /// top-left corner is at (x, y).
    void setBitmapPosition(float x, float y);
    float getBitmapPositionX() const { return bitmapX; }
    float getBitmapPositionY() const { return bitmapY; }

    /// The point the bitmap is turned about and scaled from.
    void setOrigo(float x, float y, float z);
    float getOrigoX() const { return origoX; }
    float getOrigoY() const { return origoY; }
    float getOrigoZ() const { return origoZ; }

    /// Where the camera looks from, across the widget; distance is its depth in front of
    /// the image plane (1000 at construction: mild perspective).
    void setCamera(float x, float y);
    void setCameraDistance(float distance);
    float getCameraX() const { return cameraX; }
    float getCameraY() const { return cameraY; }
    float getCameraDistance() const { return cameraDistance; }

    /// Degrees about the x, y and z axes.
    void setAngles(float x, float y, float z);
    float getXAngle() const { return xAngle; }
    float getYAngle() const { return yAngle; }
    float getZAngle() const { return zAngle; }
    /// Invalidates where the image is, turns it, and invalidates where it is then.
    void updateAngles(float x, float y, float z);

    /// 1 draws the bitmap at its size.
    void setScale(float s);
    float getScale() const { return scale; }
    /// Invalidates where the image is, scales it, and invalidates where it is then.
    void updateScale(float s);

    void setRenderingAlgorithm(RenderingAlgorithm algorithm) { renderingAlgorithm = algorithm; }
    RenderingAlgorithm getRenderingAlgorithm() const { return renderingAlgorithm; }

    /// 0 invisible, 255 as the bitmap is; the caller invalidates.
    void setAlpha(uint8_t newAlpha) { alpha = newAlpha; }
    uint8_t getAlpha() const { return alpha; }

    /// Length in pixels of the stretches a row is cut into between perspective-correct
    /// texel positions (12 at construction; longer is faster and less exact).
    void setSubDivisionSize(uint16_t size) { subDivisionSize = size < 1 ? 1 : size; }

    /// The rectangle of whole pixels around the projected corners, in own coordinates and
    /// clipped to the widget: it holds every pixel the image draws and, since rows are
    /// sampled at whole pixels, exceeds them by at most two pixels at a sharp corner. Empty
    /// without a bitmap.
    Rect getBoundingRect() const;

    /// Projected corner i (0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left of the
    /// bitmap) in 28.4 fixed point, and its depth from the camera.
    int32 getCornerX(int i) const { return cornerX[i]; }
    int32 getCornerY(int i) const { return cornerY[i]; }
    float getCornerZ(int i) const { return cornerZ[i]; }

protected:
    /// Recomputes the projected corners from the parameters.
    void applyTransformation();

    Bitmap bitmap;
    float bitmapX, bitmapY;
    float origoX, origoY, origoZ;
    float cameraX, cameraY, cameraDistance;
    float xAngle, yAngle, zAngle;
    float scale;
    int32 cornerX[4]; ///< 28.4
    int32 cornerY[4]; ///< 28.4
    float cornerZ[4]; ///< depth seen from the camera
    RenderingAlgorithm renderingAlgorithm;
    uint16_t subDivisionSize;
    uint8_t alpha;
};

} // namespace hmi

#endif
