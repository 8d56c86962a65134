// Line painters onto RGB565. Cheap cases first: alpha 255 stores, alpha 0 of a pixel skips, and
// only the rest blends. Two blend arithmetics are in use, each exact to the truncating division by
// 255: alphaBlend works on the channels in their RGB565 bit positions (no widening), alphaBlend24bit
// on 8-bit channels with the destination widened by repeating its top bits.

#include <hmi/lcd/PaintRGB565.hpp>
#include <hmi/lcd/LCD.hpp>
#include <hmi/lcd/Pixel.hpp>

namespace hmi
{
namespace paint
{
namespace rgb565
{
namespace
{
const uint16_t RMASK = 0xF800;
const uint16_t GMASK = 0x07E0;
const uint16_t BMASK = 0x001F;

using pixel::readUint32;

} // namespace

uint16_t alphaBlend(uint16_t R, uint16_t G, uint16_t B, uint16_t bufpix, uint8_t alpha)
{
    const uint32_t ia = 255 - alpha;
    const uint32_t red = ((R * static_cast<uint32_t>(alpha) + (bufpix & RMASK) * ia) / 255) & RMASK;
    const uint32_t green = ((G * static_cast<uint32_t>(alpha) + (bufpix & GMASK) * ia) / 255) & GMASK;
    const uint32_t blue = ((B * static_cast<uint32_t>(alpha) + (bufpix & BMASK) * ia) / 255) & BMASK;
    return static_cast<uint16_t>(red | green | blue);
}

uint16_t alphaBlend(uint16_t newpix, uint16_t bufpix, uint8_t alpha)
{
    return alphaBlend(newpix & RMASK, newpix & GMASK, newpix & BMASK, bufpix, alpha);
}

uint16_t alphaBlend24bit(uint8_t R, uint8_t G, uint8_t B, uint16_t bufpix, uint8_t alpha)
{
    return pixel::blendOntoReplicated(R, G, B, bufpix, alpha);
}

uint16_t getNativeColor(colortype color)
{
    return pixel::fromColor(color);
}

void lineFromColor(uint16_t* const ptr, const unsigned count, const uint32_t /*color*/, const uint8_t alpha,
                   const uint32_t color565)
{
    const uint16_t native = static_cast<uint16_t>(color565);
    if (alpha == 255)
    {
        pixel::fill565(ptr, count, native);
        return;
    }
    for (unsigned i = 0; i < count; i++)
    {
        ptr[i] = pixel::blend565(native, ptr[i], alpha); // equals alphaBlend, without its divisions
    }
}

void lineFromRGB565(uint16_t* const ptr, const uint16_t* const data, const unsigned count,
                    const uint8_t alpha)
{
    if (alpha == 255)
    {
        for (unsigned i = 0; i < count; i++)
        {
            ptr[i] = data[i];
        }
        return;
    }
    for (unsigned i = 0; i < count; i++)
    {
        ptr[i] = alphaBlend(data[i], ptr[i], alpha);
    }
}

void lineFromARGB8888(uint16_t* const ptr, const uint32_t* const data, const unsigned count,
                      const uint8_t alpha)
{
    // a = div255(own alpha * alpha): 255 stores the converted pixel, 0 leaves the destination,
    // anything else blends onto the destination widened by replication.
    if (alpha != 0)
    {
        pixel::blendLineARGB8888(ptr, data, count, alpha);
    }
}

void lineFromL8RGB888(uint16_t* const ptr, const uint8_t* const data, const unsigned count,
                      const uint8_t alpha)
{
    const uint8_t* const clut = getL8Palette();
    for (unsigned i = 0; i < count; i++)
    {
        const uint32_t entry = pixel::readBGR(clut + 3 * data[i]);
        ptr[i] = alpha == 255 ? pixel::fromColor(entry) : pixel::blendOntoReplicated(entry, ptr[i], alpha);
    }
}

void lineFromL8ARGB8888(uint16_t* const ptr, const uint8_t* const data, const unsigned count,
                        const uint8_t alpha)
{
    const uint8_t* const clut = getL8Palette();
    for (unsigned i = 0; i < count; i++)
    {
        const uint32_t entry = readUint32(clut + 4 * data[i]);
        const uint8_t a = LCD::div255(static_cast<uint16_t>((entry >> 24) * alpha));
        if (a == 255)
        {
            ptr[i] = getNativeColor(colortype(entry));
        }
        else if (a != 0)
        {
            ptr[i] = alphaBlend(static_cast<uint16_t>((entry >> 8) & RMASK),
                                static_cast<uint16_t>((entry >> 5) & GMASK),
                                static_cast<uint16_t>((entry >> 3) & BMASK), ptr[i], a);
        }
    }
}
} // namespace rgb565
} // namespace paint
} // namespace hmi
