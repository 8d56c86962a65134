// The font converter, run as the build made it: its binary output read back through the
// font cache must match FreeType's own rendering, glyph for glyph and pixel for pixel; bad
// input must give its message.

#include "FontFixtures.hpp"

#include <hmi/FontCache.hpp>
#include <hmi/GeneratedFont.hpp>
#include <hmi/TypedText.hpp>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace hmi;

namespace
{
const std::string TTF = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string CONVERTER = std::string(HMI_BINARY_DIR) + "/bin/fontconvert";

// Creates the folder on the first call and returns the same path afterwards, so every file of the
// run lands in one place.
std::string scratchDir()
{
    static std::string dir;
    if (dir.empty())
    {
        // Must be a writable array, because mkdtemp() replaces the six X characters in place.
        char pattern[] = "/tmp/fontconvert_test_XXXXXX";
        dir = mkdtemp(pattern);
    }
    return dir;
}

/// Removes the scratch folder when the tests are done.
class ScratchCleanup : public ::testing::Environment
{
public:
    void TearDown() override
    {
        // The command below deletes recursively, so it runs only when the path starts with the
        // expected prefix; rfind() with position 0 can match only at the start.
        if (scratchDir().rfind("/tmp/fontconvert_test_", 0) == 0)
        {
            std::system(("rm -rf " + scratchDir()).c_str());
        }
    }
};
::testing::Environment* const cleanup = ::testing::AddGlobalTestEnvironment(new ScratchCleanup);

// Reads in binary mode so that font blobs arrive byte for byte. A file that cannot be opened gives
// an empty string, not an error.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// Runs the converter; returns its exit status, its standard error in errors.
int convert(const std::string& arguments, std::string& errors)
{
    const std::string errFile = scratchDir() + "/stderr.txt";
    // The shell parses this line, so arguments must carry their own quotes; a bare ? in --chars
    // could otherwise be expanded as a file pattern. Each run overwrites the error file of the run
    // before.
    const std::string command = CONVERTER + " " + arguments + " > /dev/null 2> " + errFile;
    const int status = std::system(command.c_str());
    errors = readFile(errFile);
    // A status of -1 means the command did not exit normally, which no test case expects.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class FontConvertTest : public ::testing::Test
{
protected:
    // A failed ASSERT here skips the test body, but TearDown() still runs.
    void SetUp() override
    {
        struct stat info;
        ASSERT_EQ(0, stat(CONVERTER.c_str(), &info)) << "the converter was not built: " << CONVERTER;
        ASSERT_EQ(0, stat(TTF.c_str(), &info)) << "install fonts-dejavu-core";
        ASSERT_EQ(0, FT_Init_FreeType(&library));
        ASSERT_EQ(0, FT_New_Face(library, TTF.c_str(), 0, &face));
    }
    void TearDown() override
    {
        // The face goes first, because FT_Done_FreeType() also destroys the faces that belong to
        // the library.
        FT_Done_Face(face);
        FT_Done_FreeType(library);
    }

    /// The value of pixel (x, y) of a glyph image as the tables store it.
    static int pixelAt(const uint8_t* data, int width, int x, int y, int bpp, bool aligned)
    {
        // Pixels fill each byte from its low bits up. For width 5 at 2 bits, an aligned row takes
        // (10 + 7) / 8 = 2 bytes, so pixel (3, 1) is at bit 16 + 6 = 22: byte 2, shift 6. Packed,
        // it is pixel 8 at bit 16: byte 2, shift 0. As bpp is 1, 2, 4 or 8, a pixel never
        // straddles two bytes.
        const uint32_t bit = aligned ? (y * ((width * bpp + 7) / 8) * 8 + x * bpp) : ((y * width + x) * bpp);
        return (data[bit / 8] >> (bit % 8)) & ((1 << bpp) - 1);
    }

    // Both handles start null, so that after a failed SetUp() the FreeType release calls get a
    // null handle, which they reject with an error code, and not an uninitialised one.
    FT_Library library = 0;
    FT_Face face = 0;
};

struct Depth
{
    int bpp;
    bool aligned;
};

TEST_F(FontConvertTest, BinaryFontMatchesFreeTypesRendering)
{
    const std::u16string text = u"?AVgjW\u00e9";
    // Each depth is checked with byte-aligned rows; 4 bits is also checked with rows packed end to
    // end.
    for (const Depth d : {Depth{1, true}, Depth{2, true}, Depth{4, true}, Depth{4, false}, Depth{8, true}})
    {
        SCOPED_TRACE("bpp " + std::to_string(d.bpp) + (d.aligned ? " aligned" : " packed"));
        const std::string out = scratchDir() + "/font.bin";
        std::string errors;
        ASSERT_EQ(0, convert("--ttf " + TTF +
                                 " --size 17 --name t --class generated --chars '?AVgjW\xc3\xa9' --bpp " +
                                 std::to_string(d.bpp) + (d.aligned ? "" : " --no-align") + " --out " + out,
                             errors))
            << errors;
        const std::string blob = readFile(out);
        test::MemoryFontDataReader reader(std::vector<uint8_t>(blob.begin(), blob.end()));

        // The text's font supplies depth and row alignment; it has no glyphs of its own.
        const GeneratedFont compiled(0, 0, 0, 0, 0, 0, static_cast<uint8_t>(d.bpp), d.aligned ? 1 : 0, 0, 0,
                                     0, 0, 0, 0, 0, 0);
        const Font* fonts[] = {&compiled};
        const TypedText::TypedTextData records[] = {{0, LEFT, TEXT_DIRECTION_LTR}};
        TypedText::registerTypedTextDatabase(records, fonts, 1);
        std::vector<uint8_t> memory(16384);
        FontCache cache;
        cache.setMemory(memory.data(), static_cast<uint32_t>(memory.size()));
        cache.setReader(&reader);
        CachedFont font;
        ASSERT_TRUE(cache.initializeCachedFont(TypedText(0), &font));
        // c_str() supplies the terminating zero that marks the end of the text.
        ASSERT_TRUE(cache.cacheString(TypedText(0), reinterpret_cast<const UnicodeChar*>(text.c_str())));
        // Checked after both the font's set-up and the loading of its glyphs, so offsets or sizes
        // in the file that lead beyond its end show up here.
        EXPECT_EQ(0, reader.bytesPastEnd);

        // A width of 0 tells FreeType to use the height for both; 17 must equal the --size given
        // to the converter.
        ASSERT_EQ(0, FT_Set_Pixel_Sizes(face, 0, 17));
        // FreeType's metrics are in 1/64 pixel, and adding 32 before the shift rounds to the
        // nearest pixel: 1000 is 15.625 pixels, and (1000 + 32) >> 6 gives 16.
        const int ascender = static_cast<int>((face->size->metrics.ascender + 32) >> 6);
        // FreeType counts the descender as negative below the baseline, hence the change of sign
        // before rounding.
        const int descender = static_cast<int>((-face->size->metrics.descender + 32) >> 6);
        EXPECT_EQ(ascender, font.getBaseline());
        EXPECT_EQ(ascender + descender, font.getHeight());
        EXPECT_EQ(d.bpp, font.getBitsPerPixel());
        EXPECT_EQ('?', font.getFallbackChar());

        for (char16_t c : text)
        {
            SCOPED_TRACE("character " + std::to_string(c));
            // Each load overwrites the face's one glyph slot, so all comparisons for a character
            // must finish before the next is loaded.
            ASSERT_EQ(0, FT_Load_Char(face, c, FT_LOAD_RENDER));
            const FT_GlyphSlot slot = face->glyph;
            const uint8_t* data = 0;
            uint8_t bpp = 0;
            const GlyphNode* g = font.getGlyph(c, data, bpp);
            ASSERT_NE(nullptr, g);
            // Stops here if the node belongs to another character, since its metrics and pixels
            // would then be compared with the wrong rendering.
            ASSERT_EQ(c, g->unicode);
            EXPECT_EQ(static_cast<int>(slot->bitmap.width), g->width());
            EXPECT_EQ(static_cast<int>(slot->bitmap.rows), g->height());
            EXPECT_EQ(slot->bitmap_top, g->top());
            EXPECT_EQ(slot->bitmap_left, g->left);
            EXPECT_EQ(static_cast<int>((slot->advance.x + 32) >> 6), g->advance());
            ASSERT_NE(nullptr, data);
            const int levels = (1 << d.bpp) - 1;
            for (int y = 0; y < g->height(); ++y)
            {
                for (int x = 0; x < g->width(); ++x)
                {
                    // Rows in FreeType's bitmap are pitch bytes apart, which need not equal the
                    // width.
                    const int gray = slot->bitmap.buffer[y * slot->bitmap.pitch + x];
                    // Scales coverage 0..255 to 0..levels, rounding to nearest. At 4 bits, 100
                    // becomes (1500 + 127) / 255 = 6; at 1 bit, 127 gives 0 and 128 gives 1; at 8
                    // bits the value is unchanged.
                    const int expected = (gray * levels + 127) / 255;
                    ASSERT_EQ(expected, pixelAt(data, g->width(), x, y, d.bpp, d.aligned))
                        << "pixel " << x << "," << y << " coverage " << gray;
                }
            }
        }
        // Replaces the registration with an empty one, because the records and fonts registered
        // above are locals of this pass.
        TypedText::registerTypedTextDatabase(0, 0, 0);
    }
}

TEST_F(FontConvertTest, KerningPairsAreTheFontsOwn)
{
    const std::string out = scratchDir() + "/kern.bin";
    std::string errors;
    ASSERT_EQ(0, convert("--ttf " + TTF +
                             " --size 30 --name k --class generated --chars 'AVTo.' --kerning --out " + out,
                         errors))
        << errors;
    const std::string blob = readFile(out);
    BinaryFontData header;
    // Copying out of the blob avoids reading the struct through a pointer that may be misaligned
    // for it.
    std::memcpy(&header, blob.data(), sizeof(header));
    ASSERT_EQ(0, FT_Set_Pixel_Sizes(face, 0, 30));
    int pairsSeen = 0;
    for (uint16_t i = 0; i < header.numberOfGlyphs; ++i)
    {
        GlyphNode g;
        // Records lie 14 bytes apart in the file, so the step is written out and not taken from
        // sizeof(GlyphNode).
        std::memcpy(&g, blob.data() + header.offsetToTable + 14 * i, 14);
        for (const char prev : std::string("AVTo."))
        {
            FT_Vector delta = {0, 0};
            FT_Get_Kerning(face, FT_Get_Char_Index(face, prev), FT_Get_Char_Index(face, g.unicode),
                           FT_KERNING_DEFAULT, &delta);
            // The shift rounds negative distances to the nearest pixel too: -100 is about -1.56
            // pixels, and (-100 + 32) >> 6 gives -2.
            const int expected = static_cast<int>((delta.x + 32) >> 6);
            // A pair absent from the table counts as 0, so a kerning that rounds to nothing may be
            // left out of the file.
            int stored = 0;
            for (int k = 0; k < g.kerningTableSize; ++k)
            {
                KerningNode pair;
                // A glyph's kerning position counts pairs, not bytes; each pair takes 4 bytes. The
                // glyph is the second of the pair and the node names the character before it.
                std::memcpy(&pair, blob.data() + header.offsetToKerning + 4 * (g.kerningTablePos() + k), 4);
                if (pair.unicodePrevChar == static_cast<UnicodeChar>(prev))
                {
                    stored = pair.distance;
                }
            }
            EXPECT_EQ(expected, stored) << prev << " before " << char(g.unicode);
            pairsSeen += expected != 0;
        }
    }
    // Without a kerning table FreeType reports 0 for every pair, and the loop above then proves
    // only that the converter stored no distances.
    if (FT_HAS_KERNING(face))
    {
        EXPECT_GT(pairsSeen, 0); // "AV" and "To" kern in any text face with kerning
    }
}

TEST_F(FontConvertTest, BadInputIsReported)
{
    // A complete set of the required options. Cases append to it, and where one repeats an option,
    // such as --size 0, the expected message requires the later value to count.
    const std::string base = "--ttf " + TTF + " --size 12 --name x --out " + scratchDir() + "/x.cpp";
    const std::string shortPixels = scratchDir() + "/short.hex";
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the converter reads it.
    std::ofstream(shortPixels) << "01 02\n";
    const std::string badHex = scratchDir() + "/bad.hex";
    std::ofstream(badHex) << "01 zz\n";
    const std::string notAFont = scratchDir() + "/garbage.ttf";
    std::ofstream(notAFont) << "this is not a font file at all, just some text of the right length";
    struct Case
    {
        std::string arguments;
        int status;
        const char* message;
    };
    // Status 2 goes with arguments rejected as such, status 1 with files that fail or glyphs that
    // do not fit. In the UTF-8 case the shell's printf makes the raw byte 0xFF, which cannot occur
    // in valid UTF-8.
    const Case cases[] = {
        {"", 2, "--ttf, --size, --name and --out are required"},
        {base + " --bpp 3", 2, "bits per pixel must be 1, 2, 4 or 8"},
        {base + " --size 0", 2, "bad size 0"},
        {base + " --frobnicate 1", 2, "unknown option --frobnicate"},
        {base + " --bpp", 2, "missing value or unknown option --bpp"},
        {"--ttf /nonexistent.ttf --size 12 --name x --out " + scratchDir() + "/x.cpp", 1,
         "cannot open font file"},
        {"--ttf " + TTF + " --size 12 --name x --out " + scratchDir() + "/x.txt", 2,
         "must end in .cpp or .bin"},
        {base + " --name 'a-b'", 2, "the name must be a C identifier part"},
        {base + " --class compressed --bpp 8", 2, "compressed fonts are 4 bits per pixel"},
        {base + " --chars \"$(printf '\\377')\"", 2, "--chars is not valid UTF-8"},
        {base + " --range 41-30", 2, "bad range 41-30"},
        {base + " --box 3F=0,4,4,0,4", 2, "bad box"},
        {base + " --box 41=4,4,4,0,4", 2, "--box names a character that is not converted"},
        {base + " --pixels 3F=" + shortPixels, 1, "holds 2 bytes; the glyph needs"},
        {base + " --pixels 3F=" + badHex, 1, "cannot read the pixel file"},
        {"--ttf " + TTF + " --size 12 --name x --out /nonexistent/dir/x.cpp", 1, "cannot write"},
        {"--ttf " + notAFont + " --size 12 --name x --out " + scratchDir() + "/x.cpp", 1,
         "cannot open font file"},
        {base + " --size 900 --chars W", 1, "width, height and advance must lie in 0..511"},
    };
    for (const Case& c : cases)
    {
        std::string errors;
        EXPECT_EQ(c.status, convert(c.arguments, errors)) << c.arguments;
        // The message need only occur somewhere in the error output, so added text around it does
        // no harm.
        EXPECT_NE(std::string::npos, errors.find(c.message)) << c.arguments << "\n" << errors;
    }
}

TEST_F(FontConvertTest, BoxedGlyphTakesTheBoxAndCompressedTablesMarkTheirAlgorithm)
{
    const std::string out = scratchDir() + "/boxed.cpp";
    std::string errors;
    ASSERT_EQ(0, convert("--ttf " + TTF +
                             " --size 40 --name boxed --class compressed-unmapped --compress 1 "
                             "--chars '?' --box 3F=17,31,31,3,22 --out " +
                             out,
                         errors))
        << errors;
    const std::string source = readFile(out);
    // The five --box numbers must appear unchanged and in the same order after the character code
    // 0x003F. The first field is 0x40000000, which is 1 << 30, for --compress 1. The match is
    // textual, so a change of spacing in the generated source fails it too.
    EXPECT_NE(std::string::npos, source.find("{0x40000000, 0x003F, 17, 31, 31, 3, 22, 0, 0, 0x00}"))
        << source;
    EXPECT_NE(std::string::npos,
              source.find("static hmi::CompressedUnmappedDataFont font(glyphs_boxed, unicodelist_boxed"));
}
} // namespace
