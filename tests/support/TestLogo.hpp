#ifndef TESTS_SUPPORT_TESTLOGO_HPP
#define TESTS_SUPPORT_TESTLOGO_HPP

// A bitmap owned by the tests that stands where an application's logo would: 150 x 29 pixels of
// ARGB8888 (stored blue, green, red, alpha) with a fully transparent border, a mix of opaque,
// partly transparent and transparent pixels elsewhere, an opaque accent bar that is its solid
// rectangle (121, 1, 5, 27), and an opaque white pixel at (3, 10). The tests that draw and cull
// a bitmap use it, so that no framework test depends on what the application's assets hold.

#include <hmi/Bitmap.hpp>
#include <hmi/hal/Types.hpp>

namespace hmi
{
namespace test
{
const BitmapId TEST_LOGO_ID = 0;
const int16_t TEST_LOGO_WIDTH = 150;
const int16_t TEST_LOGO_HEIGHT = 29;
/// The accent bar, opaque colour 0xD01418 (RGB565 0xD0A3).
const Rect TEST_LOGO_SOLID(121, 1, 5, 27);

/// The 150 x 29 x 4 bytes of the bitmap.
const uint8_t* testLogoPixels();

/// A one-entry bitmap table holding the logo as TEST_LOGO_ID.
const Bitmap::BitmapData* testLogoDatabase();
const uint16_t TEST_LOGO_DATABASE_SIZE = 1;
} // namespace test
} // namespace hmi

#endif
