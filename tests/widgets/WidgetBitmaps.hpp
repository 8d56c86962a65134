#ifndef TESTS_WIDGETS_WIDGETBITMAPS_HPP
#define TESTS_WIDGETS_WIDGETBITMAPS_HPP

// The widget tests' own bitmap table, drawn by code at first use: button faces with
// anti-aliased round corners, a texture whose quadrants and border show every turn and
// mirror, and a translucent disc. Every pixel inside a solid rectangle is opaque.

#include <hmi/Bitmap.hpp>

namespace hmi
{
namespace test
{
enum WidgetBitmapId
{
    FACE_RELEASED, ///< 48 x 20 ARGB8888, round corners, solid (0, 4, 48, 12)
    FACE_PRESSED,  ///< 48 x 20 ARGB8888, darker, the mark one pixel lower
    FACE_SMALL,    ///< 20 x 12 RGB565 with alpha plane, solid (2, 0, 16, 12)
    TEXTURE,       ///< 32 x 32 RGB565, opaque
    DISC,          ///< 24 x 24 ARGB8888, translucent edge, no solid rectangle registered
    NUMBER_OF_WIDGET_BITMAPS
};

/// Forgets any registered table and registers this one, with a cache block of `cacheBytes`
/// bytes and `dynamicBitmaps` dynamic bitmap slots when those are not 0.
void registerWidgetBitmaps(uint32_t cacheBytes = 0, uint16_t dynamicBitmaps = 0);
} // namespace test
} // namespace hmi

#endif
