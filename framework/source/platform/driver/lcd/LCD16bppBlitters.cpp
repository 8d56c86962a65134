// The 16-bit driver's bitmap blitters. Each does the common set-up (LCD16bppBlit.hpp), then
// either hands the part to the HAL when the DMA engine can do the operation, or locks the frame
// buffer and runs its pixel loop. Blending and widening are those of hmi/lcd/Pixel.hpp; each
// blitter uses the widening that belongs to it, because the results differ in the low bits:
// shift widening for RGB565 sources, alpha planes and RGB565 palettes, replicating widening for
// ARGB8888 and RGB888 sources and palettes.

#include <platform/driver/lcd/LCD16bpp.hpp>

#include "LCD16bppBlit.hpp"

#include <hmi/hal/Assert.hpp>
#include <hmi/lcd/Pixel.hpp>
#include <hmi/lcd/PixelFormat.hpp>
#include <platform/driver/lcd/DecompressorL8Base.hpp>

namespace hmi
{
using blit::BlitArea;
using blit::forEachLine;
using blit::forEachPixel;
using blit::hasCap;
using blit::setUpBlit;

namespace
{
const int32 RGB888_BYTES = pixelformat::bytesPerPixel(Bitmap::RGB888);

using pixel::blend565;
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

/// Hands an L8 blit with a palette of ARGB8888 or RGB888 entries to the DMA engine when it can
/// copy L8; false when the processor has to draw it.
bool queuedL8(HAL* hal, const uint8_t* sourceData, const uint8_t* clutData, const BlitArea& area,
              uint8_t alpha)
{
    if (!hasCap(hal->getBlitCaps(), BLIT_OP_COPY_L8))
    {
        return false;
    }
    hal->blitCopy(reinterpret_cast<const uint16_t*>(sourceData + area.offset), clutData, area.part.x,
                  area.part.y, area.part.width, area.part.height, area.source.width, alpha, true,
                  HAL::FRAME_BUFFER_WIDTH, Bitmap::L8, Bitmap::RGB565, false);
    return true;
}
/// The course of the plain L8 blitters after their checks: the set-up, the DMA engine when the
/// palette format lets it take the blit (dmaCapable) and it can, otherwise write(destination,
/// index) for every pixel of the part under the frame-buffer lock.
template <class WritePixel>
void blitL8(const uint8_t* sourceData, const uint8_t* clutData, const Rect& source, const Rect& blitRect,
            uint8_t alpha, bool dmaCapable, WritePixel write)
{
    const BlitArea area = setUpBlit(source, blitRect);
    HAL* const hal = HAL::getInstance();
    if (dmaCapable && queuedL8(hal, sourceData, clutData, area, alpha))
    {
        return;
    }
    uint16_t* const frameBuffer = hal->lockFrameBuffer();
    forEachPixel(frameBuffer, area, [sourceData, &write](uint16_t& d, int32 i) { write(d, sourceData[i]); });
    hal->unlockFrameBuffer();
}
} // namespace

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
        if (area.part.width == HAL::FRAME_BUFFER_WIDTH && area.source.width == HAL::FRAME_BUFFER_WIDTH)
        {
            // Full lines of a bitmap as wide as the frame buffer lie back to back in both.
            hal->blockCopy(dst, line, static_cast<uint32_t>(area.part.width) * 2 * area.part.height);
            hal->unlockFrameBuffer();
            return;
        }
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

namespace
{
/// An index byte above the known compressions, reported with the palette format's wording.
void reportUnknownCompression(uint8_t clutFormat)
{
    switch (clutFormat)
    {
    case Bitmap::CLUT_FORMAT_L8_ARGB8888:
        HMI_ASSERT(false && "Unknown L8_ARGB8888 compression algorithm!");
        break;
    case Bitmap::CLUT_FORMAT_L8_RGB888:
        HMI_ASSERT(false && "Unknown L8_RGB888 compression algorithm!");
        break;
    default:
        HMI_ASSERT(false && "Unknown L8_RGB565 compression algorithm!");
        break;
    }
}
} // namespace

void LCD16bpp::blitCopyL8(const uint8_t* sourceData, const uint8_t* clutData, const Rect& source,
                          const Rect& blitRect, uint8_t alpha)
{
    // Byte 0: palette format, byte 1: compression of the index data. Both tables are indexed by
    // the palette format.
    typedef void (LCD16bpp::*PlainBlit)(const uint8_t*, const uint8_t*, const Rect&, const Rect&, uint8_t);
    typedef void (DecompressorL8Base::*CompressedBlit)(const uint8_t*, const uint8_t*, const Rect&,
                                                       const Rect&, uint8_t);
    static const PlainBlit plain[] = {&LCD16bpp::blitCopyL8_ARGB8888, &LCD16bpp::blitCopyL8_RGB888,
                                      &LCD16bpp::blitCopyL8_RGB565};
    static const CompressedBlit compressed[] = {&DecompressorL8Base::blitCopyARGB8888,
                                                &DecompressorL8Base::blitCopyRGB888,
                                                &DecompressorL8Base::blitCopyRGB565};
    const uint8_t format = clutData[0];
    const uint8_t compression = clutData[1];
    if (format > Bitmap::CLUT_FORMAT_L8_RGB565)
    {
        return; // an unknown palette format is not drawn
    }
    DecompressorL8Base* decompressor = 0;
    switch (compression)
    {
    case Bitmap::COMPRESSION_L8_NONE:
        (this->*plain[format])(sourceData, clutData, source, blitRect, alpha);
        return;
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
        reportUnknownCompression(format);
        return;
    }
    if (decompressor)
    {
        (decompressor->*compressed[format])(sourceData, clutData, source, blitRect, alpha);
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
    // At alpha 0 every pixel blends with alpha 0 and stays as it was.
    const uint8_t* const entries = paletteEntries(clutData);
    blitL8(sourceData, clutData, source, blitRect, alpha, true,
           [entries, alpha](uint16_t& d, uint8_t index)
           { writeARGB8888(d, readUint32(entries + 4 * index), alpha); });
}

void LCD16bpp::blitCopyL8_RGB565(const uint8_t* sourceData, const uint8_t* clutData, const Rect& source,
                                 const Rect& blitRect, uint8_t alpha)
{
    HMI_ASSERT(*reinterpret_cast<const uint16_t*>(clutData) == Bitmap::CLUT_FORMAT_L8_RGB565);
    if (alpha == 0 || blitRect.isEmpty())
    {
        return;
    }
    const uint8_t* const entries = paletteEntries(clutData);
    blitL8(sourceData, clutData, source, blitRect, alpha, false,
           [entries, alpha](uint16_t& d, uint8_t index)
           {
               const uint16_t entry = readUint16(entries + 2 * index);
               d = alpha == 255 ? entry : blend565(entry, d, alpha);
           });
}

void LCD16bpp::blitCopyL8_RGB888(const uint8_t* sourceData, const uint8_t* clutData, const Rect& source,
                                 const Rect& blitRect, uint8_t alpha)
{
    HMI_ASSERT(*reinterpret_cast<const uint16_t*>(clutData) == Bitmap::CLUT_FORMAT_L8_RGB888);
    if (alpha == 0 || blitRect.isEmpty())
    {
        return;
    }
    const uint8_t* const entries = paletteEntries(clutData);
    blitL8(sourceData, clutData, source, blitRect, alpha, true,
           [entries, alpha](uint16_t& d, uint8_t index) { writeRGB888(d, entries + 3 * index, alpha); });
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

} // namespace hmi
