#ifndef HMI_LCD_PAINTARGB8888_HPP
#define HMI_LCD_PAINTARGB8888_HPP

#include <hmi/lcd/Paint.hpp>

namespace hmi
{
namespace paint
{
/// Line painters onto an ARGB8888 destination (4 bytes per pixel: blue, green, red, alpha).
/// A source of effective alpha a over a destination of alpha dA gives the alpha
/// A = a + dA - div255(a x dA) and, for the RGB888, RGB565 and ARGB8888 sources, the channels
/// (s x a + d x dA - d x div255(a x dA)) / A; the palette sources blend each channel as
/// div255(s x a + d x (255 - a)). A count of 0 or less paints nothing.
namespace argb8888
{
/// Fills count pixels with painterColor (0x..RRGGBB) at opacity alpha.
void lineFromColor(uint32_t* const ptr, const int16_t count, const uint32_t painterColor,
                   const uint8_t alpha);

void lineFromRGB888(uint8_t* const ptr, const uint8_t* const data, const int16_t length, const uint8_t alpha);
void lineFromRGB565(uint8_t* const ptr, const uint16_t* const data, const int16_t length,
                    const uint8_t alpha);
void lineFromARGB8888(uint8_t* const ptr, const uint32_t* const data, const int16_t length,
                      const uint8_t alpha);
void lineFromL8RGB888(uint8_t* const ptr, const uint8_t* const data, const int16_t length,
                      const uint8_t alpha);
void lineFromL8ARGB8888(uint8_t* const ptr, const uint8_t* const data, const int16_t length,
                        const uint8_t alpha);
} // namespace argb8888
} // namespace paint
} // namespace hmi

#endif
