// The committed logo artwork and bitmap database are exactly what assets/images/regenerate.sh
// makes: the script itself is run, into a scratch folder, as a user would run it.

#include <gtest/gtest.h>

#include <tools/ToolRunner.hpp>

#include <cstdlib>

using namespace tooltest;

namespace
{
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
        const std::string command = "NO_BUILD=1 sh " + quote(SOURCE_DIR + "/assets/images/regenerate.sh") +
                                    " " + quote(HMI_BINARY_DIR) + " " + quote(scratch->path) + " > /dev/null";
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
        ASSERT_FALSE(committed.empty());
        EXPECT_TRUE(committed == readFile(*scratch / file))
            << "the committed file differs from the converter's output: run assets/images/regenerate.sh";
    }
}
} // namespace
