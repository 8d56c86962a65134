#ifndef TESTS_TEXTUREMAP_TEXTUREBITMAPS_HPP
#define TESTS_TEXTUREMAP_TEXTUREBITMAPS_HPP

// One bitmap table for the texture-mapping tests (a table can be registered once per process):
// a 7 x 5 bitmap of every format the texture mappers read, and one they do not.

#include <hmi/Bitmap.hpp>
#include <hmi/TextureMapTypes.hpp>

namespace hmi
{
namespace test
{
enum TextureBitmapId
{
    TB_RGB565,             ///< opaque
    TB_RGB565_ALPHA,       ///< alpha plane with 0, 255 and partial values
    TB_ARGB8888_BINARY,    ///< alpha 0 or 255 only, transparent pixels
    TB_ARGB8888_OPAQUE,    ///< solid everywhere
    TB_L8_RGB565,          ///< opaque palette
    TB_L8_RGB888,          ///< opaque palette
    TB_L8_ARGB8888_BINARY, ///< palette alphas 0 or 255, transparent pixels
    TB_A4,                 ///< odd width: rows padded to whole bytes
    TB_RGB888,             ///< no texture mapper reads it
    NUMBER_OF_TEXTURE_BITMAPS
};

const int TBW = 7;
const int TBH = 5;

void registerTextureBitmaps();

/// The texture surface of a registered bitmap.
inline TextureSurface surfaceOf(const Bitmap& bitmap)
{
    return TextureSurface{reinterpret_cast<const uint16_t*>(bitmap.getData()), bitmap.getExtraData(),
                          bitmap.getWidth(), bitmap.getHeight(), bitmap.getWidth()};
}
} // namespace test
} // namespace hmi

#endif
