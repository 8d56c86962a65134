#ifndef TESTS_TEXTUREMAP_TEXTUREMAPFIXTURE_HPP
#define TESTS_TEXTUREMAP_TEXTUREMAPFIXTURE_HPP

// A 64 x 48 frame buffer behind a 16-bit driver with every texture mapper enabled, lock
// counting, vertex helpers in pixels (converted to 28.4) and small textures of every format.

#include <gtest/gtest.h>

#include <cstdint>
#include <hmi/TextureMapTypes.hpp>
#include <platform/driver/lcd/LCD16bpp.hpp>
#include <string>
#include <support/DeathText.hpp>
#include <support/DisplayRig.hpp>
#include <vector>

namespace hmi
{
namespace test
{
/// The test HAL counts its frame-buffer locks itself.
typedef TestHAL LockCountingHAL;

/// Exposes the mapper table.
class TableLCD16bpp : public LCD16bpp
{
public:
    DrawTextureMapScanLineBase* mapper(int index) const { return textureMappers[index]; }
    DrawTextureMapScanLineBase* current() const { return currentTextureMapper; }
};

/// A vertex at pixel position (px, py); positions are exact in 28.4 for multiples of 1/16.
inline Point3D vertex(float px, float py, float u, float v, float z = 16.0f)
{
    return Point3D{static_cast<int32>(px * 16.0f), static_cast<int32>(py * 16.0f), z, u, v};
}

/// A texture and the memory behind it. Texels are X + Y * width of the format's unit.
struct Texture
{
    std::vector<uint32_t> words; ///< pixel data, 4-byte aligned
    std::vector<uint8_t> extra;  ///< alpha plane or palette block
    TextureSurface surface(int width, int height) const
    {
        return TextureSurface{reinterpret_cast<const uint16_t*>(words.data()),
                              extra.empty() ? nullptr : extra.data(), width, height, width};
    }
};

inline uint16_t variantOf(Bitmap::BitmapFormat format, bool transparent, bool bilinear)
{
    return static_cast<uint16_t>((format << RenderingVariant_FormatShift) |
                                 (transparent ? RenderingVariant_Alpha : 0) |
                                 (bilinear ? RenderingVariant_Bilinear : 0));
}

class TextureMapTest : public ::testing::Test, protected DisplayRig<TableLCD16bpp, LockCountingHAL>
{
protected:
    static constexpr int W = 64;
    static constexpr int H = 48;

    TextureMapTest() : DisplayRig(W, H)
    {
        lcd.enableTextureMapperAll();
        fill(0);
    }

    static Rect screen() { return Rect(0, 0, W, H); }

    void drawTriangle(const Point3D* v, const TextureSurface& t, uint16_t variant, uint8_t alpha = 255,
                      const Rect& dirty = screen(), const Rect& widget = screen(), uint16_t sub = 12)
    {
        lcd.drawTextureMapTriangle(DrawingSurface{nullptr, W}, v, t, widget, dirty, variant, alpha, sub);
    }

    void drawQuad(const Point3D* v, const TextureSurface& t, uint16_t variant, uint8_t alpha = 255,
                  const Rect& dirty = screen(), const Rect& widget = screen(), uint16_t sub = 12)
    {
        lcd.drawTextureMapQuad(DrawingSurface{nullptr, W}, v, t, widget, dirty, variant, alpha, sub);
    }
};

/// An 8 x 8 opaque RGB565 texture whose texels all differ and are never 0.
inline Texture distinctRGB565()
{
    Texture t;
    t.words.assign(32, 0);
    uint16_t* p = reinterpret_cast<uint16_t*>(t.words.data());
    for (int i = 0; i < 64; i++)
    {
        p[i] = static_cast<uint16_t>(0x0841 + i * 0x2F3B);
        if (p[i] == 0)
        {
            p[i] = 1;
        }
    }
    return t;
}
} // namespace test
} // namespace hmi

#endif
