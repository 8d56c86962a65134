// The committed logo artwork and bitmap database are exactly what assets/images/regenerate.sh
// makes: the script itself is run, into a scratch folder, as a user would run it. The logo's
// solid rectangle, as the converter reports it, is the one largest opaque rectangle.

#include <gtest/gtest.h>

#include <tools/ToolRunner.hpp>

#include <cstdlib>

using namespace tooltest;

namespace
{
// Runs the asset script once for the whole suite, then compares what it wrote with the committed
// files and with figures taken from the committed logo. The suite set-up leaves a folder and an
// exit status in static members, and a failed run stops each test before its body. The last test
// checks the converter's printed report, then searches the logo's pixels through a table of
// opaque-pixel counts.
const std::string SOURCE_DIR = HMI_SOURCE_DIR;

const char* const GENERATED_FILES[] = {
    "include/images/BitmapDatabase.hpp",
    "include/images/SVGDatabase.hpp",
    "src/BitmapDatabase.cpp",
    "src/SVGDatabase.cpp",
    "src/image_NORVAX.cpp",
};

// The script is run once, into one scratch folder, for both checks.
class ImageAssets : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        scratch = new ScratchFolder;
        // NO_BUILD=1 is set for this one command only. The redirection puts the converter's report
        // into the scratch folder as stdout.txt, where the last test reads it.
        const std::string command = "NO_BUILD=1 sh " + quote(SOURCE_DIR + "/assets/images/regenerate.sh") +
                                    " " + quote(HMI_BINARY_DIR) + " " + quote(scratch->path) + " > " +
                                    quote(*scratch / "stdout.txt");
        // The status is only stored here; SetUp compares it with 0, so a failing script is
        // reported by every test.
        status = std::system(command.c_str());
    }
    static void TearDownTestSuite()
    {
        delete scratch;
        scratch = nullptr;
    }
    void SetUp() override { ASSERT_EQ(0, status) << "assets/images/regenerate.sh failed"; }

    static ScratchFolder* scratch;
    static int status;
};
ScratchFolder* ImageAssets::scratch = nullptr;
// Starts at -1 so that a run that never took place cannot pass for a successful one.
int ImageAssets::status = -1;

TEST_F(ImageAssets, LogoArtworkRegeneratesPixelForPixel)
{
    uint32_t w1, h1, w2, h2;
    std::vector<uint8_t> committed, regenerated;
    ASSERT_TRUE(readRgbaPng(SOURCE_DIR + "/assets/images/NORVAX.png", w1, h1, committed));
    ASSERT_TRUE(readRgbaPng(*scratch / "NORVAX.png", w2, h2, regenerated));
    EXPECT_EQ(w1, w2);
    EXPECT_EQ(h1, h2);
    EXPECT_TRUE(committed == regenerated) << "the artwork differs from tools/norvaxlogo's drawing";
}

TEST_F(ImageAssets, RegeneratedDatabaseIsIdenticalToTheCommittedOne)
{
    for (const char* file : GENERATED_FILES)
    {
        SCOPED_TRACE(file);
        const std::string committed = readFile(SOURCE_DIR + "/generated/images/" + file);
        // Two empty strings would compare equal below, so an empty committed file has to fail
        // first.
        ASSERT_FALSE(committed.empty());
        EXPECT_TRUE(committed == readFile(*scratch / file))
            << "the committed file differs from the converter's output: run assets/images/regenerate.sh";
    }
}
// Brute force over every rectangle with a summed-area table: the reference for the
// converter's linear-time search.
struct OpaqueAreas
{
    // The table has an extra row and column of zeros, so at(x, y) is the number of opaque pixels
    // in the top-left x by y pixels and the edges need no special case.
    OpaqueAreas(const std::vector<uint8_t>& rgba, int width, int h) : w(width), sum((w + 1) * (h + 1), 0)
    {
        for (int y = 0; y < h; y++)
        {
            for (int x = 0; x < w; x++)
            {
                const int opaque = rgba[(y * w + x) * 4 + 3] == 255;
                // The areas above and to the left both contain the x by y block, so it is
                // subtracted once.
                at(x + 1, y + 1) = opaque + at(x, y + 1) + at(x + 1, y) - at(x, y);
            }
        }
    }
    int& at(int x, int y) { return sum[y * (w + 1) + x]; }
    bool allOpaque(int x, int y, int rw, int rh)
    {
        // For (121, 1, 5, 27) this is at(126, 28) - at(121, 28) - at(126, 1) + at(121, 1), which
        // must be 135. The rectangle has to lie inside the image.
        return at(x + rw, y + rh) - at(x, y + rh) - at(x + rw, y) + at(x, y) == rw * rh;
    }
    // Declared before sum because the size of sum is computed from it.
    int w;
    std::vector<int> sum;
};

TEST_F(ImageAssets, LogoSolidRectangleIsTheUniqueLargestOpaqueOneAndPixelCountsAddUp)
{
    uint32_t w, h;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(readRgbaPng(SOURCE_DIR + "/assets/images/NORVAX.png", w, h, rgba));
    ASSERT_EQ(150u, w);
    ASSERT_EQ(29u, h);

    int opaque = 0, transparent = 0, partial = 0;
    for (size_t i = 3; i < rgba.size(); i += 4)
    {
        opaque += rgba[i] == 255;
        transparent += rgba[i] == 0;
        partial += rgba[i] != 0 && rgba[i] != 255;
    }
    char expected[200];
    std::snprintf(expected, sizeof(expected),
                  "NORVAX: 150 x 29 ARGB8888, solid (121, 1, 5, 27), opaque %d, transparent %d, partial %d\n",
                  opaque, transparent, partial);
    EXPECT_EQ(expected, readFile(*scratch / "stdout.txt")); // the converter's report
    EXPECT_GT(partial, 0);                                  // anti-aliased edges

    OpaqueAreas areas(rgba, 150, 29);
    ASSERT_TRUE(areas.allOpaque(121, 1, 5, 27));
    for (int y = 0; y < 29; y++)
    {
        for (int x = 0; x < 150; x++)
        {
            for (int rh = 1; y + rh <= 29; rh++)
            {
                for (int rw = 1; x + rw <= 150; rw++)
                {
                    // Equal areas are tested too: an opaque rectangle of 135 pixels elsewhere
                    // would mean the reported one is not unique.
                    if (rw * rh >= 5 * 27 && !(x == 121 && y == 1 && rw == 5 && rh == 27))
                    {
                        ASSERT_FALSE(areas.allOpaque(x, y, rw, rh))
                            << "another opaque rectangle as large: " << x << ", " << y << ", " << rw << ", "
                            << rh;
                    }
                }
            }
        }
    }
}

} // namespace
