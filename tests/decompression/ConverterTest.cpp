// The image converter's compressed output, end to end: a PNG converted on the command line
// decodes, through the bitmap cache, to the image's own colours.

#include <gtest/gtest.h>

#include <bitmap/BitmapTestAccess.hpp>
#include <decompression/CompressedBitmaps.hpp>
#include <tools/ToolRunner.hpp>

namespace hmi
{
namespace
{
using namespace tooltest;

// The odd width matters for L4: two indices share a byte and a row is rounded up, so 37 indices
// take 19 bytes, the last one half used.
const uint32_t W = 37, H = 30;

/// A 37 x 30 image of `colours` colours in runs and noise; alpha 0, 255 and between.
std::vector<uint8_t> sampleImage(uint32_t colours)
{
    // The fixed seed makes two calls with the same number of colours give the same image.
    std::mt19937 rng(11);
    std::vector<uint8_t> palette;
    for (uint32_t i = 0; i < colours; i++)
    {
        palette.push_back(static_cast<uint8_t>(rng()));
        palette.push_back(static_cast<uint8_t>(rng()));
        palette.push_back(static_cast<uint8_t>(rng()));
        // Alpha cycles through 255, 0 and 128, so 12 colours hold four of each. The colours with
        // alpha 0 still have random red, green and blue.
        palette.push_back(i % 3 == 0 ? 255 : i % 3 == 1 ? 0 : 128);
    }
    const std::vector<uint8_t> indices = test::randomIndices(W * H, colours, rng);
    std::vector<uint8_t> rgba;
    for (uint8_t i : indices)
    {
        // The index is promoted to int before the multiplication, so colour 249 is found at byte
        // 996 without wrapping.
        rgba.insert(rgba.end(), palette.begin() + 4 * i, palette.begin() + 4 * i + 4);
    }
    return rgba;
}

// Keeps the top 5, 6 and 5 bits of red, green and blue and drops the rest without rounding: (255,
// 128, 8) gives 0xF800 | 0x0400 | 0x0001 = 0xFC01.
uint16_t toRgb565(const uint8_t* p)
{
    return static_cast<uint16_t>(((p[0] << 8) & 0xF800) | ((p[1] << 3) & 0x07E0) | (p[2] >> 3));
}

struct Conversion
{
    const char* format;
    const char* compression;
    Bitmap::BitmapFormat tableFormat;
};

TEST(Converter, CompressedOutputDecodesToTheImage)
{
    // Each L8 palette format is paired with a different index compression. The true-colour formats
    // pass NONE, since the option applies to L8 only.
    const Conversion conversions[] = {
        {"L8_RGB565", "L4", Bitmap::L8},
        {"L8_ARGB8888", "RLE", Bitmap::L8},
        {"L8_RGB888", "LZW9", Bitmap::L8},
        {"COMPRESSED_RGB565", "NONE", Bitmap::COMPRESSED_RGB565},
        {"COMPRESSED_RGB888", "NONE", Bitmap::COMPRESSED_RGB888},
        {"COMPRESSED_ARGB8888", "NONE", Bitmap::COMPRESSED_ARGB8888},
    };
    ScratchFolder scratch;
    // Twelve colours stay below the limits of L4 (16) and RLE (64), so one image serves all the
    // conversions.
    const std::vector<uint8_t> image = sampleImage(12);
    ASSERT_TRUE(writeRgbaPng(scratch / "SAMPLE.png", W, H, image));
    // No buffer is declared readable here, so the HAL passes reads on unchecked; this test judges
    // the decoded colours.
    test::DecompressionRig rig(4, 4);
    std::vector<uint32_t> memory(8192);
    uint16_t dictionary[1024];

    for (const Conversion& c : conversions)
    {
        SCOPED_TRACE(::testing::Message() << c.format << " " << c.compression);
        const RunResult r =
            runTool(scratch, "imageconvert",
                    {"-o", scratch / "out", "-f", c.format, "-c", c.compression, scratch / "SAMPLE.png"});
        // Has to stop the test: the conversions share one output folder, so after a failed run the
        // source read below could be that of the conversion before.
        ASSERT_EQ(0, r.exitCode) << r.err;
        EXPECT_NE(std::string::npos, r.out.find(c.tableFormat == Bitmap::L8 ? " L8," : c.format));
        const std::string source = readFile(scratch / "out/src/image_SAMPLE.cpp");
        const std::vector<uint8_t> data = generatedArray(source, "image_SAMPLE");
        const std::vector<uint8_t> extra = generatedArray(source, "image_SAMPLE_extra");
        ASSERT_FALSE(data.empty());

        // The record points into data and extra, which last for one iteration, so each conversion
        // registers its own table. The format is split into its upper bits and its low three bits,
        // as in OwnedBitmap::record().
        const Bitmap::BitmapData table[] = {{data.data(), extra.empty() ? nullptr : extra.data(), W, H, 0, 0,
                                             0, static_cast<uint16_t>(c.tableFormat >> 3), 0,
                                             static_cast<uint16_t>(c.tableFormat & 7)}};
        // Every conversion uses bitmap id 0, so what is registered and cached for the one before
        // must go first.
        BitmapTestAccess::reset();
        Bitmap::registerBitmapDatabase(table, 1);
        Bitmap::setCache(reinterpret_cast<uint16_t*>(memory.data()),
                         static_cast<uint32_t>(memory.size() * 4));
        ASSERT_TRUE(Bitmap::decompress(0, dictionary));
        // These pointers must be fetched after decompress(), when they lead to the decoded pixels
        // and palette instead of the compressed bytes.
        const uint8_t* pixels = Bitmap(0).getData();
        const uint8_t* palette = Bitmap(0).getExtraData();
        for (uint32_t i = 0; i < W * H; i++)
        {
            const uint8_t* p = &image[4 * i];
            // A fully transparent pixel is expected as plain 0, whatever its colour in the PNG:
            // alpha 0 gives 0x00000000, while (0x10, 0x20, 0x30, 0x80) gives 0x80102030.
            const uint32_t argb =
                p[3] == 0 ? 0 : (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (p[1] << 8) | p[2];
            uint32_t got = 0, want = 0;
            switch (c.tableFormat)
            {
            case Bitmap::L8:
            {
                // The entries follow the 4-byte header directly, because the decoded palette has
                // no block table between them.
                const uint8_t* e = palette + 4;
                const uint8_t index = pixels[i];
                if (std::string(c.format) == "L8_RGB565")
                {
                    got = e[2 * index] | (e[2 * index + 1] << 8);
                    // Formats without alpha keep the colour of transparent pixels too, so it is
                    // compared as it stands in the PNG.
                    want = toRgb565(p);
                }
                else if (std::string(c.format) == "L8_RGB888")
                {
                    got = e[3 * index] | (e[3 * index + 1] << 8) | (e[3 * index + 2] << 16);
                    want = (uint32_t(p[0]) << 16) | (p[1] << 8) | p[2];
                }
                else
                {
                    std::memcpy(&got, e + 4 * index, 4);
                    want = argb;
                }
                break;
            }
            case Bitmap::COMPRESSED_RGB565:
                got = pixels[2 * i] | (pixels[2 * i + 1] << 8);
                want = toRgb565(p);
                break;
            case Bitmap::COMPRESSED_RGB888:
                got = pixels[3 * i] | (pixels[3 * i + 1] << 8) | (pixels[3 * i + 2] << 16);
                want = (uint32_t(p[0]) << 16) | (p[1] << 8) | p[2];
                break;
            default:
                std::memcpy(&got, pixels + 4 * i, 4);
                want = argb;
                break;
            }
            ASSERT_EQ(want, got) << "pixel (" << i % W << ", " << i / W << ")";
        }
    }
    BitmapTestAccess::reset();
}

TEST(Converter, CompressionsRefuseWhatTheyCannotHold)
{
    struct Refusal
    {
        std::vector<std::string> args;
        int exitCode;
        const char* message;
    };
    const Refusal refusals[] = {
        {{"-f", "L8_ARGB8888", "-c", "L4"}, 1, "more than 16 colours, too many for L4 compression"},
        {{"-f", "L8_RGB565", "-c", "RLE"}, 1, "more than 64 colours, too many for RLE compression"},
        {{"-f", "COMPRESSED_RGB565", "-c", "LZW9"}, 1, "applies to the L8 formats only"},
        {{"-f", "L8_RGB565", "-c", "ZIP"}, 2, "unknown L8 compression 'ZIP'"},
    };
    ScratchFolder scratch;
    // 250 colours exceed the limits of both L4 and RLE but still fit one-byte indices.
    ASSERT_TRUE(writeRgbaPng(scratch / "MANY.png", W, H, sampleImage(250)));
    for (const Refusal& f : refusals)
    {
        SCOPED_TRACE(f.message);
        // The position in the array names the folder, which needs the loop variable to be a
        // reference. With a folder per case, no file of another case can affect the check at the
        // end.
        const std::string out = scratch / ("out" + std::to_string(&f - refusals));
        std::vector<std::string> args = {"-o", out};
        args.insert(args.end(), f.args.begin(), f.args.end());
        args.push_back(scratch / "MANY.png");
        const RunResult r = runTool(scratch, "imageconvert", args);
        EXPECT_EQ(f.exitCode, r.exitCode);
        EXPECT_NE(std::string::npos, r.err.find(f.message)) << r.err;
        EXPECT_FALSE(fileExists(out + "/src/image_MANY.cpp"));
    }
}

} // namespace
} // namespace hmi
