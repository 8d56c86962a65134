// The pixel arithmetic of the 28 texture mappers against a per-channel reference model, and
// the sampling rules: nearest-neighbour rounding, bilinear samples on the texture's border,
// and a unit-scale quad that reproduces a bitmap as drawPartialBitmap draws it.
//
// Every vertex of a test quad carries the same (u, v), so each pixel samples one known point
// (X + fx / 16, Y + fy / 16); with z = 16 all of it is exact in single precision.

#include "TextureBitmaps.hpp"
#include "TextureMapFixture.hpp"

#include <support/PixelModel.hpp>

namespace hmi
{
namespace test
{
namespace
{
// ---- The model, channel by channel --------------------------------------------------------

using Rgb = Rgb8;

/// c over d with alpha a, on the shift-widened background.
uint16_t blend(const Rgb& c, int a, uint16_t d)
{
    return refBlend(c, shifted(d), a);
}

/// A premultiplied colour c of coverage A over d, with global alpha g.
uint16_t over(const Rgb& c, int A, int g, uint16_t d)
{
    const Rgb s = shifted(d);
    // At g = 255 only the background is scaled, since c already contains its alpha: with A = 127 a
    // background channel of 90 adds 128 * 90 / 255 = 45.
    if (g == 255)
    {
        return pack({c.r + (255 - A) * s.r / 255, c.g + (255 - A) * s.g / 255, c.b + (255 - A) * s.b / 255});
    }
    // k is the share of the background left after both alphas: A = 127 and g = 128 give 127 * 128
    // / 255 = 63, so k = 192. Colour and background are summed before the one division; dividing
    // them separately could lose one more step to truncation.
    const int k = 255 - A * g / 255;
    return pack({(c.r * g + k * s.r) / 255, (c.g * g + k * s.g) / 255, (c.b * g + k * s.b) / 255});
}

/// Weighted sum of four 8-bit corners (00, 10, 01, 11) in 1/256.
int lerp(const int (&c)[4], int fx, int fy)
{
    // The weights are (16 - fx)(16 - fy), fx(16 - fy), (16 - fx)fy and fx * fy, and sum to 256, so
    // four equal corners come back unchanged. fx = 8, fy = 4 gives w11 = 32, w01 = 32, w10 = 96
    // and w00 = 96.
    const int w11 = fx * fy;
    const int w01 = 16 * fy - w11;
    const int w10 = 16 * fx - w11;
    const int w00 = 256 - w11 - w10 - w01;
    return (c[0] * w00 + c[1] * w10 + c[2] * w01 + c[3] * w11) >> 8;
}

Rgb lerp(const Rgb (&c)[4], int fx, int fy)
{
    const int r[4] = {c[0].r, c[1].r, c[2].r, c[3].r};
    const int g[4] = {c[0].g, c[1].g, c[2].g, c[3].g};
    const int b[4] = {c[0].b, c[1].b, c[2].b, c[3].b};
    return {lerp(r, fx, fy), lerp(g, fx, fy), lerp(b, fx, fy)};
}

// ---- The textures: 3 x 3 texels of every kind -----------------------------------------------

const int TW = 3;
const int TH = 3;
alignas(4) const uint16_t rgb565[9] = {0xFFFF, 0x0000, 0xF800, 0x07E0, 0x001F,
                                       0x8410, 0x1234, 0xFEDC, 0x7BEF};
const uint8_t alphaPlane[9] = {255, 0, 128, 1, 254, 77, 200, 255, 0};
// The top byte is alpha and the colour is stored unmultiplied. The second texel is white with
// alpha 0, so a mapper that let its colour through would change the background.
alignas(4) const uint32_t argb[9] = {0xFFFFFFFF, 0x00FFFFFF, 0x80FF8000, 0x01123456, 0xFE00FF00,
                                     0x7F0000FF, 0xFF102030, 0xC0C08040, 0x40F0F0F0};
// These bytes reach the mappers through a const uint16_t pointer, which needs a stricter alignment
// than a byte array has by itself. Nine indices are used, all below the four palette entries.
alignas(4) const uint8_t indices[12] = {0, 1, 2, 3, 0, 1, 2, 3, 1};
const uint8_t palette565[4 + 8] = {
    Bitmap::CLUT_FORMAT_L8_RGB565, 0, 4, 0, 0x1F, 0xF8, 0xE0, 0x07, 0x34, 0x12, 0xFF, 0xFF};
const uint8_t palette888[4 + 12] = {Bitmap::CLUT_FORMAT_L8_RGB888,
                                    0,
                                    4,
                                    0,
                                    0x10,
                                    0x80,
                                    0xF0,
                                    0xFF,
                                    0xFF,
                                    0xFF,
                                    0x00,
                                    0x00,
                                    0x00,
                                    0x56,
                                    0x34,
                                    0x12};
const uint8_t palette8888[4 + 16] = {Bitmap::CLUT_FORMAT_L8_ARGB8888,
                                     0,
                                     4,
                                     0,
                                     0x33,
                                     0x22,
                                     0x11,
                                     0xFF,
                                     0x66,
                                     0x55,
                                     0x44,
                                     0x00,
                                     0xF0,
                                     0x80,
                                     0x10,
                                     0x80,
                                     0xFF,
                                     0xFF,
                                     0xFF,
                                     0xC8};
/// Rows of 4 nibbles (3 texels and padding), low nibble first.
alignas(4) const uint8_t a4[6] = {0x0F, 0x08, 0xC3, 0x07, 0xF1, 0x05};
// A4 texels hold coverage only. Their colour is the driver's default colour, which the fixture's
// constructor sets from this constant, so model and mapper agree only as long as both use it.
const uint32_t A4_COLOUR = 0x3399CC;

// The enumerators double as indices into families[], so the two must keep the same order.
enum Kind
{
    RGB565_OPAQUE,
    RGB565_NON_OPAQUE,
    ARGB8888,
    L8_RGB565,
    L8_RGB888,
    L8_ARGB8888,
    A4
};

struct Family
{
    const char* name;
    Kind kind;
    uint16_t variant; ///< nearest-neighbour variant
    TextureSurface texture;
};

// The two opaque palette rows share variant 44 and the same indices; only the palette block, whose
// first byte names its format, sets them apart.
const Family families[] = {
    {"RGB565_Opaque", RGB565_OPAQUE, 0, {rgb565, nullptr, TW, TH, TW}},
    {"RGB565_NonOpaque", RGB565_NON_OPAQUE, 2, {rgb565, alphaPlane, TW, TH, TW}},
    {"ARGB8888", ARGB8888, 10, {reinterpret_cast<const uint16_t*>(argb), nullptr, TW, TH, TW}},
    {"L8_RGB565", L8_RGB565, 44, {reinterpret_cast<const uint16_t*>(indices), palette565, TW, TH, TW}},
    {"L8_RGB888", L8_RGB888, 44, {reinterpret_cast<const uint16_t*>(indices), palette888, TW, TH, TW}},
    {"L8_ARGB8888", L8_ARGB8888, 46, {reinterpret_cast<const uint16_t*>(indices), palette8888, TW, TH, TW}},
    {"A4", A4, 50, {reinterpret_cast<const uint16_t*>(a4), nullptr, TW, TH, TW}},
};

bool inside(int X, int Y)
{
    return X >= 0 && X < TW && Y >= 0 && Y < TH;
}

/// Colour (not premultiplied) and alpha of texel (X, Y).
void texel(Kind kind, int X, int Y, Rgb& c, int& a)
{
    // There is no range check, so callers ask inside() first. Texel (-1, 1) would give index 2 and
    // quietly return the last texel of row 0.
    const int i = X + Y * TW;
    const uint8_t* entry;
    switch (kind)
    {
    case RGB565_OPAQUE:
        c = shifted(rgb565[i]), a = 255;
        return;
    case RGB565_NON_OPAQUE:
        c = shifted(rgb565[i]), a = alphaPlane[i];
        return;
    case ARGB8888:
        c = argbColor(argb[i]), a = int(argb[i] >> 24);
        return;
    case L8_RGB565:
        c = shifted(
            static_cast<uint16_t>(palette565[4 + 2 * indices[i]] | (palette565[5 + 2 * indices[i]] << 8)));
        a = 255;
        return;
    case L8_RGB888:
        // Entries are stored blue, green, red, so the bytes are taken in reverse; the four-byte
        // entries below add alpha as their last byte.
        entry = palette888 + 4 + 3 * indices[i];
        c = {entry[2], entry[1], entry[0]}, a = 255;
        return;
    case L8_ARGB8888:
        entry = palette8888 + 4 + 4 * indices[i];
        c = {entry[2], entry[1], entry[0]}, a = entry[3];
        return;
    case A4:
    {
        // Rows start on a whole byte, hence 4 nibbles a row for 3 texels. Texel (2, 1) is nibble
        // 6, the low half of byte 3.
        const int nibble = Y * 4 + X;
        const int v = nibble & 1 ? a4[nibble >> 1] >> 4 : a4[nibble >> 1] & 15;
        // Multiplying by 17 spreads 0 to 15 over 0 to 255: 7 becomes 119 and 15 becomes 255.
        c = argbColor(A4_COLOUR), a = v * 17;
        return;
    }
    }
}

uint16_t rawRGB565(Kind kind, int X, int Y)
{
    const int i = X + Y * TW;
    return kind == L8_RGB565
               ? static_cast<uint16_t>(palette565[4 + 2 * indices[i]] | (palette565[5 + 2 * indices[i]] << 8))
               : rgb565[i];
}

/// Colour c with coverage t (and global alpha g) over d.
uint16_t coverage(const Rgb& c, int t, int g, uint16_t d)
{
    if (t == 0)
    {
        return d;
    }
    // Truncation can bring a small coverage to 0 (1 * 128 / 255), which still goes through
    // blend(). The product is 255 only if both factors are, so even a solid texel is blended at g
    // = 254.
    const int effective = t * g / 255;
    return effective == 255 ? pack(c) : blend(c, effective, d);
}

/// The expected pixel of a nearest-neighbour sample of texel (X, Y) over d.
uint16_t expectNearest(Kind kind, int X, int Y, int g, uint16_t d)
{
    if (!inside(X, Y))
    {
        return d;
    }
    Rgb c;
    int a;
    texel(kind, X, Y, c, a);
    if (kind == RGB565_OPAQUE || kind == L8_RGB565)
    {
        return g == 255 ? rawRGB565(kind, X, Y) : blend(c, g, d);
    }
    if (kind == L8_RGB888)
    {
        return g == 255 ? pack(c) : blend(c, g, d);
    }
    return coverage(c, a, g, d);
}

/// The expected pixel of a bilinear sample at (X + fx / 16, Y + fy / 16) over d.
uint16_t expectBilinear(Kind kind, int X, int Y, int fx, int fy, int g, uint16_t d)
{
    // The corner order 00, 10, 01, 11 has to match the order of the weights in lerp() and of the
    // arguments to bilinearInterpolate565().
    const int xs[4] = {X, X + 1, X, X + 1};
    const int ys[4] = {Y, Y, Y + 1, Y + 1};
    const bool opaque = kind == RGB565_OPAQUE || kind == L8_RGB565 || kind == L8_RGB888;
    if (opaque)
    {
        // Texels outside the texture count as the destination pixel.
        if (kind == L8_RGB888)
        {
            Rgb c[4];
            for (int i = 0; i < 4; i++)
            {
                int a;
                if (inside(xs[i], ys[i]))
                {
                    texel(kind, xs[i], ys[i], c[i], a);
                }
                else
                {
                    c[i] = shifted(d);
                }
            }
            // 24-bit palette entries are interpolated in 8-bit channels and packed once at the
            // end, whereas the 565 kinds below are interpolated in 565 and widened only for
            // blending.
            const Rgb p = lerp(c, fx, fy);
            return g == 255 ? pack(p) : blend(p, g, d);
        }
        uint16_t c[4];
        for (int i = 0; i < 4; i++)
        {
            c[i] = inside(xs[i], ys[i]) ? rawRGB565(kind, xs[i], ys[i]) : d;
        }
        // The driver's own helper computes the value, so for these kinds the comparison covers
        // which texels and fractions a mapper passes on, not the helper's arithmetic.
        const uint16_t p = LCD16bpp::bilinearInterpolate565(c[0], c[1], c[2], c[3], static_cast<uint8_t>(fx),
                                                            static_cast<uint8_t>(fy));
        return g == 255 ? p : blend(shifted(p), g, d);
    }
    // Texels outside count as transparent; colours are premultiplied by their alpha.
    int alphas[4];
    Rgb colours[4];
    uint16_t premultiplied565[4];
    for (int i = 0; i < 4; i++)
    {
        // Black with alpha 0 makes a corner outside the texture add nothing to colour or coverage.
        Rgb c = {0, 0, 0};
        int a = 0;
        if (inside(xs[i], ys[i]))
        {
            texel(kind, xs[i], ys[i], c, a);
        }
        alphas[i] = a;
        // Premultiplying before the interpolation keeps the colour of transparent texels out of
        // their neighbours: white with alpha 0 becomes 0, and channel 255 at alpha 128 becomes
        // 128.
        colours[i] = a == 255 ? c : Rgb{c.r * a / 255, c.g * a / 255, c.b * a / 255};
        premultiplied565[i] =
            inside(xs[i], ys[i]) && kind == RGB565_NON_OPAQUE
                ? LCD16bpp::div255_565_FFcheck(rawRGB565(kind, xs[i], ys[i]), static_cast<uint8_t>(a))
                : 0;
    }
    const int A = lerp(alphas, fx, fy);
    if (kind == A4)
    {
        return coverage(argbColor(A4_COLOUR), A, g, d);
    }
    // A can truncate to 0 even next to a visible texel: alpha 1 at weight 128 gives 128 >> 8 = 0.
    // The background then stays as it is.
    if (A == 0)
    {
        return d;
    }
    if (kind == RGB565_NON_OPAQUE)
    {
        const uint16_t C = LCD16bpp::bilinearInterpolate565(
            premultiplied565[0], premultiplied565[1], premultiplied565[2], premultiplied565[3],
            static_cast<uint8_t>(fx), static_cast<uint8_t>(fy));
        return A == 255 && g == 255 ? C : over(shifted(C), A, g, d);
    }
    return over(lerp(colours, fx, fy), A, g, d);
}
} // namespace

class TextureMapperPixelTest : public TextureMapTest
{
protected:
    static constexpr uint16_t BACKGROUND = 0x5ACB;

    TextureMapperPixelTest() { lcd.setDefaultColor(colortype(A4_COLOUR)); }

    /// Draws a 4 x 4 quad at (2, 2) whose every pixel samples (u, v) and returns the pixels.
    std::vector<uint16_t> sample(const Family& f, bool bilinear, float u, float v, uint8_t g)
    {
        fill(BACKGROUND);
        const Point3D q[4] = {vertex(2, 2, u, v), vertex(6, 2, u, v), vertex(6, 6, u, v), vertex(2, 6, u, v)};
        drawQuad(q, f.texture, static_cast<uint16_t>(f.variant | (bilinear ? 1 : 0)), g);
        std::vector<uint16_t> block;
        // The quad spans pixels 2 to 5: its right and bottom edges at 6 are not painted. That
        // makes 16 pixels, the length the tests compare with.
        for (int y = 2; y < 6; y++)
        {
            for (int x = 2; x < 6; x++)
            {
                block.push_back(px(x, y));
            }
        }
        return block;
    }
};

TEST_F(TextureMapperPixelTest, NearestNeighborMappersMatchTheModel)
{
    for (const Family& f : families)
    {
        // 255 takes the copying paths, 254 is the nearest value that blends, and at 1 every
        // coverage below 255 truncates to 0.
        for (int g : {255, 254, 128, 1})
        {
            // Every texel, and two samples just outside the texture.
            for (int Y = -1; Y <= TH; Y++)
            {
                for (int X = -1; X <= TW; X++)
                {
                    const uint16_t expected = expectNearest(f.kind, X, Y, g, BACKGROUND);
                    // Both offsets stay below half a texel, so the sample still rounds to (X, Y).
                    // X = -1 becomes -0.75, which rounds to -1 and is outside.
                    const std::vector<uint16_t> block =
                        sample(f, false, X + 0.25f, Y + 0.375f, static_cast<uint8_t>(g));
                    ASSERT_EQ(std::vector<uint16_t>(16, expected), block)
                        << f.name << " g " << g << " texel " << X << "," << Y;
                }
            }
        }
    }
}

TEST_F(TextureMapperPixelTest, BilinearMappersMatchTheModelInsideAndOnTheBorder)
{
    const int fractions[][2] = {{0, 0}, {8, 0}, {0, 8}, {5, 11}, {15, 15}, {8, 4}};
    for (const Family& f : families)
    {
        for (int g : {255, 254, 128, 1})
        {
            for (int Y = -1; Y <= TH - 1; Y++)
            {
                for (int X = -1; X <= TW - 1; X++)
                {
                    for (const auto& fr : fractions)
                    {
                        const uint16_t expected = expectBilinear(f.kind, X, Y, fr[0], fr[1], g, BACKGROUND);
                        const std::vector<uint16_t> block =
                            sample(f, true, X + fr[0] / 16.0f, Y + fr[1] / 16.0f, static_cast<uint8_t>(g));
                        ASSERT_EQ(std::vector<uint16_t>(16, expected), block)
                            << f.name << " g " << g << " at " << X << "+" << fr[0] << "/16, " << Y << "+"
                            << fr[1] << "/16";
                    }
                }
            }
        }
    }
}

TEST_F(TextureMapperPixelTest, NearestNeighborRoundsHalfATexelUp)
{
    const Family& f = families[RGB565_OPAQUE];
    // The expected index is floor(u + 0.5): 1.5 gives 2 and -0.5 gives 0, so half a texel left of
    // the texture still draws; 2.5 gives 3, one past the last column.
    struct Case
    {
        float u;
        int X; ///< -1: outside, nothing drawn
    } cases[] = {{1.5f, 2}, {1.49f, 1}, {0.0f, 0}, {-0.5f, 0}, {-0.51f, -1}, {2.49f, 2}, {2.5f, -1}};
    for (const Case& c : cases)
    {
        const uint16_t expected = c.X < 0 ? BACKGROUND : rgb565[c.X];
        EXPECT_EQ(std::vector<uint16_t>(16, expected), sample(f, false, c.u, 0.0f, 255)) << "u " << c.u;
    }
}

TEST_F(TextureMapperPixelTest, BilinearSampleLeftOfTheTextureFadesIntoTheDestinationOrTransparency)
{
    // X = -1, fx = 8, fy = 0: half the first column, half what lies outside.
    const uint16_t opaque = LCD16bpp::bilinearInterpolate565(BACKGROUND, rgb565[0], 8);
    EXPECT_EQ(std::vector<uint16_t>(16, opaque), sample(families[RGB565_OPAQUE], true, -0.5f, 0.0f, 255));
    // The first ARGB8888 texel is opaque white: coverage 127 of colour 127.
    const Rgb d = shifted(BACKGROUND);
    // White at half weight gives 255 * 128 >> 8 = 127 for colour and coverage alike; the
    // background keeps 255 - 127 = 128 parts of 255.
    const uint16_t transparent = pack({127 + 128 * d.r / 255, 127 + 128 * d.g / 255, 127 + 128 * d.b / 255});
    EXPECT_EQ(std::vector<uint16_t>(16, transparent), sample(families[ARGB8888], true, -0.5f, 0.0f, 255));
}

struct UnitScaleCase
{
    TextureBitmapId id;
    uint8_t alpha;
    bool bilinear;
};

class UnitScaleTest : public TextureMapTest, public ::testing::WithParamInterface<UnitScaleCase>
{
};

TEST_P(UnitScaleTest, AxisAlignedUnitScaleQuadDrawsTheBitmapLikeDrawPartialBitmap)
{
    // This body runs once per parameter, so registerTextureBitmaps() has to tolerate repeated
    // calls in one process.
    registerTextureBitmaps();
    const UnitScaleCase& c = GetParam();
    const Bitmap bitmap(c.id);
    const int ox = 5;
    const int oy = 3;
    for (size_t i = 0; i < hal.buffer0.size(); i++)
    {
        // The odd multiplier gives all 3072 pixels different values, so the blending is compared
        // over a varied background.
        hal.buffer0[i] = static_cast<uint16_t>(i * 0x9E37u + 0x1234u);
    }
    const std::vector<uint16_t> background = hal.buffer0;
    lcd.drawPartialBitmap(bitmap, ox, oy, Rect(0, 0, TBW, TBH), c.alpha);
    const std::vector<uint16_t> expected = hal.buffer0;

    // Both drawings must start from the same pixels, or blended results could not be compared.
    hal.buffer0 = background;
    // u and v advance by exactly one texel per pixel: pixel ox samples u = 0 and pixel ox + 6
    // samples u = 6. With whole coordinates the bilinear fractions are 0, so both filters should
    // return plain texels.
    const Point3D q[4] = {vertex(ox, oy, 0, 0), vertex(ox + TBW, oy, TBW, 0),
                          vertex(ox + TBW, oy + TBH, TBW, TBH), vertex(ox, oy + TBH, 0, TBH)};
    const uint16_t variant =
        c.bilinear ? lookupBilinearRenderVariant(bitmap) : lookupNearestNeighborRenderVariant(bitmap);
    // A subdivision length of 3 cuts the 7-pixel rows into 3 + 3 + 1, so the joints between
    // stretches are compared too.
    drawQuad(q, surfaceOf(bitmap), variant, c.alpha, screen(), screen(), 3);
    for (int y = 0; y < H; y++)
    {
        for (int x = 0; x < W; x++)
        {
            ASSERT_EQ(expected[x + y * W], px(x, y)) << "at " << x << "," << y;
        }
    }
}

// The driver's blitters and the texture mappers widen and blend alike for these; where they do
// not (ARGB8888 and RGB888 palettes blended at partial alpha), the model tests above hold.
INSTANTIATE_TEST_SUITE_P(
    Bitmaps, UnitScaleTest,
    ::testing::Values(UnitScaleCase{TB_RGB565, 255, false}, UnitScaleCase{TB_RGB565, 77, false},
                      UnitScaleCase{TB_RGB565, 255, true}, UnitScaleCase{TB_RGB565, 77, true},
                      UnitScaleCase{TB_RGB565_ALPHA, 255, false}, UnitScaleCase{TB_RGB565_ALPHA, 200, false},
                      UnitScaleCase{TB_ARGB8888_BINARY, 255, false},
                      UnitScaleCase{TB_ARGB8888_OPAQUE, 255, false},
                      UnitScaleCase{TB_ARGB8888_OPAQUE, 255, true}, UnitScaleCase{TB_L8_RGB565, 255, false},
                      UnitScaleCase{TB_L8_RGB565, 130, false}, UnitScaleCase{TB_L8_RGB565, 255, true},
                      UnitScaleCase{TB_L8_RGB888, 255, false}, UnitScaleCase{TB_L8_RGB888, 255, true},
                      UnitScaleCase{TB_L8_ARGB8888_BINARY, 255, false}));
} // namespace test
} // namespace hmi
