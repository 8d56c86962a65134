#include <platform/driver/lcd/DecompressorL8Base.hpp>

#include <hmi/Bitmap.hpp>
#include <hmi/Color.hpp>
#include <hmi/hal/Assert.hpp>
#include <hmi/lcd/LCD.hpp>
#include <platform/driver/lcd/LCD16bpp.hpp>

namespace hmi
{
namespace
{
uint8_t blendChannel(uint8_t s, uint8_t d, uint8_t a)
{
    return LCD::div255(static_cast<uint16_t>(s * a + d * (255 - a)));
}

uint16_t blendOntoReplicated(uint8_t r, uint8_t g, uint8_t b, uint16_t d, uint8_t a)
{
    return LCD16bpp::getNativeColorFromRGB(blendChannel(r, Color::getRedFromRGB565(d), a),
                                           blendChannel(g, Color::getGreenFromRGB565(d), a),
                                           blendChannel(b, Color::getBlueFromRGB565(d), a));
}
} // namespace

void DecompressorL8Base::blitCopyRGB565(const uint8_t* sourceData, const uint8_t* clutData,
                                        const Rect& source, const Rect& blitRect, uint8_t alpha)
{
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
    const uint16_t d = destination;
    destination = LCD16bpp::getNativeColorFromRGB(
        blendChannel(static_cast<uint8_t>((entry >> 8) & 0xF8), static_cast<uint8_t>((d >> 8) & 0xF8), alpha),
        blendChannel(static_cast<uint8_t>((entry >> 3) & 0xFC), static_cast<uint8_t>((d >> 3) & 0xFC), alpha),
        blendChannel(static_cast<uint8_t>((entry << 3) & 0xF8), static_cast<uint8_t>((d << 3) & 0xF8),
                     alpha));
}

void DecompressorL8Base::blendPixelARGB8888(uint16_t& destination, uint32_t entry, uint8_t alpha)
{
    const uint8_t sa = static_cast<uint8_t>(entry >> 24);
    if (sa == 0)
    {
        return;
    }
    if (sa == 255 && alpha == 255)
    {
        destination = LCD16bpp::getNativeColor(entry);
        return;
    }
    const uint8_t a = LCD::div255(static_cast<uint16_t>(sa * alpha));
    destination = blendOntoReplicated(static_cast<uint8_t>(entry >> 16), static_cast<uint8_t>(entry >> 8),
                                      static_cast<uint8_t>(entry), destination, a);
}

void DecompressorL8Base::blendPixelRGB888(uint16_t& destination, const uint8_t* bgr, uint8_t alpha)
{
    if (alpha == 255)
    {
        destination = LCD16bpp::getNativeColorFromRGB(bgr[2], bgr[1], bgr[0]);
        return;
    }
    destination = blendOntoReplicated(bgr[2], bgr[1], bgr[0], destination, alpha);
}

} // namespace hmi
