/*
 * Draws palette bitmaps, leaving the index decoding to decode. The blitCopy functions check the
 * palette format and share draw, which locks the frame buffer and passes decode a pixel writer.
 * That writer calls back into the blendPixel functions for each pixel, choosing one by the
 * palette's format byte.
 */
#include <platform/driver/lcd/DecompressorL8Base.hpp>

#include <hmi/Bitmap.hpp>
#include <hmi/hal/Assert.hpp>
#include <hmi/lcd/Pixel.hpp>
#include <platform/driver/lcd/DecompressorDrawing.hpp>

namespace hmi
{

void DecompressorL8Base::draw(const uint8_t* sourceData, const uint8_t* clutData, const Rect& source,
                              const Rect& blitRect, uint8_t alpha)
{
    streams::DecompressorArea area;
    if (alpha == 0 || !sourceData || !streams::setUpArea(source, blitRect, area))
    {
        return;
    }
    // The lock comes first because the writer's constructor copies area.origin, which is null
    // until then.
    streams::lock(area, source);
    streams::L8PixelWriter writer(area, clutData, alpha);
    decode(sourceData, clutData, area, writer);
    // Reached even when decode gives up early on bad data, since it reports no failure.
    streams::unlock();
}

void DecompressorL8Base::blitCopyRGB565(const uint8_t* sourceData, const uint8_t* clutData,
                                        const Rect& source, const Rect& blitRect, uint8_t alpha)
{
    // Only a check: the writer reads the format from the palette itself, whichever entry point was
    // called.
    HMI_ASSERT(clutData[0] == Bitmap::CLUT_FORMAT_L8_RGB565);
    draw(sourceData, clutData, source, blitRect, alpha);
}

void DecompressorL8Base::blitCopyARGB8888(const uint8_t* sourceData, const uint8_t* clutData,
                                          const Rect& source, const Rect& blitRect, uint8_t alpha)
{
    HMI_ASSERT(clutData[0] == Bitmap::CLUT_FORMAT_L8_ARGB8888);
    draw(sourceData, clutData, source, blitRect, alpha);
}

void DecompressorL8Base::blitCopyRGB888(const uint8_t* sourceData, const uint8_t* clutData,
                                        const Rect& source, const Rect& blitRect, uint8_t alpha)
{
    HMI_ASSERT(clutData[0] == Bitmap::CLUT_FORMAT_L8_RGB888);
    draw(sourceData, clutData, source, blitRect, alpha);
}

void DecompressorL8Base::blendPixelRGB565(uint16_t& destination, uint16_t entry, uint8_t alpha)
{
    if (alpha == 255)
    {
        destination = entry;
        return;
    }
    destination = pixel::blend565(entry, destination, alpha);
}

void DecompressorL8Base::blendPixelARGB8888(uint16_t& destination, uint32_t entry, uint8_t alpha)
{
    // The entry's own alpha is in the top byte.
    const uint8_t sa = static_cast<uint8_t>(entry >> 24);
    if (sa == 0)
    {
        return;
    }
    // Both alphas must be full before the destination can be ignored.
    if (sa == 255 && alpha == 255)
    {
        destination = pixel::fromColor(entry);
        return;
    }
    // The two alphas are multiplied into one: 128 and 128 give 16384 / 255, about 64. The largest
    // product, 65025, still fits in 16 bits.
    destination =
        pixel::blendOntoReplicated(entry, destination, pixel::div255(static_cast<uint16_t>(sa * alpha)));
}

void DecompressorL8Base::blendPixelRGB888(uint16_t& destination, const uint8_t* bgr, uint8_t alpha)
{
    if (alpha == 255)
    {
        // Entries are stored blue, green, red, hence the reversed indices.
        destination = pixel::fromRGB(bgr[2], bgr[1], bgr[0]);
        return;
    }
    destination = pixel::blendOntoReplicated(pixel::readBGR(bgr), destination, alpha);
}

} // namespace hmi
