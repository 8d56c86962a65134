#ifndef HMI_LCD_PAINTRGB888_HPP
#define HMI_LCD_PAINTRGB888_HPP

#include <hmi/lcd/Paint.hpp>

namespace hmi
{
namespace paint
{
/// Line painters onto an RGB888 destination (3 bytes per pixel: blue, green, red). Blending is
/// LCD::div255(source x a + destination x (255 - a)) per channel. A count of 0 paints nothing.
namespace rgb888
{
/// Fills count pixels with the colour 0x..RRGGBB.
void lineFromColor(uint8_t* const ptr, const unsigned count, const uint32_t color, const uint8_t alpha);

void lineFromRGB888(uint8_t* const ptr, const uint8_t* const data, const unsigned count, const uint8_t alpha);
void lineFromARGB8888(uint8_t* const ptr, const uint32_t* const data, const unsigned count,
                      const uint8_t alpha);
void lineFromL8RGB888(uint8_t* const ptr, const uint8_t* const data, const unsigned count,
                      const uint8_t alpha);
void lineFromL8ARGB8888(uint8_t* const ptr, const uint8_t* const data, const unsigned count,
                        const uint8_t alpha);
} // namespace rgb888
} // namespace paint
} // namespace hmi

#endif
