// The 16-bit display driver: construction and the entry points that pick a blitter by bitmap
// format. The blitters are in LCD16bppBlitters.cpp, fills in LCD16bppFill.cpp, copies between
// frame buffers and memory in LCD16bppCopies.cpp, glyphs in LCD16bppGlyphs.cpp, the texture
// mappers and decompressors in files of their own.
//
// Cheap cases come first everywhere: alpha 0 draws nothing, opaque RGB565 lines are block
// copies, opaque fills are wide stores, and bitmaps with a solid rectangle send their opaque
// interior through the plain copy so that only the border bands blend.
//
// Contract on rectangles: the blitters and fillBuffer trust theirs (the part lies inside the
// bitmap and on the display); drawPartialBitmap, fillRect and the frame-buffer copies, which
// widgets and the application call, clip first.

#include <platform/driver/lcd/LCD16bpp.hpp>

#include "LCD16bppBlit.hpp"

#include <hmi/hal/Assert.hpp>
#include <platform/driver/lcd/DecompressorRGBBase.hpp>

namespace hmi
{
using blit::hasCap;

namespace
{
/// The bands of part around solid (solid lies inside part), in the order top, left, right,
/// bottom; a band that does not exist is empty.
struct Bands
{
    Rect top, left, right, bottom;
};

Bands bandsAround(const Rect& part, const Rect& solid)
{
    Bands b;
    if (solid.y > part.y)
    {
        b.top = Rect(part.x, part.y, part.width, static_cast<int16>(solid.y - part.y));
    }
    if (solid.x > part.x)
    {
        b.left = Rect(part.x, solid.y, static_cast<int16>(solid.x - part.x), solid.height);
    }
    if (part.right() > solid.right())
    {
        b.right =
            Rect(solid.right(), solid.y, static_cast<int16>(part.right() - solid.right()), solid.height);
    }
    if (part.bottom() > solid.bottom())
    {
        b.bottom =
            Rect(part.x, solid.bottom(), part.width, static_cast<int16>(part.bottom() - solid.bottom()));
    }
    return b;
}

} // namespace

LCD16bpp::LCD16bpp()
    : LCD(), decompressorL8_L4(0), decompressorL8_RLE(0), decompressorL8_LZW9(0), decompressorRGB(0)
{
    for (int i = 0; i < NUMBER_OF_TEXTURE_MAPPERS; i++)
    {
        textureMappers[i] = 0;
    }
}

void LCD16bpp::drawPartialBitmap(const Bitmap& bitmap, int16_t x, int16_t y, const Rect& rect, uint8_t alpha,
                                 bool /*useOptimized*/)
{
    if (alpha == 0)
    {
        return;
    }
    const Rect source(x, y, static_cast<int16>(bitmap.getWidth()), static_cast<int16>(bitmap.getHeight()));
    // Never read outside the bitmap nor write outside the display: the part is clipped to the
    // bitmap and to the display area (both relative to the bitmap).
    Rect part = rect & Rect(0, 0, source.width, source.height);
    part &= Rect(static_cast<int16>(-x), static_cast<int16>(-y), static_cast<int16>(HAL::DISPLAY_WIDTH),
                 static_cast<int16>(HAL::DISPLAY_HEIGHT));
    if (part.isEmpty())
    {
        return;
    }
    const uint8_t* const data = bitmap.getData();
    const uint8_t* const extraData = bitmap.getExtraData();
    if (!data)
    {
        return;
    }

    switch (bitmap.getFormat())
    {
    case Bitmap::RGB565:
    {
        const uint16_t* const pixels = reinterpret_cast<const uint16_t*>(data);
        // Without an alpha plane there is nothing to blend by: the bitmap is drawn opaque.
        if (!bitmap.hasTransparentPixels() || !extraData)
        {
            blitCopy(pixels, source, part, alpha, false);
            break;
        }
        const Rect solid = bitmap.getSolidRect() & part;
        if (solid.isEmpty())
        {
            blitCopyAlphaPerPixel(pixels, extraData, source, part, alpha);
            break;
        }
        blitCopy(pixels, source, solid, alpha, false);
        const Bands bands = bandsAround(part, solid);
        const Rect* const order[] = {&bands.top, &bands.left, &bands.right, &bands.bottom};
        for (const Rect* band : order)
        {
            if (!band->isEmpty())
            {
                blitCopyAlphaPerPixel(pixels, extraData, source, *band, alpha);
            }
        }
        break;
    }
    case Bitmap::RGB888:
        blitCopyRGB888(data, source, part, alpha);
        break;
    case Bitmap::ARGB8888:
    {
        const uint32_t* const pixels = reinterpret_cast<const uint32_t*>(data);
        if (alpha < 255 || hasCap(HAL::getInstance()->getBlitCaps(), BLIT_OP_COPY_ARGB8888))
        {
            blitCopyARGB8888(pixels, source, part, alpha);
            break;
        }
        if (!bitmap.hasTransparentPixels())
        {
            blitCopyARGB8888Solid(pixels, source, part);
            break;
        }
        const Rect solid = bitmap.getSolidRect() & part;
        if (solid.isEmpty())
        {
            blitCopyARGB8888(pixels, source, part, alpha);
            break;
        }
        const Bands bands = bandsAround(part, solid);
        if (!bands.top.isEmpty())
        {
            blitCopyARGB8888(pixels, source, bands.top, alpha);
        }
        if (!bands.left.isEmpty())
        {
            blitCopyARGB8888(pixels, source, bands.left, alpha);
        }
        blitCopyARGB8888Solid(pixels, source, solid);
        if (!bands.right.isEmpty())
        {
            blitCopyARGB8888(pixels, source, bands.right, alpha);
        }
        if (!bands.bottom.isEmpty())
        {
            blitCopyARGB8888(pixels, source, bands.bottom, alpha);
        }
        break;
    }
    case Bitmap::L8:
        if (extraData)
        {
            blitCopyL8(data, extraData, source, part, alpha);
        }
        break;
    case Bitmap::COMPRESSED_RGB565:
        if (decompressorRGB)
        {
            decompressorRGB->blitCopyRGB565(data, source, part, alpha);
        }
        break;
    case Bitmap::COMPRESSED_ARGB8888:
        if (decompressorRGB)
        {
            decompressorRGB->blitCopyARGB8888(data, source, part, alpha);
        }
        break;
    default:
        HMI_ASSERT(false && "Unsupported bitmap format in LCD16bpp::blitCopy!");
        break;
    }
}

void LCD16bpp::blitCopy(const uint8_t* sourceData, Bitmap::BitmapFormat sourceFormat, const Rect& source,
                        const Rect& blitRect, uint8_t alpha, bool hasTransparentPixels)
{
    switch (sourceFormat)
    {
    case Bitmap::RGB565:
        blitCopy(reinterpret_cast<const uint16_t*>(sourceData), source, blitRect, alpha,
                 hasTransparentPixels);
        break;
    case Bitmap::RGB888:
        blitCopyRGB888(sourceData, source, blitRect, alpha);
        break;
    case Bitmap::ARGB8888:
        blitCopyARGB8888(reinterpret_cast<const uint32_t*>(sourceData), source, blitRect, alpha);
        break;
    default:
        HMI_ASSERT(false && "Unsupported bitmap format in LCD16::blitCopy!");
        break;
    }
}

} // namespace hmi
