#ifndef HMI_LCD_PAINTRGB565_HPP
#define HMI_LCD_PAINTRGB565_HPP

#include <hmi/lcd/Paint.hpp>

namespace hmi
{
namespace paint
{
/// Line painters onto an RGB565 destination (red bits 15-11, green 10-5, blue 4-0). `alpha` is the
/// opacity of the whole operation; alpha 255 copies without blending. A count of 0 paints nothing.
namespace rgb565
{
/// Fills count pixels with color565 (the native form of the colour; `color` itself is not used).
void lineFromColor(uint16_t* const ptr, const unsigned count, const uint32_t color, const uint8_t alpha,
                   const uint32_t color565);

void lineFromRGB565(uint16_t* const ptr, const uint16_t* const data, const unsigned count,
                    const uint8_t alpha);

/// Source pixels 0xAARRGGBB; each pixel's own alpha is combined with `alpha`.
void lineFromARGB8888(uint16_t* const ptr, const uint32_t* const data, const unsigned count,
                      const uint8_t alpha);

/// Source bytes index a palette of 3-byte entries (blue, green, red).
void lineFromL8RGB888(uint16_t* const ptr, const uint8_t* const data, const unsigned count,
                      const uint8_t alpha);

/// Source bytes index a palette of ARGB8888 entries.
void lineFromL8ARGB8888(uint16_t* const ptr, const uint8_t* const data, const unsigned count,
                        const uint8_t alpha);

/// Blends newpix over bufpix; exact division by 255, truncating, per channel in place.
uint16_t alphaBlend(uint16_t newpix, uint16_t bufpix, uint8_t alpha);

/// R, G, B already masked into their RGB565 bit positions.
uint16_t alphaBlend(uint16_t R, uint16_t G, uint16_t B, uint16_t bufpix, uint8_t alpha);

/// R, G, B 8-bit; bufpix is widened to 8 bits by repeating its top bits.
uint16_t alphaBlend24bit(uint8_t R, uint8_t G, uint8_t B, uint16_t bufpix, uint8_t alpha);

/// The colour truncated to 5, 6 and 5 bits.
uint16_t getNativeColor(colortype color);
} // namespace rgb565
} // namespace paint
} // namespace hmi

#endif
