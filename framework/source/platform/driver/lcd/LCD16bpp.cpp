// The 16-bit display driver's drawing: fills, bitmap blitters and frame-buffer copies.
//
// Every blitter starts with the same set-up. The source rectangle is the whole bitmap placed on
// the display, the part is the region to draw relative to the bitmap. Both are mapped to the
// frame buffer (the part relative to the untransformed source), the source pointer is advanced
// to the part's first pixel (part.x + part.y * source.width, where the transformed source width
// is the bitmap's line length), and the part is made absolute. Lines then advance by
// HAL::FRAME_BUFFER_WIDTH pixels in the frame buffer and by source.width pixels in the bitmap.
//
// Blending, per channel: div255(s * a + d * (255 - a)) on 8-bit components, packed back with
// getNativeColorFromRGB (which truncates them to 5, 6 and 5 bits again). A frame-buffer pixel
// is widened to 8-bit components in one of two ways and each blitter uses the one that belongs
// to it, because the results differ in the low bits:
//  - shift widening leaves the low bits 0: r = (d >> 8) & 0xF8, g = (d >> 3) & 0xFC,
//    b = (d << 3) & 0xF8 (RGB565 sources, alpha planes and RGB565 palettes);
//  - replicating widening repeats the top bits below them, Color::get...FromRGB565 (ARGB8888,
//    RGB888 sources and palettes, and fills with alpha).
// Both widenings are exact at the ends: blending with a = 0 leaves a pixel as it was and with
// a = 255 yields the source, so those cases skip the arithmetic.
//
// Cheap cases come first everywhere: alpha 0 draws nothing, opaque RGB565 lines are block
// copies, opaque fills store two pixels per 32-bit word, and bitmaps with a solid rectangle
// send their opaque interior through the plain copy so that only the border bands blend.
//
// Contract on rectangles: the blitters and fillBuffer trust theirs (the part lies inside the
// bitmap and on the display); drawPartialBitmap, fillRect and the frame-buffer copies, which
// widgets and the application call, clip first.

#include <platform/driver/lcd/LCD16bpp.hpp>

#include <cstring>
#include <hmi/Color.hpp>
#include <hmi/hal/Assert.hpp>
#include <hmi/lcd/Pixel.hpp>
#include <hmi/lcd/PixelFormat.hpp>
#include <hmi/transforms/DisplayTransformation.hpp>
#include <platform/driver/lcd/DecompressorL8Base.hpp>
#include <platform/driver/lcd/DecompressorRGBBase.hpp>

namespace hmi
{
namespace
{
/// Frame-buffer geometry of one blit after the common set-up.
struct BlitArea
{
    Rect source;  ///< the bitmap in frame-buffer coordinates; width is its line length
    Rect part;    ///< the region to draw, absolute in the frame buffer
    int32 offset; ///< pixels from the bitmap's first pixel to the part's first pixel
};

BlitArea setUpBlit(const Rect& source, const Rect& blitRect)
{
    BlitArea area;
    area.source = source;
    area.part = blitRect;
    DisplayTransformation::transformDisplayToFrameBuffer(area.source);
    DisplayTransformation::transformDisplayToFrameBuffer(area.part, source);
    area.offset = area.part.x + static_cast<int32>(area.part.y) * area.source.width;
    area.part.x = static_cast<int16>(area.part.x + area.source.x);
    area.part.y = static_cast<int16>(area.part.y + area.source.y);
    return area;
}

/// Runs op(destination pixel, source pixel index) over the part of a locked frame buffer.
/// The source index counts pixels from the bitmap's first pixel.
template <typename PixelOp> void forEachPixel(uint16_t* frameBuffer, const BlitArea& area, PixelOp op)
{
    uint16_t* dstLine = frameBuffer + area.part.x + static_cast<int32>(area.part.y) * HAL::FRAME_BUFFER_WIDTH;
    int32 srcLine = area.offset;
    for (int16 y = 0; y < area.part.height; y++)
    {
        for (int16 x = 0; x < area.part.width; x++)
        {
            op(dstLine[x], srcLine + x);
        }
        dstLine += HAL::FRAME_BUFFER_WIDTH;
        srcLine += area.source.width;
    }
}

/// Runs op(destination line, source pixel index of its first pixel, width) over the part's
/// lines in a locked frame buffer, for loops that work on whole lines.
template <typename LineOp> void forEachLine(uint16_t* frameBuffer, const BlitArea& area, LineOp op)
{
    uint16_t* dstLine = frameBuffer + area.part.x + static_cast<int32>(area.part.y) * HAL::FRAME_BUFFER_WIDTH;
    int32 srcLine = area.offset;
    for (int16 y = 0; y < area.part.height; y++)
    {
        op(dstLine, srcLine, static_cast<uint32_t>(area.part.width));
        dstLine += HAL::FRAME_BUFFER_WIDTH;
        srcLine += area.source.width;
    }
}

const int32 RGB888_BYTES = pixelformat::bytesPerPixel(Bitmap::RGB888);

using pixel::blend565;
using pixel::blendChannel;
using pixel::blendOntoReplicated;
using pixel::paletteEntries;
using pixel::readUint16;
using pixel::readUint32;

/// One 0xAARRGGBB pixel at global alpha: own alpha 0 leaves the pixel, both opaque writes it,
/// anything else blends with their product.
void writeARGB8888(uint16_t& d, uint32_t p, uint8_t alpha)
{
    const uint8_t sa = static_cast<uint8_t>(p >> 24);
    if (sa == 0)
    {
        return;
    }
    if (sa == 255 && alpha == 255)
    {
        d = LCD16bpp::getNativeColor(p);
        return;
    }
    d = blendOntoReplicated(p, d, LCD::div255(static_cast<uint16_t>(sa * alpha)));
}

/// One blue-green-red byte triple at global alpha (no alpha of its own).
void writeRGB888(uint16_t& d, const uint8_t* bgr, uint8_t alpha)
{
    if (alpha == 255)
    {
        d = pixel::fromRGB(bgr[2], bgr[1], bgr[0]);
        return;
    }
    d = blendOntoReplicated(pixel::readBGR(bgr), d, alpha);
}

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

bool hasCap(uint32_t caps, BlitOperations op)
{
    return (caps & op) != 0;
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

void LCD16bpp::blitCopy(const uint16_t* sourceData, const Rect& source, const Rect& blitRect, uint8_t alpha,
                        bool hasTransparentPixels)
{
    if (alpha == 0 || blitRect.isEmpty())
    {
        return;
    }
    const BlitArea area = setUpBlit(source, blitRect);
    const uint16_t* const src = sourceData + area.offset;
    HAL* const hal = HAL::getInstance();
    const uint32_t caps = hal->getBlitCaps();
    if ((alpha == 255 && !hasTransparentPixels && hasCap(caps, BLIT_OP_COPY)) ||
        (alpha < 255 && hasCap(caps, BLIT_OP_COPY_WITH_ALPHA)))
    {
        hal->blitCopy(src, area.part.x, area.part.y, area.part.width, area.part.height, area.source.width,
                      alpha, hasTransparentPixels, false);
        return;
    }

    uint16_t* const frameBuffer = hal->lockFrameBuffer();
    if (alpha == 255)
    {
        // Opaque: whole lines by block copy. The transparency flag has no meaning here, the
        // pixels carry no alpha.
        uint16_t* dst = frameBuffer + area.part.x + static_cast<int32>(area.part.y) * HAL::FRAME_BUFFER_WIDTH;
        const uint16_t* line = src;
        for (int16 y = 0; y < area.part.height; y++)
        {
            hal->blockCopy(dst, line, static_cast<uint32_t>(area.part.width) * 2);
            dst += HAL::FRAME_BUFFER_WIDTH;
            line += area.source.width;
        }
    }
    else
    {
        forEachPixel(frameBuffer, area,
                     [sourceData, alpha](uint16_t& d, int32 i) { d = blend565(sourceData[i], d, alpha); });
    }
    hal->unlockFrameBuffer();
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

void LCD16bpp::blitCopyARGB8888(const uint32_t* sourceData, const Rect& source, const Rect& blitRect,
                                uint8_t alpha)
{
    if (blitRect.isEmpty())
    {
        return;
    }
    const BlitArea area = setUpBlit(source, blitRect);
    HAL* const hal = HAL::getInstance();
    const uint32_t caps = hal->getBlitCaps();
    // The HAL queues every ARGB8888 copy as the kind with alpha, so an engine must offer that
    // kind too; one that offers only opaque ARGB8888 copies is drawn for in software.
    if (hasCap(caps, BLIT_OP_COPY_ARGB8888_WITH_ALPHA) &&
        (alpha < 255 || hasCap(caps, BLIT_OP_COPY_ARGB8888)))
    {
        hal->blitCopyARGB8888(reinterpret_cast<const uint16_t*>(sourceData + area.offset), area.part.x,
                              area.part.y, area.part.width, area.part.height, area.source.width, alpha,
                              false);
        return;
    }

    uint16_t* const frameBuffer = hal->lockFrameBuffer();
    if (alpha > 0)
    {
        forEachLine(frameBuffer, area,
                    [sourceData, alpha](uint16_t* d, int32 i, uint32_t width)
                    { pixel::blendLineARGB8888(d, sourceData + i, width, alpha); });
    }
    hal->unlockFrameBuffer();
}

void LCD16bpp::blitCopyARGB8888Solid(const uint32_t* sourceData, const Rect& source,
                                     const Rect& blitRect) const
{
    if (blitRect.isEmpty())
    {
        return;
    }
    const BlitArea area = setUpBlit(source, blitRect);
    HAL* const hal = HAL::getInstance();
    uint16_t* const frameBuffer = hal->lockFrameBuffer();
    forEachLine(frameBuffer, area,
                [sourceData](uint16_t* d, int32 i, uint32_t width)
                {
                    for (uint32_t x = 0; x < width; x++)
                    {
                        d[x] = pixel::fromColor(sourceData[i + x]);
                    }
                });
    hal->unlockFrameBuffer();
}

void LCD16bpp::blitCopyRGB888(const uint8_t* sourceData, const Rect& source, const Rect& blitRect,
                              uint8_t alpha)
{
    if (alpha == 0 || blitRect.isEmpty())
    {
        return;
    }
    const BlitArea area = setUpBlit(source, blitRect);
    HAL* const hal = HAL::getInstance();
    const uint32_t caps = hal->getBlitCaps();
    if ((alpha == 255 && hasCap(caps, BLIT_OP_COPY)) ||
        (alpha < 255 && hasCap(caps, BLIT_OP_COPY_WITH_ALPHA)))
    {
        hal->blitCopy(reinterpret_cast<const uint16_t*>(sourceData + area.offset * RGB888_BYTES), area.part.x,
                      area.part.y, area.part.width, area.part.height, area.source.width, alpha, false,
                      HAL::FRAME_BUFFER_WIDTH, Bitmap::RGB888, Bitmap::RGB565, false);
        return;
    }

    uint16_t* const frameBuffer = hal->lockFrameBuffer();
    forEachPixel(frameBuffer, area,
                 [sourceData, alpha](uint16_t& d, int32 i)
                 { writeRGB888(d, sourceData + i * RGB888_BYTES, alpha); });
    hal->unlockFrameBuffer();
}

void LCD16bpp::blitCopyL8(const uint8_t* sourceData, const uint8_t* clutData, const Rect& source,
                          const Rect& blitRect, uint8_t alpha)
{
    // Byte 0: palette format, byte 1: compression of the index data.
    const uint8_t compression = clutData[1];
    DecompressorL8Base* decompressor = 0;
    switch (compression)
    {
    case Bitmap::COMPRESSION_L8_L4:
        decompressor = decompressorL8_L4;
        break;
    case Bitmap::COMPRESSION_L8_RLE:
        decompressor = decompressorL8_RLE;
        break;
    case Bitmap::COMPRESSION_L8_LZW9:
        decompressor = decompressorL8_LZW9;
        break;
    default:
        break;
    }

    switch (clutData[0])
    {
    case Bitmap::CLUT_FORMAT_L8_ARGB8888:
        if (compression == Bitmap::COMPRESSION_L8_NONE)
        {
            blitCopyL8_ARGB8888(sourceData, clutData, source, blitRect, alpha);
        }
        else if (compression <= Bitmap::COMPRESSION_L8_LZW9)
        {
            if (decompressor)
            {
                decompressor->blitCopyARGB8888(sourceData, clutData, source, blitRect, alpha);
            }
        }
        else
        {
            HMI_ASSERT(false && "Unknown L8_ARGB8888 compression algorithm!");
        }
        break;
    case Bitmap::CLUT_FORMAT_L8_RGB888:
        if (compression == Bitmap::COMPRESSION_L8_NONE)
        {
            blitCopyL8_RGB888(sourceData, clutData, source, blitRect, alpha);
        }
        else if (compression <= Bitmap::COMPRESSION_L8_LZW9)
        {
            if (decompressor)
            {
                decompressor->blitCopyRGB888(sourceData, clutData, source, blitRect, alpha);
            }
        }
        else
        {
            HMI_ASSERT(false && "Unknown L8_RGB888 compression algorithm!");
        }
        break;
    case Bitmap::CLUT_FORMAT_L8_RGB565:
        if (compression == Bitmap::COMPRESSION_L8_NONE)
        {
            blitCopyL8_RGB565(sourceData, clutData, source, blitRect, alpha);
        }
        else if (compression <= Bitmap::COMPRESSION_L8_LZW9)
        {
            if (decompressor)
            {
                decompressor->blitCopyRGB565(sourceData, clutData, source, blitRect, alpha);
            }
        }
        else
        {
            HMI_ASSERT(false && "Unknown L8_RGB565 compression algorithm!");
        }
        break;
    default:
        // An unknown palette format is not drawn.
        break;
    }
}

void LCD16bpp::blitCopyL8_ARGB8888(const uint8_t* sourceData, const uint8_t* clutData, const Rect& source,
                                   const Rect& blitRect, uint8_t alpha)
{
    HMI_ASSERT(*reinterpret_cast<const uint16_t*>(clutData) == Bitmap::CLUT_FORMAT_L8_ARGB8888);
    if (blitRect.isEmpty())
    {
        return;
    }
    const BlitArea area = setUpBlit(source, blitRect);
    HAL* const hal = HAL::getInstance();
    if (hasCap(hal->getBlitCaps(), BLIT_OP_COPY_L8))
    {
        hal->blitCopy(reinterpret_cast<const uint16_t*>(sourceData + area.offset), clutData, area.part.x,
                      area.part.y, area.part.width, area.part.height, area.source.width, alpha, true,
                      HAL::FRAME_BUFFER_WIDTH, Bitmap::L8, Bitmap::RGB565, false);
        return;
    }

    uint16_t* const frameBuffer = hal->lockFrameBuffer();
    if (alpha > 0)
    {
        const uint8_t* const entries = paletteEntries(clutData);
        forEachPixel(frameBuffer, area,
                     [sourceData, entries, alpha](uint16_t& d, int32 i)
                     { writeARGB8888(d, readUint32(entries + 4 * sourceData[i]), alpha); });
    }
    hal->unlockFrameBuffer();
}

void LCD16bpp::blitCopyL8_RGB565(const uint8_t* sourceData, const uint8_t* clutData, const Rect& source,
                                 const Rect& blitRect, uint8_t alpha)
{
    HMI_ASSERT(*reinterpret_cast<const uint16_t*>(clutData) == Bitmap::CLUT_FORMAT_L8_RGB565);
    if (alpha == 0 || blitRect.isEmpty())
    {
        return;
    }
    const BlitArea area = setUpBlit(source, blitRect);
    HAL* const hal = HAL::getInstance();
    uint16_t* const frameBuffer = hal->lockFrameBuffer();
    const uint8_t* const entries = paletteEntries(clutData);
    if (alpha == 255)
    {
        forEachPixel(frameBuffer, area,
                     [sourceData, entries](uint16_t& d, int32 i)
                     { d = readUint16(entries + 2 * sourceData[i]); });
    }
    else
    {
        forEachPixel(frameBuffer, area,
                     [sourceData, entries, alpha](uint16_t& d, int32 i)
                     { d = blend565(readUint16(entries + 2 * sourceData[i]), d, alpha); });
    }
    hal->unlockFrameBuffer();
}

void LCD16bpp::blitCopyL8_RGB888(const uint8_t* sourceData, const uint8_t* clutData, const Rect& source,
                                 const Rect& blitRect, uint8_t alpha)
{
    HMI_ASSERT(*reinterpret_cast<const uint16_t*>(clutData) == Bitmap::CLUT_FORMAT_L8_RGB888);
    if (alpha == 0 || blitRect.isEmpty())
    {
        return;
    }
    const BlitArea area = setUpBlit(source, blitRect);
    HAL* const hal = HAL::getInstance();
    if (hasCap(hal->getBlitCaps(), BLIT_OP_COPY_L8))
    {
        hal->blitCopy(reinterpret_cast<const uint16_t*>(sourceData + area.offset), clutData, area.part.x,
                      area.part.y, area.part.width, area.part.height, area.source.width, alpha, true,
                      HAL::FRAME_BUFFER_WIDTH, Bitmap::L8, Bitmap::RGB565, false);
        return;
    }

    uint16_t* const frameBuffer = hal->lockFrameBuffer();
    const uint8_t* const entries = paletteEntries(clutData);
    forEachPixel(frameBuffer, area,
                 [sourceData, entries, alpha](uint16_t& d, int32 i)
                 { writeRGB888(d, entries + 3 * sourceData[i], alpha); });
    hal->unlockFrameBuffer();
}

void LCD16bpp::blitCopyAlphaPerPixel(const uint16_t* sourceData, const uint8_t* alphaData, const Rect& source,
                                     const Rect& blitRect, uint8_t alpha)
{
    if (blitRect.isEmpty())
    {
        return;
    }
    const BlitArea area = setUpBlit(source, blitRect);
    HAL* const hal = HAL::getInstance();
    uint16_t* const frameBuffer = hal->lockFrameBuffer();
    if (alpha == 255)
    {
        forEachPixel(frameBuffer, area,
                     [sourceData, alphaData](uint16_t& d, int32 i)
                     {
                         const uint8_t pa = alphaData[i];
                         if (pa == 255)
                         {
                             d = sourceData[i];
                         }
                         else if (pa > 0)
                         {
                             d = blend565(sourceData[i], d, pa);
                         }
                     });
    }
    else if (alpha > 0)
    {
        forEachPixel(frameBuffer, area,
                     [sourceData, alphaData, alpha](uint16_t& d, int32 i)
                     {
                         const uint8_t a = div255(static_cast<uint16_t>(alphaData[i] * alpha));
                         if (a > 0)
                         {
                             d = blend565(sourceData[i], d, a);
                         }
                     });
    }
    hal->unlockFrameBuffer();
}

void LCD16bpp::fillRect(const Rect& rect, colortype color, uint8_t alpha)
{
    if (alpha == 0 || rect.isEmpty())
    {
        return;
    }
    // Never write outside the display.
    Rect r =
        rect & Rect(0, 0, static_cast<int16>(HAL::DISPLAY_WIDTH), static_cast<int16>(HAL::DISPLAY_HEIGHT));
    if (r.isEmpty())
    {
        return;
    }
    DisplayTransformation::transformDisplayToFrameBuffer(r);
    HAL* const hal = HAL::getInstance();
    const uint32_t caps = hal->getBlitCaps();
    if ((alpha < 255 && hasCap(caps, BLIT_OP_FILL_WITH_ALPHA)) ||
        (alpha == 255 && hasCap(caps, BLIT_OP_FILL)))
    {
        hal->blitFill(color, r.x, r.y, r.width, r.height, alpha, false);
        return;
    }
    uint16_t* const frameBuffer = hal->lockFrameBuffer();
    fillBuffer(reinterpret_cast<uint8_t*>(frameBuffer), HAL::FRAME_BUFFER_WIDTH, r, color, alpha);
    hal->unlockFrameBuffer();
}

void LCD16bpp::fillBuffer(uint8_t* const destination, uint16_t pixelStride, const Rect& rect,
                          const colortype color, const uint8_t alpha)
{
    if (alpha == 0 || rect.isEmpty())
    {
        return;
    }
    uint16_t* p =
        reinterpret_cast<uint16_t*>(destination) + rect.x + static_cast<int32>(rect.y) * pixelStride;
    const int16 height = rect.height;
    const int16 width = rect.width;

    if (alpha < 255)
    {
        const uint8_t r = Color::getRed(color);
        const uint8_t g = Color::getGreen(color);
        const uint8_t b = Color::getBlue(color);
        // The result depends on the destination only through its 5-, 6- and 5-bit channels, so
        // for larger areas every possible channel result is computed once (128 blends) and the
        // pixels are looked up.
        if (rect.area() >= 128)
        {
            uint16_t redOf[32], greenOf[64], blueOf[32];
            for (uint16_t v = 0; v < 32; v++)
            {
                const uint16_t c = static_cast<uint16_t>(v << 11 | v);
                redOf[v] = getNativeColorFromRGB(blendChannel(r, Color::getRedFromRGB565(c), alpha), 0, 0);
                blueOf[v] = getNativeColorFromRGB(0, 0, blendChannel(b, Color::getBlueFromRGB565(c), alpha));
            }
            for (uint16_t v = 0; v < 64; v++)
            {
                const uint16_t c = static_cast<uint16_t>(v << 5);
                greenOf[v] =
                    getNativeColorFromRGB(0, blendChannel(g, Color::getGreenFromRGB565(c), alpha), 0);
            }
            for (int16 y = 0; y < height; y++, p += pixelStride)
            {
                for (int16 x = 0; x < width; x++)
                {
                    const uint16_t d = p[x];
                    p[x] =
                        static_cast<uint16_t>(redOf[d >> 11] | greenOf[(d >> 5) & 0x3F] | blueOf[d & 0x1F]);
                }
            }
        }
        else
        {
            for (int16 y = 0; y < height; y++, p += pixelStride)
            {
                for (int16 x = 0; x < width; x++)
                {
                    p[x] = blendOntoReplicated(r, g, b, p[x], alpha);
                }
            }
        }
        return;
    }

    const uint16_t native = getNativeColor(color);
    // With an even line length every line starts with the first line's alignment, so one look
    // at the first 32-bit word (behind a leading odd pixel) stands for all lines: a pixel buffer
    // on an odd address never reaches a word boundary.
    const bool leadingPixel = (reinterpret_cast<uintptr_t>(p) & 3) != 0;
    if ((pixelStride & 1) == 0 && width - (leadingPixel ? 1 : 0) >= 2)
    {
        const uint32_t* const wbuf32 = reinterpret_cast<const uint32_t*>(p + (leadingPixel ? 1 : 0));
        HMI_ASSERT((reinterpret_cast<uintptr_t>(wbuf32) & 3) == 0);
    }
    if (width == pixelStride)
    {
        // Whole lines lie one after another: one run.
        pixel::fill565(p, static_cast<uint32_t>(width) * static_cast<uint32_t>(height), native);
        return;
    }
    for (int16 y = 0; y < height; y++, p += pixelStride)
    {
        pixel::fill565(p, static_cast<uint32_t>(width), native);
    }
}

uint16_t* LCD16bpp::copyFrameBufferRegionToMemory(const Rect& visRegion, const Rect& absRegion,
                                                  const BitmapId bitmapId)
{
    HMI_ASSERT((HAL::getInstance()->getFrameRefreshStrategy() != HAL::REFRESH_STRATEGY_PARTIAL_FRAMEBUFFER) &&
               "Copy framebuffer region to memory is not supported in Partial Framebuffer mode!");
    const Bitmap bmp(bitmapId);
    HMI_ASSERT((bmp.getFormat() == framebufferFormat()) && "The given bitmap has an invalid format");
    uint16_t* const bmp_data = const_cast<uint16_t*>(reinterpret_cast<const uint16_t*>(bmp.getData()));
    HMI_ASSERT((bmp_data != 0) && "No memory allocated for the given Bitmap");
    copyFrameBufferRegionToMemory(visRegion, absRegion, reinterpret_cast<uint8_t*>(bmp_data),
                                  static_cast<int16_t>(bmp.getWidth()),
                                  static_cast<int16_t>(bmp.getHeight()));
    return bmp_data;
}

Rect LCD16bpp::copyFrameBufferRegionToMemory(const Rect& visRegion, const Rect& absRegion, uint8_t* dst,
                                             int16_t dstWidth, int16_t dstHeight)
{
    HAL* const hal = HAL::getInstance();
    HMI_ASSERT((HAL::getInstance()->getFrameRefreshStrategy() != HAL::REFRESH_STRATEGY_PARTIAL_FRAMEBUFFER) &&
               "Copy framebuffer region to memory is not supported in Partial Framebuffer mode!");
    HMI_ASSERT((dst != (void*)0) && "A correct destination memory pointer must be provided!");

    Rect region = Rect(absRegion.x, absRegion.y, dstWidth, dstHeight) & absRegion & visRegion;
    region.restrictTo(static_cast<int16>(HAL::DISPLAY_WIDTH), static_cast<int16>(HAL::DISPLAY_HEIGHT));
    const bool fullLines = HAL::DISPLAY_ROTATION == rotate0 ? region.width == HAL::DISPLAY_WIDTH
                                                            : region.height == HAL::DISPLAY_HEIGHT;
    if (region.isEmpty())
    {
        return Rect();
    }

    Rect relative(static_cast<int16>(region.x - absRegion.x), static_cast<int16>(region.y - absRegion.y),
                  region.width, region.height);
    const Rect copied = relative;
    Rect destination(0, 0, dstWidth, dstHeight);
    DisplayTransformation::transformDisplayToFrameBuffer(relative, destination);
    DisplayTransformation::transformDisplayToFrameBuffer(region);
    DisplayTransformation::transformDisplayToFrameBuffer(destination);

    uint16_t* dstStart =
        reinterpret_cast<uint16_t*>(dst) + relative.x + static_cast<int32>(relative.y) * destination.width;
    const uint8_t* srcStart =
        reinterpret_cast<const uint8_t*>(hal->getTFTFrameBuffer()) +
        pixelformat::pixelOffset(Bitmap::RGB565, framebufferStride(), region.x, region.y);

    if (hasCap(hal->getBlitCaps(), BLIT_OP_COPY))
    {
        hal->copyFBRegionToMemory(region, dstStart, static_cast<uint32>(destination.width));
    }
    else if (fullLines && destination.width == HAL::FRAME_BUFFER_WIDTH)
    {
        hal->blockCopy(dstStart, srcStart, static_cast<uint32_t>(relative.height) * framebufferStride());
    }
    else
    {
        for (int16 y = 0; y < relative.height; y++)
        {
            hal->blockCopy(dstStart, srcStart, static_cast<uint32_t>(relative.width) * 2);
            srcStart += framebufferStride();
            dstStart += destination.width;
        }
    }
    return copied;
}

void LCD16bpp::copyAreaFromTFTToClientBuffer(const Rect& region)
{
    Rect display = HAL::DISPLAY_ROTATION == rotate0 ? Rect(0, 0, static_cast<int16>(HAL::FRAME_BUFFER_WIDTH),
                                                           static_cast<int16>(HAL::FRAME_BUFFER_HEIGHT))
                                                    : Rect(0, 0, static_cast<int16>(HAL::FRAME_BUFFER_HEIGHT),
                                                           static_cast<int16>(HAL::FRAME_BUFFER_WIDTH));
    // The region is clipped to the display, so no line is read or written outside a buffer.
    Rect copy = region & display;
    if (copy.isEmpty())
    {
        return;
    }
    DisplayTransformation::transformDisplayToFrameBuffer(copy, display);
    DisplayTransformation::transformDisplayToFrameBuffer(display);
    copy.x = static_cast<int16>(copy.x + display.x);
    copy.y = static_cast<int16>(copy.y + display.y);

    HAL* const hal = HAL::getInstance();
    if (hasCap(hal->getBlitCaps(), BLIT_OP_COPY))
    {
        hal->copyFromTFTToClientBuffer(copy);
        return;
    }
    uint16_t* dst = hal->lockFrameBuffer() + copy.x + static_cast<int32>(copy.y) * HAL::FRAME_BUFFER_WIDTH;
    const uint16_t* src = hal->getTFTFrameBuffer() + copy.x + static_cast<int32>(copy.y) * display.width;
    for (int16 y = 0; y < copy.height; y++)
    {
        hal->blockCopy(dst, src, static_cast<uint32_t>(copy.width) * 2);
        dst += HAL::FRAME_BUFFER_WIDTH;
        src += display.width;
    }
    hal->unlockFrameBuffer();
}

int LCD16bpp::nextPixel(bool rotatedDisplay, TextRotation textRotation)
{
    const int w = getFramebufferStride() / 2;
    switch (textRotation)
    {
    case TEXT_ROTATE_0:
        return rotatedDisplay ? -w : 1;
    case TEXT_ROTATE_90:
        return rotatedDisplay ? 1 : w;
    case TEXT_ROTATE_180:
        return rotatedDisplay ? w : -1;
    case TEXT_ROTATE_270:
        return rotatedDisplay ? -1 : -w;
    }
    HMI_ASSERT(false && "Unexpected text rotation");
    return 0;
}

int LCD16bpp::nextLine(bool rotatedDisplay, TextRotation textRotation)
{
    const int w = getFramebufferStride() / 2;
    switch (textRotation)
    {
    case TEXT_ROTATE_0:
        return rotatedDisplay ? 1 : w;
    case TEXT_ROTATE_90:
        return rotatedDisplay ? w : -1;
    case TEXT_ROTATE_180:
        return rotatedDisplay ? -1 : -w;
    case TEXT_ROTATE_270:
        return rotatedDisplay ? -w : 1;
    }
    HMI_ASSERT(false && "Unexpected text rotation");
    return 0;
}

// Glyph blending. The glyph image is height() rows of width() alpha values of bitsPerPixel
// bits, the leftmost pixel of a byte in its least significant bits; with byteAlignRow every row
// starts on a new byte. (x, y) is the pen position and the glyph's top row in the text
// coordinates of widgetArea; image column c lies at x + left + c. offsetX and offsetY are the
// image columns and rows before the invalidated area. Whatever lies outside the invalidated
// area or the display is cut here as well, so no pixel outside them is ever written.
//
// A pixel value v of n bits is coverage v * (255 / (2^n - 1)), exact for every n used. Full
// coverage at alpha 255 stores the colour; otherwise a = div255(alpha * coverage) blends the
// colour onto the pixel, widened by replication like every colour fill.
void LCD16bpp::drawGlyph(uint16_t* wbuf16, Rect widgetArea, int16_t x, int16_t y, uint16_t offsetX,
                         uint16_t offsetY, const Rect& invalidatedArea, const GlyphNode* glyph,
                         const uint8_t* glyphData, uint8_t byteAlignRow, colortype color,
                         uint8_t bitsPerPixel, uint8_t alpha, TextRotation rotation)
{
    if (glyph == 0 || glyphData == 0 || alpha == 0)
    {
        return;
    }
    const int width = glyph->width();
    const int height = glyph->height();
    if (width == 0 || height == 0 ||
        !(bitsPerPixel == 1 || bitsPerPixel == 2 || bitsPerPixel == 4 || bitsPerPixel == 8))
    {
        return;
    }

    // The part of the widget on the display, in text coordinates, within the invalidated area.
    Rect onDisplay(0, 0, static_cast<int16>(HAL::DISPLAY_WIDTH), static_cast<int16>(HAL::DISPLAY_HEIGHT));
    onDisplay = Rect(static_cast<int16>(onDisplay.x - widgetArea.x),
                     static_cast<int16>(onDisplay.y - widgetArea.y), onDisplay.width, onDisplay.height);
    Rect visible(0, 0, widgetArea.width, widgetArea.height);
    const Rect own = visible;
    const int vx0 = visible.x > onDisplay.x ? visible.x : onDisplay.x;
    const int vy0 = visible.y > onDisplay.y ? visible.y : onDisplay.y;
    const int vx1 = visible.right() < onDisplay.right() ? visible.right() : onDisplay.right();
    const int vy1 = visible.bottom() < onDisplay.bottom() ? visible.bottom() : onDisplay.bottom();
    if (vx1 <= vx0 || vy1 <= vy0)
    {
        return;
    }
    visible = Rect(static_cast<int16>(vx0), static_cast<int16>(vy0), static_cast<int16>(vx1 - vx0),
                   static_cast<int16>(vy1 - vy0));
    rotateRect(visible, own, rotation);
    const int clipX0 = visible.x > invalidatedArea.x ? visible.x : invalidatedArea.x;
    const int clipY0 = visible.y > invalidatedArea.y ? visible.y : invalidatedArea.y;
    const int clipX1 = visible.right() < invalidatedArea.right() ? visible.right() : invalidatedArea.right();
    const int clipY1 =
        visible.bottom() < invalidatedArea.bottom() ? visible.bottom() : invalidatedArea.bottom();

    // Visible image columns [c0, c1) and rows [r0, r1).
    const int imageX = x + glyph->left;
    int c0 = offsetX;
    if (clipX0 - imageX > c0)
    {
        c0 = clipX0 - imageX;
    }
    int c1 = width < clipX1 - imageX ? width : clipX1 - imageX;
    int r0 = offsetY;
    if (clipY0 - y > r0)
    {
        r0 = clipY0 - y;
    }
    const int r1 = height < clipY1 - y ? height : clipY1 - y;
    if (c0 >= c1 || r0 >= r1)
    {
        return;
    }

    int16 fx = static_cast<int16>(
        realX(widgetArea, static_cast<int16>(imageX + c0), static_cast<int16>(y + r0), rotation));
    int16 fy = static_cast<int16>(
        realY(widgetArea, static_cast<int16>(imageX + c0), static_cast<int16>(y + r0), rotation));
    DisplayTransformation::transformDisplayToFrameBuffer(fx, fy);
    const bool rotatedDisplay = HAL::DISPLAY_ROTATION == rotate90;
    const int rowBits = byteAlignRow ? ((width * bitsPerPixel + 7) & ~7) : width * bitsPerPixel;

    // Glyph rows run along frame-buffer lines when the text turns with the display; then the
    // DMA engine can take A4 and A8 masks whose visible part starts and ends on whole bytes.
    if (wbuf16 == 0 &&
        ((rotation == TEXT_ROTATE_0 && !rotatedDisplay) || (rotation == TEXT_ROTATE_90 && rotatedDisplay)))
    {
        const uint32_t caps = HAL::getInstance()->getBlitCaps();
        const bool a4 = bitsPerPixel == 4 && byteAlignRow && (caps & BLIT_OP_COPY_A4);
        const bool a8 = bitsPerPixel == 8 && (caps & BLIT_OP_COPY_A8);
        if ((a4 && c0 % 2 == 0 && (c1 % 2 == 0 || c1 == width)) || a8)
        {
            const uint8_t* src = glyphData + r0 * (rowBits / 8) + c0 * bitsPerPixel / 8;
            HAL::getInstance()->blitCopyGlyph(src, static_cast<uint16_t>(fx), static_cast<uint16_t>(fy),
                                              static_cast<uint16_t>(c1 - c0), static_cast<uint16_t>(r1 - r0),
                                              static_cast<uint16_t>(rowBits / bitsPerPixel), color, alpha,
                                              a4 ? BLIT_OP_COPY_A4 : BLIT_OP_COPY_A8, false);
            return;
        }
    }

    uint16_t* const frameBuffer = wbuf16 ? wbuf16 : HAL::getInstance()->lockFrameBuffer();
    const int pixelStep = nextPixel(rotatedDisplay, rotation);
    const int lineStep = nextLine(rotatedDisplay, rotation);
    const uint16_t native = getNativeColor(color);
    const uint8_t red = static_cast<uint8_t>(color.color >> 16);
    const uint8_t green = static_cast<uint8_t>(color.color >> 8);
    const uint8_t blue = static_cast<uint8_t>(color.color);
    const int valueMask = (1 << bitsPerPixel) - 1;
    const int coverageScale = 255 / valueMask;

    // Pixel offsets into the frame buffer: they step by whole lines or pixels in any direction.
    int32 rowOffset = fx + static_cast<int32>(fy) * (getFramebufferStride() / 2);
    for (int r = r0; r < r1; r++, rowOffset += lineStep)
    {
        uint32_t bit = static_cast<uint32_t>(r * rowBits + c0 * bitsPerPixel);
        int32 offset = rowOffset;
        for (int c = c0; c < c1; c++, bit += bitsPerPixel, offset += pixelStep)
        {
            uint16_t* const p = frameBuffer + offset;
            const int value = (glyphData[bit >> 3] >> (bit & 7)) & valueMask;
            if (value == 0)
            {
                continue;
            }
            const int coverage = value * coverageScale;
            if (coverage == 255 && alpha == 255)
            {
                *p = native;
                continue;
            }
            const uint8_t a = div255(static_cast<uint16_t>(alpha * coverage));
            *p = blendOntoReplicated(red, green, blue, *p, a);
        }
    }
    if (wbuf16 == 0)
    {
        HAL::getInstance()->unlockFrameBuffer();
    }
}

} // namespace hmi
