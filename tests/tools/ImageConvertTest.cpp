/*
 * Runs the imageconvert tool as a child process and checks the C++ sources it generates, or the
 * way it refuses bad input. A test puts PNG files into its own ScratchFolder, passes their paths
 * to runTool, then compares the exit code and captured streams, and reads the generated files back
 * as text. generatedArray turns an array in that text into bytes for comparison with hand-worked
 * tables. The refusal test also uses a logo drawn by a second tool, which stays on disk until the
 * process ends.
 */
#include <gtest/gtest.h>

#include <tools/ToolRunner.hpp>

#include <cstring>

using namespace tooltest;

namespace
{
// The converter's input is the logo as tools/norvaxlogo draws it, made once for all tests, so
// that these tests do not follow what the application keeps in assets/images.
const std::string& logoPng()
{
    // The order of these statics matters: path is built from folder, and the tool can run only
    // once both exist. Being static, the folder outlives the test that first asks for it.
    static const ScratchFolder folder;
    static const std::string path = folder / "NORVAX.png";
    static const int drawn = runTool(folder, "norvaxlogo", {path}).exitCode;
    // Checked on every call, although the tool runs once, so each test that uses the logo reports
    // a failed drawing.
    EXPECT_EQ(0, drawn) << "tools/norvaxlogo could not draw the logo";
    return path;
}

// ---------------------------------------------------------------------------------------
// Every output format, on a 3 x 2 image with opaque, half and fully transparent pixels.

const std::vector<uint8_t> SAMPLE = {
    255, 0,  0,  255, /**/ 0,   255, 0,   128, /**/ 0,   0, 255, 0,   // red, half green, clear blue
    16,  32, 48, 255, /**/ 255, 255, 255, 255, /**/ 255, 0, 0,   255, // dark, white, red again
};

struct FormatCase
{
    const char* format;
    // The first two numbers are width and height. The solid rectangle's x, y and width follow,
    // then its height after one more number. With alpha kept, only the second row is fully opaque,
    // giving 0, 1, 3 and height 1; without alpha the whole image counts, giving 0, 0, 3 and height
    // 2.
    std::string entry; // the bitmap table entry after the data pointer
    std::vector<uint8_t> data;
    // Alpha plane or palette; empty when the format needs no second array.
    std::vector<uint8_t> extra;
    bool warnsOfDroppedAlpha;
};

// Colours are stored low byte first. The dark pixel 16, 32, 48 becomes 48, 32, 16 in RGB888; in
// RGB565 it is 2, 8, 6, packed as 0x1106 and stored as 0x06, 0x11. Zeros pad an array to a
// multiple of four bytes: 18 bytes of RGB888 become 20, with no padding between rows. The sample
// has five distinct colours, so the L8 palettes carry a 5 in their four-byte header, and the
// second red pixel reuses index 0.
const FormatCase FORMAT_CASES[] = {
    {"ARGB8888",
     "nullptr, 3, 2, 0, 1, 3, 0, 1, 2}, // ARGB8888",
     {0, 0, 255, 255, 0, 255, 0, 128, 0, 0, 0, 0, 48, 32, 16, 255, 255, 255, 255, 255, 0, 0, 255, 255},
     {},
     false},
    {"RGB888",
     "nullptr, 3, 2, 0, 0, 3, 0, 2, 1}, // RGB888",
     {0, 0, 255, 0, 255, 0, 255, 0, 0, 48, 32, 16, 255, 255, 255, 0, 0, 255, 0, 0},
     {},
     true},
    {"RGB565",
     "nullptr, 3, 2, 0, 0, 3, 0, 2, 0}, // RGB565",
     {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0x06, 0x11, 0xFF, 0xFF, 0x00, 0xF8},
     {},
     true},
    {"RGB565A8",
     "image_SAMPLE_extra, 3, 2, 0, 1, 3, 0, 1, 0}, // RGB565",
     {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0x06, 0x11, 0xFF, 0xFF, 0x00, 0xF8},
     {255, 128, 0, 255, 255, 255, 0, 0},
     false},
    {"L8_ARGB8888",
     "image_SAMPLE_extra, 3, 2, 0, 1, 3, 1, 1, 3}, // L8",
     {0, 1, 2, 3, 4, 0, 0, 0},
     {0, 0, 5, 0, 0, 0, 255, 255, 0, 255, 0, 128, 0, 0, 0, 0, 48, 32, 16, 255, 255, 255, 255, 255},
     false},
    {"L8_RGB888",
     "image_SAMPLE_extra, 3, 2, 0, 0, 3, 1, 2, 3}, // L8",
     {0, 1, 2, 3, 4, 0, 0, 0},
     {1, 0, 5, 0, 0, 0, 255, 0, 255, 0, 255, 0, 0, 48, 32, 16, 255, 255, 255, 0},
     true},
    {"L8_RGB565",
     "image_SAMPLE_extra, 3, 2, 0, 0, 3, 1, 2, 3}, // L8",
     {0, 1, 2, 3, 4, 0, 0, 0},
     {2, 0, 5, 0, 0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0x06, 0x11, 0xFF, 0xFF, 0, 0},
     true},
};

TEST(ImageConvert, EveryFormatLaysOutPixelsPaletteAndSolidRectangle)
{
    ScratchFolder scratch;
    ASSERT_TRUE(writeRgbaPng(scratch / "SAMPLE.png", 3, 2, SAMPLE));
    for (const FormatCase& c : FORMAT_CASES)
    {
        SCOPED_TRACE(c.format);
        // One output folder per format, so a result cannot come from an earlier conversion.
        const std::string out = scratch / c.format;
        const RunResult r =
            runTool(scratch, "imageconvert", {"-o", out, "-f", c.format, scratch / "SAMPLE.png"});
        ASSERT_EQ(0, r.exitCode) << r.err;
        EXPECT_EQ(c.warnsOfDroppedAlpha, r.err.find("warning") != std::string::npos) << r.err;

        const std::string image = readFile(out + "/src/image_SAMPLE.cpp");
        EXPECT_EQ(c.data, generatedArray(image, "image_SAMPLE"));
        // generatedArray returns no bytes for a missing array, which matches the empty extra of
        // formats without one.
        EXPECT_EQ(c.extra, generatedArray(image, "image_SAMPLE_extra"));
        const std::string database = readFile(out + "/src/BitmapDatabase.cpp");
        EXPECT_NE(std::string::npos, database.find("{image_SAMPLE, " + c.entry)) << database;
    }
}

TEST(ImageConvert, IdsFollowTheCommandLineAndFormatsApplyToTheImagesAfterThem)
{
    ScratchFolder scratch;
    ASSERT_TRUE(writeRgbaPng(scratch / "first.png", 3, 2, SAMPLE));
    ASSERT_TRUE(writeRgbaPng(scratch / "second.png", 3, 2, SAMPLE));
    // The first image stands before -f and so gets the default format, which needs no extra array;
    // the second gets a palette.
    const RunResult r =
        runTool(scratch, "imageconvert",
                {"-o", scratch / "out", scratch / "first.png", "-f", "L8_RGB565", scratch / "second.png"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    const std::string header = readFile(scratch / "out/include/images/BitmapDatabase.hpp");
    EXPECT_NE(std::string::npos, header.find("BITMAP_first_ID = 0;"));
    EXPECT_NE(std::string::npos, header.find("BITMAP_second_ID = 1;"));
    const std::string database = readFile(scratch / "out/src/BitmapDatabase.cpp");
    EXPECT_LT(database.find("{image_first, nullptr"), database.find("{image_second, image_second_extra"));
    EXPECT_NE(std::string::npos, database.find("return 2;"));
}

// ---------------------------------------------------------------------------------------
// Malformed input and bad command lines: a clear message, a non-zero exit, no output.

TEST(ImageConvert, MalformedInputsAreRefusedWithAClearMessage)
{
    ScratchFolder scratch;
    const std::string logo = readFile(logoPng());
    // readFile gives an empty string for an unreadable file, which stops here. The size also puts
    // the midpoint beyond the PNG signature and header, so the cut and the flipped byte below
    // damage later data.
    ASSERT_GT(logo.size(), 200u);
    writeFile(scratch / "text.png", "this is not an image\n");
    writeFile(scratch / "empty.png", "");
    writeFile(scratch / "truncated.png", logo.substr(0, logo.size() / 2));
    // Eight bytes are exactly the PNG signature, with no chunk after it.
    writeFile(scratch / "headeronly.png", logo.substr(0, 8));
    std::string corrupt = logo;
    corrupt[logo.size() / 2] = static_cast<char>(corrupt[logo.size() / 2] ^ 0x55); // breaks a chunk CRC
    writeFile(scratch / "corrupt.png", corrupt);
    ASSERT_TRUE(writeRgbaPng(scratch / "wide.png", 9000, 1, std::vector<uint8_t>(9000 * 4, 255)));
    std::vector<uint8_t> colourful(300 * 4, 255);
    for (int i = 0; i < 300; i++)
    {
        // Red holds the low byte of i and green the high byte, so all 300 colours differ: 43 gives
        // red 43, green 0, and 299 gives red 43, green 1. Red alone would repeat after 256 and fit
        // a palette.
        colourful[i * 4] = static_cast<uint8_t>(i);
        colourful[i * 4 + 1] = static_cast<uint8_t>(i >> 8);
    }
    ASSERT_TRUE(writeRgbaPng(scratch / "colourful.png", 300, 1, colourful));
    // These two hold a valid image, so only their names can cause the refusal.
    writeFile(scratch / "7up.png", logo);
    writeFile(scratch / "my-logo.png", logo);
    writeFile(scratch / "blocker", "a file where a folder should go");

    const std::string out = scratch / "out";
    struct Case
    {
        const char* what;
        std::vector<std::string> args;
        // 2 for a faulty command line, 1 for trouble with an image or the output folder.
        int exitCode;
        std::string message;
    };
    // The / operator binds tighter than +, so scratch / "missing.png" is a full path before the
    // quotes are joined on.
    const Case cases[] = {
        {"no arguments", {}, 2, "no output folder given (-o FOLDER)"},
        {"no images", {"-o", out}, 2, "no images given"},
        {"option without value", {logoPng(), "-o"}, 2, "option -o needs a value"},
        {"unknown option", {"-o", out, "--bogus", logoPng()}, 2, "unknown option '--bogus'"},
        {"unknown format", {"-o", out, "-f", "RGB999", logoPng()}, 2, "unknown format 'RGB999'"},
        {"bad size",
         {"-o", out, "--size", "150by29", logoPng()},
         2,
         "bad size '150by29', expected WIDTHxHEIGHT"},
        {"zero size", {"-o", out, "--size", "0x29", logoPng()}, 2, "bad size '0x29'"},
        {"missing file",
         {"-o", out, scratch / "missing.png"},
         1,
         "cannot read '" + scratch / "missing.png" + "'"},
        {"not a PNG",
         {"-o", out, scratch / "text.png"},
         1,
         "'" + scratch / "text.png" + "' is not a PNG file"},
        {"empty file", {"-o", out, scratch / "empty.png"}, 1, "is not a PNG file"},
        {"truncated", {"-o", out, scratch / "truncated.png"}, 1, "is truncated or corrupt"},
        {"signature only", {"-o", out, scratch / "headeronly.png"}, 1, "is truncated or corrupt"},
        {"corrupt chunk", {"-o", out, scratch / "corrupt.png"}, 1, "is truncated or corrupt"},
        {"wrong size",
         {"-o", out, "--size", "100x29", logoPng()},
         1,
         "is 150 x 29 pixels, expected 100 x 29"},
        {"too large",
         {"-o", out, scratch / "wide.png"},
         1,
         "is 9000 x 1 pixels, more than 8191 in one direction"},
        {"too many colours",
         {"-o", out, "-f", "L8_RGB888", scratch / "colourful.png"},
         1,
         "more than 256 colours"},
        {"name starting with a digit",
         {"-o", out, scratch / "7up.png"},
         1,
         "image files must be named NAME.png"},
        {"name with a dash", {"-o", out, scratch / "my-logo.png"}, 1, "image files must be named NAME.png"},
        {"not a .png name", {"-o", out, scratch / "blocker"}, 1, "image files must be named NAME.png"},
        {"same name twice", {"-o", out, logoPng(), logoPng()}, 1, "a bitmap named NORVAX was given twice"},
        {"output under a file", {"-o", scratch / "blocker/out", logoPng()}, 1, "cannot create folder"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const RunResult r = runTool(scratch, "imageconvert", c.args);
        // A tool that could not be started gives neither 1 nor 2, since the shell reports 127.
        EXPECT_EQ(c.exitCode, r.exitCode);
        // Position 0 means the error is the first thing on stderr, prefixed with the tool's name.
        EXPECT_EQ(0u, r.err.find("imageconvert: ")) << r.err;
        EXPECT_NE(std::string::npos, r.err.find(c.message)) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
        // All cases share out, so a file left by one would fail the later ones too.
        EXPECT_FALSE(fileExists(out + "/src/BitmapDatabase.cpp"));
    }
    // A failing image anywhere on the line stops the run before anything is written.
    const RunResult r = runTool(scratch, "imageconvert", {"-o", out, logoPng(), scratch / "truncated.png"});
    EXPECT_EQ(1, r.exitCode);
    // The good logo comes first, so a tool writing each image as it went would have left this file
    // behind.
    EXPECT_FALSE(fileExists(out + "/src/image_NORVAX.cpp"));
}

} // namespace
