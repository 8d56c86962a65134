// Registration and selection of the 16-bit driver's texture mappers, the rendering variants of
// bitmaps, and the assertions raised while selecting.

#include "TextureBitmaps.hpp"
#include "TextureMapFixture.hpp"

#include <platform/driver/lcd/LCD16bppTextureMappers.hpp>
#include <functional>
#include <typeinfo>

namespace hmi
{
namespace test
{
namespace
{
typedef LCD16bpp L;

/// The table order, GA before NoGA in each pair.
const std::type_info* const tableOrder[28] = {
    &typeid(L::TextureMapper_L8_RGB565_Opaque_NearestNeighbor_GA),
    &typeid(L::TextureMapper_L8_RGB565_Opaque_NearestNeighbor_NoGA),
    &typeid(L::TextureMapper_L8_RGB565_Opaque_BilinearInterpolation_GA),
    &typeid(L::TextureMapper_L8_RGB565_Opaque_BilinearInterpolation_NoGA),
    &typeid(L::TextureMapper_L8_RGB888_Opaque_NearestNeighbor_GA),
    &typeid(L::TextureMapper_L8_RGB888_Opaque_NearestNeighbor_NoGA),
    &typeid(L::TextureMapper_L8_RGB888_Opaque_BilinearInterpolation_GA),
    &typeid(L::TextureMapper_L8_RGB888_Opaque_BilinearInterpolation_NoGA),
    &typeid(L::TextureMapper_L8_ARGB8888_NonOpaque_NearestNeighbor_GA),
    &typeid(L::TextureMapper_L8_ARGB8888_NonOpaque_NearestNeighbor_NoGA),
    &typeid(L::TextureMapper_L8_ARGB8888_NonOpaque_BilinearInterpolation_GA),
    &typeid(L::TextureMapper_L8_ARGB8888_NonOpaque_BilinearInterpolation_NoGA),
    &typeid(L::TextureMapper_RGB565_NonOpaque_NearestNeighbor_GA),
    &typeid(L::TextureMapper_RGB565_NonOpaque_NearestNeighbor_NoGA),
    &typeid(L::TextureMapper_RGB565_Opaque_NearestNeighbor_GA),
    &typeid(L::TextureMapper_RGB565_Opaque_NearestNeighbor_NoGA),
    &typeid(L::TextureMapper_RGB565_NonOpaque_BilinearInterpolation_GA),
    &typeid(L::TextureMapper_RGB565_NonOpaque_BilinearInterpolation_NoGA),
    &typeid(L::TextureMapper_RGB565_Opaque_BilinearInterpolation_GA),
    &typeid(L::TextureMapper_RGB565_Opaque_BilinearInterpolation_NoGA),
    &typeid(L::TextureMapper_ARGB8888_NonOpaque_NearestNeighbor_GA),
    &typeid(L::TextureMapper_ARGB8888_NonOpaque_NearestNeighbor_NoGA),
    &typeid(L::TextureMapper_ARGB8888_NonOpaque_BilinearInterpolation_GA),
    &typeid(L::TextureMapper_ARGB8888_NonOpaque_BilinearInterpolation_NoGA),
    &typeid(L::TextureMapper_A4_NearestNeighbor_GA),
    &typeid(L::TextureMapper_A4_NearestNeighbor_NoGA),
    &typeid(L::TextureMapper_A4_BilinearInterpolation_GA),
    &typeid(L::TextureMapper_A4_BilinearInterpolation_NoGA),
};

/// A palette block: format, compression, four entries of whatever size.
struct Palette
{
    // Sixteen bytes are room for four entries in the widest format, four bytes each; narrower
    // formats use only the front part.
    uint8_t bytes[4 + 16];
};

Palette palette(uint8_t format, uint8_t compression = 0)
{
    // The entries stay zero from the aggregate initialisation. No texel is drawn with them, as
    // these tests stop at the selection of a mapper.
    Palette p = {{format, compression, 4, 0}};
    return p;
}
} // namespace

// Holds the table to tableOrder by dynamic type, which the other tests rely on when they name
// mappers by index.
TEST(TextureMapperRegistration, EnableAllFillsTheTableInItsOrder)
{
    TableLCD16bpp lcd;
    for (int i = 0; i < 28; i++)
    {
        EXPECT_EQ(nullptr, lcd.mapper(i)) << i;
    }
    lcd.enableTextureMapperAll();
    for (int i = 0; i < 28; i++)
    {
        ASSERT_NE(nullptr, lcd.mapper(i)) << i;
        // typeid needs the object, not the pointer, to report the dynamic type of a polymorphic
        // mapper.
        const auto& mapper = *lcd.mapper(i);
        EXPECT_EQ(*tableOrder[i], typeid(mapper)) << i;
    }
    // The mappers are created once and shared; enabling again changes nothing.
    TableLCD16bpp other;
    other.enableTextureMapperAll();
    lcd.enableTextureMapperAll();
    for (int i = 0; i < 28; i++)
    {
        EXPECT_EQ(lcd.mapper(i), other.mapper(i)) << i;
    }
}

TEST(TextureMapperRegistration, EachOperationEnablesItsPairsOnly)
{
    struct Case
    {
        const char* name;
        // Holds a pointer to a member function; calling it with a driver runs that operation on
        // the driver.
        std::function<void(LCD16bpp&)> enable;
        // Index of the GA entry of each expected pair; its NoGA partner is the next one. RGB565 is
        // the only operation with four pairs, opaque and non-opaque in both samplings.
        std::vector<int> firstOfPairs;
    } cases[] = {
        {"A4", &L::enableTextureMapperA4, {24, 26}},
        {"A4_Bilinear", &L::enableTextureMapperA4_BilinearInterpolation, {26}},
        {"A4_Nearest", &L::enableTextureMapperA4_NearestNeighbor, {24}},
        {"ARGB8888", &L::enableTextureMapperARGB8888, {20, 22}},
        {"ARGB8888_Bilinear", &L::enableTextureMapperARGB8888_BilinearInterpolation, {22}},
        {"ARGB8888_Nearest", &L::enableTextureMapperARGB8888_NearestNeighbor, {20}},
        {"L8_ARGB8888", &L::enableTextureMapperL8_ARGB8888, {8, 10}},
        {"L8_ARGB8888_Bilinear", &L::enableTextureMapperL8_ARGB8888_BilinearInterpolation, {10}},
        {"L8_ARGB8888_Nearest", &L::enableTextureMapperL8_ARGB8888_NearestNeighbor, {8}},
        {"L8_RGB565", &L::enableTextureMapperL8_RGB565, {0, 2}},
        {"L8_RGB565_Bilinear", &L::enableTextureMapperL8_RGB565_BilinearInterpolation, {2}},
        {"L8_RGB565_Nearest", &L::enableTextureMapperL8_RGB565_NearestNeighbor, {0}},
        {"L8_RGB888", &L::enableTextureMapperL8_RGB888, {4, 6}},
        {"L8_RGB888_Bilinear", &L::enableTextureMapperL8_RGB888_BilinearInterpolation, {6}},
        {"L8_RGB888_Nearest", &L::enableTextureMapperL8_RGB888_NearestNeighbor, {4}},
        {"RGB565", &L::enableTextureMapperRGB565, {12, 14, 16, 18}},
        {"RGB565_Opaque_Bilinear", &L::enableTextureMapperRGB565_Opaque_BilinearInterpolation, {18}},
        {"RGB565_Opaque_Nearest", &L::enableTextureMapperRGB565_Opaque_NearestNeighbor, {14}},
        {"RGB565_NonOpaque_Bilinear", &L::enableTextureMapperRGB565_NonOpaque_BilinearInterpolation, {16}},
        {"RGB565_NonOpaque_Nearest", &L::enableTextureMapperRGB565_NonOpaque_NearestNeighbor, {12}},
    };
    for (const Case& c : cases)
    {
        // A fresh driver per case: entries enabled by an earlier operation would otherwise stay
        // set and hide a missing or surplus one.
        TableLCD16bpp lcd;
        c.enable(lcd);
        for (int i = 0; i < 28; i++)
        {
            bool expected = false;
            for (int first : c.firstOfPairs)
            {
                expected = expected || i == first || i == first + 1;
            }
            // Checks absence as well as presence, so an operation that fills a pair of another
            // format fails.
            EXPECT_EQ(expected, lcd.mapper(i) != nullptr) << c.name << " entry " << i;
        }
    }
}

struct SelectionCase
{
    // Bit 0 selects bilinear sampling in the variants that have a mapper, such as 0 for entry 14
    // and 1 for entry 18.
    uint16_t variant;
    int paletteFormat; ///< -1: no extra data
    int expectedPair;  ///< first entry of the pair, -1: none
};

TEST(TextureMapperSelection, VariantPaletteAndAlphaPickTheMapper)
{
    const int NONE = -1;
    // ARGB8888 and A4 have one pair per sampling, so 8 and 10 give the same mapper, and so do 48
    // and 50. For L8 the palette decides: 44 takes any of the three formats, while 46 gets a
    // mapper only for an ARGB8888 palette, the one whose entries carry alpha.
    const SelectionCase cases[] = {
        {0, NONE, 14},
        {1, NONE, 18},
        {2, NONE, 12},
        {3, NONE, 16},
        {8, NONE, 20},
        {10, NONE, 20},
        {9, NONE, 22},
        {11, NONE, 22},
        {48, NONE, 24},
        {50, NONE, 24},
        {49, NONE, 26},
        {51, NONE, 26},
        {44, Bitmap::CLUT_FORMAT_L8_ARGB8888, 8},
        {44, Bitmap::CLUT_FORMAT_L8_RGB888, 4},
        {44, Bitmap::CLUT_FORMAT_L8_RGB565, 0},
        {45, Bitmap::CLUT_FORMAT_L8_ARGB8888, 10},
        {45, Bitmap::CLUT_FORMAT_L8_RGB888, 6},
        {45, Bitmap::CLUT_FORMAT_L8_RGB565, 2},
        {46, Bitmap::CLUT_FORMAT_L8_ARGB8888, 8},
        {46, Bitmap::CLUT_FORMAT_L8_RGB565, NONE},
        {46, Bitmap::CLUT_FORMAT_L8_RGB888, NONE},
        {47, Bitmap::CLUT_FORMAT_L8_ARGB8888, 10},
        {47, Bitmap::CLUT_FORMAT_L8_RGB565, NONE},
        {44, 3, NONE},
        // RGB888 textures and formats without a mapper.
        {4, NONE, NONE},
        {5, NONE, NONE},
        {6, NONE, NONE},
        {7, NONE, NONE},
        {12, NONE, NONE},
        {24, NONE, NONE},
        {52, NONE, NONE},
        {56, NONE, NONE},
        {64, NONE, NONE},
    };
    TableLCD16bpp lcd;
    lcd.enableTextureMapperAll();
    for (const SelectionCase& c : cases)
    {
        // For a case without palette the format 0 is a filler, since the surface then gets a null
        // extraData pointer.
        Palette p = palette(static_cast<uint8_t>(c.paletteFormat < 0 ? 0 : c.paletteFormat));
        uint16_t pixel = 0;
        // One texel is enough, because the expected mapper depends on the variant, the palette and
        // the alpha, and nothing is drawn.
        const TextureSurface t{&pixel, c.paletteFormat < 0 ? nullptr : p.bytes, 1, 1, 1};
        // Alpha 0 is expected to select a mapper like the other values below 255; skipping an
        // invisible texture is not decided here.
        for (int alpha : {255, 254, 1, 0})
        {
            LCD::DrawTextureMapScanLineBase* expected = nullptr;
            if (c.expectedPair >= 0)
            {
                expected = lcd.mapper(alpha == 255 ? c.expectedPair + 1 : c.expectedPair);
            }
            EXPECT_EQ(expected, lcd.getTextureMapperDrawScanLine(t, c.variant, static_cast<uint8_t>(alpha)))
                << "variant " << c.variant << " palette " << c.paletteFormat << " alpha " << alpha;
        }
    }
}

TEST(TextureMapperSelection, WithoutRegistrationOrOnAPlainDriverNothingIsSelected)
{
    TableLCD16bpp lcd;
    // Only the A4 entries are filled. Variant 0 finds its entry empty and yields null, while 48
    // yields a mapper, so an empty entry is passed on as null and not replaced by another format.
    lcd.enableTextureMapperA4();
    uint16_t pixel = 0;
    const TextureSurface t{&pixel, nullptr, 1, 1, 1};
    EXPECT_EQ(nullptr, lcd.getTextureMapperDrawScanLine(t, 0, 255));
    EXPECT_NE(nullptr, lcd.getTextureMapperDrawScanLine(t, 48, 255));
    // The qualified name bypasses the virtual call and runs the base class version, which gives
    // null even though this driver has the mapper for variant 48.
    EXPECT_EQ(nullptr, lcd.LCD::getTextureMapperDrawScanLine(t, 48, 255));
}

// A suite name ending in DeathTest makes googletest run it before the other suites.
TEST(TextureMapperSelectionDeathTest, L8TexturesNeedAnUncompressedPalette)
{
    TableLCD16bpp lcd;
    lcd.enableTextureMapperAll();
    uint16_t pixel = 0;
    for (uint16_t variant : {44, 45, 46, 47})
    {
        const TextureSurface none{&pixel, nullptr, 1, 1, 1};
        // The statement runs in a child process, so the failed assertion leaves this process and
        // lcd untouched and the loops can go on.
        EXPECT_DEATH(lcd.getTextureMapperDrawScanLine(none, variant, 255), literally("texture.extraData"));
        for (uint8_t compression :
             {Bitmap::COMPRESSION_L8_L4, Bitmap::COMPRESSION_L8_RLE, Bitmap::COMPRESSION_L8_LZW9})
        {
            // An ARGB8888 palette has a mapper for each of the four variants, so the compression
            // is the only thing left that can be refused.
            Palette p = palette(Bitmap::CLUT_FORMAT_L8_ARGB8888, compression);
            const TextureSurface compressed{&pixel, p.bytes, 1, 1, 1};
            EXPECT_DEATH(
                lcd.getTextureMapperDrawScanLine(compressed, variant, 128),
                literally("(compressionAlgorithm == Bitmap::COMPRESSION_L8_NONE) && \"Texturemapper only "
                          "supports uncompressed L8 images\""));
        }
    }
}

TEST(RenderVariantLookup, FormatTransparencyAndSamplingOfABitmap)
{
    registerTextureBitmaps();
    struct Case
    {
        BitmapId id;
        // The bitmaps with transparency differ from the opaque ones of the same format by bit 1: 2
        // against 0 for RGB565, 10 against 8 for ARGB8888.
        uint16_t nearest;
    } cases[] = {
        {TB_RGB565, 0},
        {TB_RGB565_ALPHA, 2},
        {TB_ARGB8888_BINARY, 10},
        {TB_ARGB8888_OPAQUE, 8},
        {TB_L8_RGB565, 44},
        {TB_L8_ARGB8888_BINARY, 46},
        {TB_A4, 50},
        {TB_RGB888, 4},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.nearest, lookupNearestNeighborRenderVariant(Bitmap(c.id))) << c.id;
        // The bilinear variant is the nearest one with bit 0 set. The lookup reports variants for
        // RGB888 too, 4 and 5, although the selection test expects no mapper for them.
        EXPECT_EQ(c.nearest | 1, lookupBilinearRenderVariant(Bitmap(c.id))) << c.id;
    }
}
} // namespace test
} // namespace hmi
