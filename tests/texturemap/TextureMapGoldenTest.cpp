// One picture of every texture mapper: seven texture formats in the columns (RGB565, RGB565
// with an alpha plane, ARGB8888, L8 with RGB565, RGB888 and ARGB8888 palettes, A4), and in the
// rows nearest-neighbour and bilinear sampling, each opaque and at global alpha 128. Each cell
// holds a turned quad in perspective over a checkerboard, drawn into a caller-supplied surface.

#include "TextureMapFixture.hpp"

#include <cmath>
#include <support/GoldenImage.hpp>

namespace hmi
{
namespace test
{
namespace
{
// Pixels per side of a cell. The quad's corners lie 18 pixels from the centre at 20, which leaves
// a margin of 2; a smaller cell would clip them.
const int CELL = 40;
const int COLUMNS = 7;
const int ROWS = 4;
const int IW = CELL * COLUMNS;
const int IH = CELL * ROWS;
const int TS = 16; ///< texture size

// Drops the low bits of each channel: (30, 30, 30) becomes 0x18E3.
uint16_t rgb565(int r, int g, int b)
{
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

/// Opaque colour of texel (x, y): red across, green down, a white frame and a dark diagonal.
void colourAt(int x, int y, int& r, int& g, int& b)
{
    // With x and y up to 15, red and green reach exactly 255 and blue falls to 135. The frame is
    // tested before the diagonal, so the two corners on the diagonal stay white.
    r = x * 17, g = y * 17, b = 255 - x * 8;
    if (x == 0 || y == 0 || x == TS - 1 || y == TS - 1)
    {
        r = g = b = 255;
    }
    else if (x == y)
    {
        r = g = b = 30;
    }
}

// Owns the pixels and palettes of all columns. The surfaces it hands out point into its vectors,
// so it must outlive the drawing and must not be resized after construction.
struct Textures
{
    Textures()
    {
        // Pixel data is kept in 32-bit words for alignment, so sizes are divided by the texels per
        // word: 2 for RGB565, 4 for L8 and 8 for A4.
        rgb565Pixels.resize(TS * TS / 2);
        alpha.resize(TS * TS);
        argb.resize(TS * TS);
        indices.resize(TS * TS / 4);
        indicesXor.resize(TS * TS / 4);
        a4.resize(TS * TS / 8);
        uint16_t* p = reinterpret_cast<uint16_t*>(rgb565Pixels.data());
        uint8_t* idx = reinterpret_cast<uint8_t*>(indices.data());
        uint8_t* idxXor = reinterpret_cast<uint8_t*>(indicesXor.data());
        uint8_t* nibbles = reinterpret_cast<uint8_t*>(a4.data());
        for (int y = 0; y < TS; y++)
        {
            for (int x = 0; x < TS; x++)
            {
                int r, g, b;
                colourAt(x, y, r, g, b);
                const int i = x + y * TS;
                p[i] = rgb565(r, g, b);
                // Doubled distances from the centre keep the arithmetic in integers: they are odd
                // values from -15 to 15. A corner gives 225 + 225 = 450 and alpha 0, the four
                // middle texels give 2 and alpha 254.
                const int dx = 2 * x - (TS - 1);
                const int dy = 2 * y - (TS - 1);
                const int radial = 255 - (dx * dx + dy * dy) * 255 / 450;
                alpha[i] = static_cast<uint8_t>(radial < 0 ? 0 : radial);
                argb[i] = (static_cast<uint32_t>(x * 17) << 24) | (static_cast<uint32_t>(r) << 16) |
                          (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b);
                // Blocks of 4 x 4 texels share one index: texel (5, 9) gets 1 + 2 * 3 = 7. The XOR
                // pattern below instead runs through all 16 entries in every row.
                idx[i] = static_cast<uint8_t>((x / 4 + y / 4 * 3) & 15);
                idxXor[i] = static_cast<uint8_t>((x ^ y) & 15);
                // Ring numbers run from 0 to 15. Odd rings are flipped so that neighbouring rings
                // contrast: ring 2 stores 2, ring 3 stores 12.
                const int ring = (dx * dx + dy * dy) / 30;
                const uint8_t nibble = static_cast<uint8_t>(ring & 1 ? 15 - (ring & 7) : ring & 15);
                // The even texel goes into the low nibble and overwrites the byte, the odd one is
                // then merged into the high nibble. This needs ascending x and an even width, so
                // that each row starts on a whole byte.
                nibbles[i >> 1] = static_cast<uint8_t>(i & 1 ? (nibbles[i >> 1] | (nibble << 4)) : nibble);
            }
        }
        palette565 = {Bitmap::CLUT_FORMAT_L8_RGB565, 0, 16, 0};
        palette888 = {Bitmap::CLUT_FORMAT_L8_RGB888, 0, 16, 0};
        palette8888 = {Bitmap::CLUT_FORMAT_L8_ARGB8888, 0, 16, 0};
        for (int n = 0; n < 16; n++)
        {
            // Entry 1 is (53, 137, 239). The bytes go out lowest first, so blue leads in the
            // RGB888 and ARGB8888 palettes; alpha comes last and rises from 0 for entry 0 to 255
            // for entry 15.
            const int r = (n * 53) & 255, g = (n * 97 + 40) & 255, b = 255 - n * 16;
            const uint16_t c = rgb565(r, g, b);
            palette565.push_back(static_cast<uint8_t>(c & 0xFF));
            palette565.push_back(static_cast<uint8_t>(c >> 8));
            palette888.insert(palette888.end(),
                              {static_cast<uint8_t>(b), static_cast<uint8_t>(g), static_cast<uint8_t>(r)});
            palette8888.insert(palette8888.end(), {static_cast<uint8_t>(b), static_cast<uint8_t>(g),
                                                   static_cast<uint8_t>(r), static_cast<uint8_t>(n * 17)});
        }
    }

    // The uint16_t pointer is merely the common carrier type; the variant passed with the surface
    // decides how texels are read. The cases must therefore stay in step with nearestVariants.
    TextureSurface surface(int column) const
    {
        const uint16_t* idx = reinterpret_cast<const uint16_t*>(indices.data());
        const uint16_t* idxXor = reinterpret_cast<const uint16_t*>(indicesXor.data());
        switch (column)
        {
        case 0:
            return {reinterpret_cast<const uint16_t*>(rgb565Pixels.data()), nullptr, TS, TS, TS};
        case 1:
            return {reinterpret_cast<const uint16_t*>(rgb565Pixels.data()), alpha.data(), TS, TS, TS};
        case 2:
            return {reinterpret_cast<const uint16_t*>(argb.data()), nullptr, TS, TS, TS};
        case 3:
            return {idx, palette565.data(), TS, TS, TS};
        case 4:
            return {idxXor, palette888.data(), TS, TS, TS};
        case 5:
            return {idxXor, palette8888.data(), TS, TS, TS};
        default:
            return {reinterpret_cast<const uint16_t*>(a4.data()), nullptr, TS, TS, TS};
        }
    }

    std::vector<uint32_t> rgb565Pixels, argb, indices, indicesXor, a4;
    std::vector<uint8_t> alpha, palette565, palette888, palette8888;
};

// One variant per column. Columns 3 and 4 share 44, as their palettes differ in the format byte at
// the front. Bit 0 is clear in each value, which lets the test add 1 for bilinear sampling.
const uint16_t nearestVariants[COLUMNS] = {0, 2, 10, 44, 44, 46, 50};
} // namespace

TEST_F(TextureMapTest, GoldenImageOfEveryMapper)
{
    const Textures textures;
    lcd.setDefaultColor(colortype(0xFF9020));
    std::vector<uint16_t> image(IW * IH);
    for (int y = 0; y < IH; y++)
    {
        for (int x = 0; x < IW; x++)
        {
            // Squares of 4 x 4 pixels in two greys make partly transparent texels and global alpha
            // show up in the picture.
            image[x + y * IW] = ((x / 4 + y / 4) & 1) ? 0x8410 : 0x4208;
        }
    }
    const DrawingSurface dest{image.data(), IW};
    for (int row = 0; row < ROWS; row++)
    {
        // Rows 0 and 1 are nearest-neighbour, 2 and 3 bilinear; the odd rows use alpha 128.
        const bool bilinear = row >= 2;
        const uint8_t alpha = row % 2 ? 128 : 255;
        for (int column = 0; column < COLUMNS; column++)
        {
            // The cell serves as both widget and dirty rectangle. Vertices are relative to the
            // widget, so the same quad around (20, 20) fits every cell.
            const Rect cell(static_cast<int16>(column * CELL), static_cast<int16>(row * CELL), CELL, CELL);
            // A square of the texture turned by 20 degrees, its far side receding.
            const float us[4] = {0, TS, TS, 0};
            const float vs[4] = {0, 0, TS, TS};
            const float zs[4] = {16.0f, 16.0f, 40.0f, 40.0f};
            Point3D q[4];
            for (int i = 0; i < 4; i++)
            {
                // Subtracting 135 degrees puts corner 0 at the top left, matching the texture
                // coordinates, before the turn of 0.35 radians. Corner 0 ends up near (12.4, 3.7).
                const float a = 0.35f + i * 1.5707963f - 2.3561945f;
                q[i] = vertex(20 + 18 * std::cos(a), 20 + 18 * std::sin(a), us[i], vs[i], zs[i]);
            }
            lcd.drawTextureMapQuad(dest, q, textures.surface(column), cell, cell,
                                   static_cast<uint16_t>(nearestVariants[column] | (bilinear ? 1 : 0)), alpha,
                                   6);
        }
    }
    EXPECT_EQ(0, hal.locks) << "a caller-supplied surface is not locked";
    // The whole 280 x 160 picture is compared, so changes to the cell layout, textures or quad
    // call for a matching golden image.
    const std::string golden = std::string(HMI_SOURCE_DIR) + "/tests/texturemap/golden/texture_variants.png";
    EXPECT_TRUE(matchesGolden(golden, toRGB(image.data(), IW, IW, IH), IW, IH));
}
} // namespace test
} // namespace hmi
