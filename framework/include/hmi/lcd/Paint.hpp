#ifndef HMI_LCD_PAINT_HPP
#define HMI_LCD_PAINT_HPP

// Line painters: the per-line pixel work of the vector renderer's painters and of the bitmap
// decompressors, one family per destination format (PaintRGB565.hpp, PaintRGB888.hpp,
// PaintARGB8888.hpp). On a device these would be done by a graphics accelerator; these are the
// software versions, so the accelerator hooks below do nothing.

#include <hmi/hal/Types.hpp>

namespace hmi
{
namespace paint
{
/// Palette of the 8-bit indexed (L8) sources: 3-byte (blue, green, red) or 4-byte ARGB8888
/// (little-endian) entries. Set before drawing an L8 line; not owned.
void setL8Palette(const uint8_t* const data);

/// The palette last given to setL8Palette (null before).
const uint8_t* getL8Palette();

/// Waits for the accelerator to finish; nothing to wait for in software.
void tearDown();

/// Writes a line back from the accelerator's cache; nothing in software.
void flushLine(uint32_t* addr, int sizebytes);

/// Drops cached texture data; nothing in software.
void invalidateTextureCache();
} // namespace paint
} // namespace hmi

#endif
