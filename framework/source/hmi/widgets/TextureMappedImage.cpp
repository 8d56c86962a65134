#include <hmi/PortableMath.hpp>
#include <hmi/TextureMapTypes.hpp>
#include <hmi/hal/HAL.hpp>
#include <hmi/lcd/LCD.hpp>
#include <hmi/widgets/TextureMappedImage.hpp>

#include <cmath>

namespace hmi
{
namespace
{
const float DEGREES_TO_RADIANS = 3.14159265358979f / 180.0f;

/// Depth at or below which the texture mappers refuse a triangle.
const float MIN_DEPTH = 10.0f;
/// Positions are kept within this many pixels (the mappers refuse beyond 10000), so that any
/// scale or angle, even one that is not a number, converts to 28.4 without overflow.
const float MAX_PIXELS = 100000.0f;

int32 toFixed28_4(float pixels)
{
    if (!(pixels > -MAX_PIXELS))
    {
        pixels = -MAX_PIXELS;
    }
    if (!(pixels < MAX_PIXELS))
    {
        pixels = MAX_PIXELS;
    }
    return static_cast<int32>(std::floor(pixels * FIXED28_4_ONE + 0.5f));
}
} // namespace

TextureMappedImage::TextureMappedImage()
    : Widget(), bitmap(), bitmapX(0), bitmapY(0), origoX(0), origoY(0), origoZ(0), cameraX(0), cameraY(0),
      cameraDistance(1000.0f), xAngle(0), yAngle(0), zAngle(0), scale(1.0f), cornerX(), cornerY(), cornerZ(),
      renderingAlgorithm(NEAREST_NEIGHBOR), subDivisionSize(12), alpha(255)
{
    applyTransformation();
}

void TextureMappedImage::setBitmap(const Bitmap& bmp)
{
    bitmap = bmp;
    origoX = cameraX = bitmapX + bitmap.getWidth() / 2.0f;
    origoY = cameraY = bitmapY + bitmap.getHeight() / 2.0f;
    origoZ = 0;
    applyTransformation();
}

void TextureMappedImage::setBitmapPosition(float x, float y)
{
    const float dx = x - bitmapX;
    const float dy = y - bitmapY;
    bitmapX = x;
    bitmapY = y;
    origoX += dx;
    origoY += dy;
    cameraX += dx;
    cameraY += dy;
    applyTransformation();
}

void TextureMappedImage::setOrigo(float x, float y, float z)
{
    origoX = x;
    origoY = y;
    origoZ = z;
    applyTransformation();
}

void TextureMappedImage::setCamera(float x, float y)
{
    cameraX = x;
    cameraY = y;
    applyTransformation();
}

void TextureMappedImage::setCameraDistance(float distance)
{
    cameraDistance = distance;
    applyTransformation();
}

void TextureMappedImage::setAngles(float x, float y, float z)
{
    xAngle = x;
    yAngle = y;
    zAngle = z;
    applyTransformation();
}

void TextureMappedImage::updateAngles(float x, float y, float z)
{
    invalidateContent();
    setAngles(x, y, z);
    invalidateContent();
}

void TextureMappedImage::setScale(float s)
{
    scale = s;
    applyTransformation();
}

void TextureMappedImage::updateScale(float s)
{
    invalidateContent();
    setScale(s);
    invalidateContent();
}

void TextureMappedImage::applyTransformation()
{
    const float w = bitmap.getWidth();
    const float h = bitmap.getHeight();
    const float cornersX[4] = {0, w, w, 0};
    const float cornersY[4] = {0, 0, h, h};
    const float sx = portable::sin(xAngle * DEGREES_TO_RADIANS),
                cx = portable::cos(xAngle * DEGREES_TO_RADIANS);
    const float sy = portable::sin(yAngle * DEGREES_TO_RADIANS),
                cy = portable::cos(yAngle * DEGREES_TO_RADIANS);
    const float sz = portable::sin(zAngle * DEGREES_TO_RADIANS),
                cz = portable::cos(zAngle * DEGREES_TO_RADIANS);
    for (int i = 0; i < 4; i++)
    {
        // Relative to the origo, scaled.
        float x = (bitmapX + cornersX[i] - origoX) * scale;
        float y = (bitmapY + cornersY[i] - origoY) * scale;
        float z = -origoZ * scale;
        // About x, then y, then z.
        const float y1 = y * cx - z * sx;
        const float z1 = y * sx + z * cx;
        const float x2 = x * cy + z1 * sy;
        const float z2 = -x * sy + z1 * cy;
        x = x2 * cz - y1 * sz;
        y = x2 * sz + y1 * cz;
        z = z2;
        // Back from the origo, then projected onto z = 0 towards the camera.
        x += origoX;
        y += origoY;
        z += origoZ;
        const float depth = z + cameraDistance;
        const float k = depth > 0 ? cameraDistance / depth : 0;
        cornerX[i] = toFixed28_4(cameraX + (x - cameraX) * k);
        cornerY[i] = toFixed28_4(cameraY + (y - cameraY) * k);
        cornerZ[i] = depth;
    }
}

Rect TextureMappedImage::getBoundingRect() const
{
    if (bitmap.getId() == BITMAP_INVALID || bitmap.getWidth() == 0 || bitmap.getHeight() == 0)
    {
        return Rect();
    }
    // What the mappers refuse or cull draws nothing: a corner too near the camera, or the
    // back of the image (its corners run counter-clockwise on the screen).
    int64_t twiceArea = 0;
    for (int i = 0; i < 4; i++)
    {
        if (!(cornerZ[i] > MIN_DEPTH))
        {
            return Rect();
        }
        const int j = (i + 1) % 4;
        twiceArea +=
            static_cast<int64_t>(cornerX[i]) * cornerY[j] - static_cast<int64_t>(cornerX[j]) * cornerY[i];
    }
    if (twiceArea <= 0)
    {
        return Rect();
    }
    int32 minX = cornerX[0], maxX = cornerX[0], minY = cornerY[0], maxY = cornerY[0];
    for (int i = 1; i < 4; i++)
    {
        minX = cornerX[i] < minX ? cornerX[i] : minX;
        maxX = cornerX[i] > maxX ? cornerX[i] : maxX;
        minY = cornerY[i] < minY ? cornerY[i] : minY;
        maxY = cornerY[i] > maxY ? cornerY[i] : maxY;
    }
    // Whole pixels from the one holding the least coordinate to the one past the greatest;
    // the clip to the widget keeps far corners from overflowing the 16-bit rectangle.
    const Rect own(0, 0, getWidth(), getHeight());
    const int32 x0 = minX >> 4, y0 = minY >> 4, x1 = (maxX + 15) >> 4, y1 = (maxY + 15) >> 4;
    if (x1 <= own.x || y1 <= own.y || x0 >= own.right() || y0 >= own.bottom())
    {
        return Rect();
    }
    const int32 left = x0 < 0 ? 0 : x0;
    const int32 top = y0 < 0 ? 0 : y0;
    const int32 right = x1 > own.right() ? own.right() : x1;
    const int32 bottom = y1 > own.bottom() ? own.bottom() : y1;
    return Rect(static_cast<int16>(left), static_cast<int16>(top), static_cast<int16>(right - left),
                static_cast<int16>(bottom - top));
}

void TextureMappedImage::draw(const Rect& invalidatedArea) const
{
    // A dynamic bitmap that is gone has no pixels left to sample.
    if (alpha == 0 || bitmap.getId() == BITMAP_INVALID || bitmap.getData() == 0)
    {
        return;
    }
    const Rect widget = getAbsoluteRect();
    Rect dirty = invalidatedArea & getBoundingRect();
    if (dirty.isEmpty())
    {
        return;
    }
    translateRectToAbsolute(dirty);

    // The mappers sample at each pixel's top-left corner and truncate the texel position, so
    // a position computed a hair below a whole texel would take the texel before it (or, for
    // bilinear sampling, a blend with it). A bias of 1/32 texel, below the 1/16 resolution of
    // the blend, keeps whole positions whole.
    const float bias = 1.0f / 32;
    const float w = bitmap.getWidth() + bias;
    const float h = bitmap.getHeight() + bias;
    const float u[4] = {bias, w, w, bias};
    const float v[4] = {bias, bias, h, h};
    Point3D vertices[4];
    for (int i = 0; i < 4; i++)
    {
        vertices[i] = Point3D{cornerX[i], cornerY[i], cornerZ[i], u[i], v[i]};
    }
    const TextureSurface texture = {reinterpret_cast<const uint16_t*>(bitmap.getData()),
                                    bitmap.getExtraData(), bitmap.getWidth(), bitmap.getHeight(),
                                    bitmap.getWidth()};
    const DrawingSurface frameBuffer = {0, HAL::FRAME_BUFFER_WIDTH};
    const uint16_t variant = renderingAlgorithm == BILINEAR_INTERPOLATION
                                 ? lookupBilinearRenderVariant(bitmap)
                                 : lookupNearestNeighborRenderVariant(bitmap);
    HAL::lcd().drawTextureMapQuad(frameBuffer, vertices, texture, widget, dirty, variant, alpha,
                                  subDivisionSize);
}

Rect TextureMappedImage::getSolidRect() const
{
    return Rect();
}

void TextureMappedImage::invalidateContent() const
{
    if (alpha == 0)
    {
        return;
    }
    Rect bounds = getBoundingRect();
    if (!bounds.isEmpty() && isVisible())
    {
        invalidateRect(bounds);
    }
}

} // namespace hmi
