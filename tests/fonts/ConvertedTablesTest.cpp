// The converter's C++ tables for every font class, compiled in and read back through the
// framework's font classes: metrics and pixels must be FreeType's, kerning the font's own,
// and the compressed classes must give the same images as the plain one.

#include "FontFixtures.hpp"

#include <fonts/GeneratedFonts.hpp>

#include <hmi/hal/HAL.hpp>
#include <hmi/CompressedFontCache.hpp>
#include <hmi/CompressedMappedFont.hpp>
#include <hmi/CompressedUnmappedDataFont.hpp>
#include <hmi/CompressedUnmappedFontCache.hpp>
#include <hmi/GeneratedFont.hpp>
#include <hmi/UnmappedDataFont.hpp>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

using namespace hmi;

namespace
{
// FreeType renders this face as the reference, so the compiled tables have to come from the same
// font at the same pixel size for the comparisons to hold.
const std::string TTF = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::u16string CHARS = u"?AVTogj\u2026";

class ConvertedTablesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The unmapped classes fetch glyph records through the reader set in the HAL and return no
        // glyph without one, so it has to be in place before the first lookup.
        HAL::setFlashDataReader(&reader);
        // Both caches are static and outlive a test; clearing them makes each test decompress its
        // images anew.
        CompressedFontCache::clearCache();
        CompressedUnmappedFontCache::clearCache();
        ASSERT_EQ(0, FT_Init_FreeType(&library));
        ASSERT_EQ(0, FT_New_Face(library, TTF.c_str(), 0, &face)) << "install fonts-dejavu-core";
        // A width of 0 means the same as the height, so both are 13 pixels.
        ASSERT_EQ(0, FT_Set_Pixel_Sizes(face, 0, 13));
    }
    void TearDown() override
    {
        HAL::setFlashDataReader(0);
        // The face goes first: closing the library destroys its remaining faces and would leave
        // this handle dangling.
        FT_Done_Face(face);
        FT_Done_FreeType(library);
    }

    /// The glyph image as one 4-bit value per pixel.
    static std::vector<int> pixels(const GlyphNode* g, const uint8_t* data)
    {
        std::vector<int> out;
        // Each row starts on a whole byte, so a width of 5 takes 3 bytes.
        const int rowBytes = (g->width() + 1) / 2;
        for (int y = 0; y < g->height(); ++y)
        {
            for (int x = 0; x < g->width(); ++x)
            {
                // The low nibble is the left pixel: a byte 0x21 gives 1, then 2.
                out.push_back((data[y * rowBytes + x / 2] >> ((x & 1) * 4)) & 15);
            }
        }
        return out;
    }

    test::PlainFlashReader reader;
    // Null until SetUp succeeds; TearDown also runs after a failed SetUp, and FreeType answers a
    // null handle with an error code.
    FT_Library library = 0;
    FT_Face face = 0;
};

// Each character is rendered once by FreeType and then compared with all four font classes, before
// the next load overwrites the face's single glyph slot.
TEST_F(ConvertedTablesTest, EveryClassReadsBackFreeTypesGlyphs)
{
    const Font* fonts[] = {&getFont_test_generated(), &getFont_test_unmapped(), &getFont_test_compressed(),
                           &getFont_test_compressed_unmapped()};
    for (const Font* font : fonts)
    {
        EXPECT_EQ(13, font->getBaseline());
        EXPECT_EQ(0x2026, font->getEllipsisChar());
        EXPECT_EQ(4, font->getBitsPerPixel());
    }
    for (char16_t c : CHARS)
    {
        SCOPED_TRACE("character " + std::to_string(c));
        ASSERT_EQ(0, FT_Load_Char(face, c, FT_LOAD_RENDER));
        const FT_GlyphSlot slot = face->glyph;
        std::vector<int> expected;
        for (unsigned y = 0; y < slot->bitmap.rows; ++y)
        {
            for (unsigned x = 0; x < slot->bitmap.width; ++x)
            {
                // Scales coverage from 0..255 to 0..15, rounding to nearest: 128 gives (1920 +
                // 127) / 255 = 8. Rows are stepped by pitch, which can be larger than the width.
                expected.push_back((slot->bitmap.buffer[y * slot->bitmap.pitch + x] * 15 + 127) / 255);
            }
        }
        for (int f = 0; f < 4; ++f)
        {
            SCOPED_TRACE("font class " + std::to_string(f));
            const uint8_t* data = 0;
            uint8_t bpp = 0;
            const GlyphNode* g = fonts[f]->getGlyph(c, data, bpp);
            ASSERT_NE(nullptr, g);
            EXPECT_EQ(c, g->unicode);
            EXPECT_EQ(static_cast<int>(slot->bitmap.width), g->width());
            EXPECT_EQ(static_cast<int>(slot->bitmap.rows), g->height());
            EXPECT_EQ(slot->bitmap_top, g->top());
            EXPECT_EQ(slot->bitmap_left, g->left);
            // FreeType advances count 64ths of a pixel; adding 32 rounds to the nearest, so 480
            // (7.5 pixels) becomes 8.
            EXPECT_EQ(static_cast<int>((slot->advance.x + 32) >> 6), g->advance());
            EXPECT_EQ(4, bpp);
            ASSERT_NE(nullptr, data);
            EXPECT_EQ(expected, pixels(g, data));
        }
    }
}

TEST_F(ConvertedTablesTest, KerningIsTheFontsOwn)
{
    const Font* fonts[] = {&getFont_test_generated(), &getFont_test_unmapped()};
    int pairs = 0;
    for (char16_t prev : CHARS)
    {
        for (char16_t c : CHARS)
        {
            FT_Vector delta = {0, 0};
            FT_Get_Kerning(face, FT_Get_Char_Index(face, prev), FT_Get_Char_Index(face, c),
                           FT_KERNING_DEFAULT, &delta);
            // The same rounding holds for negative kerning: -64 gives -32 >> 6 = -1.
            const int expected = static_cast<int>((delta.x + 32) >> 6);
            pairs += expected != 0;
            for (const Font* font : fonts)
            {
                EXPECT_EQ(expected, font->getKerning(prev, font->getGlyph(c))) << int(prev) << " " << int(c);
            }
        }
    }
    // Guards against a comparison that passes only because every kerning value is zero.
    EXPECT_GT(pairs, 2); // A-V, V-A, T-o at least
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(ConvertedTablesTest, CompiledTablesAreTheConvertersOutput)
{
    // mkdtemp writes the final name over the X characters, so this has to be a writable array.
    char pattern[] = "/tmp/converted_tables_XXXXXX";
    const std::string out = mkdtemp(pattern);
    const std::string command = "NO_BUILD=1 sh " + std::string(HMI_SOURCE_DIR) +
                                "/tests/fonts/tables/regenerate.sh " + HMI_BINARY_DIR + " " + out +
                                " > /dev/null 2>&1";
    ASSERT_EQ(0, std::system(command.c_str()));
    for (const char* name : {"Font_test_generated.cpp", "Font_test_unmapped.cpp", "Font_test_compressed.cpp",
                             "Font_test_compressed_unmapped.cpp"})
    {
        const std::string committed = readFile(std::string(HMI_SOURCE_DIR) + "/tests/fonts/tables/" + name);
        // An unreadable file reads as an empty string, so without this check two missing files
        // would compare equal.
        ASSERT_FALSE(committed.empty()) << name;
        EXPECT_EQ(committed, readFile(out + "/" + name)) << name;
    }
    std::system(("rm -rf " + out).c_str());
}
} // namespace
