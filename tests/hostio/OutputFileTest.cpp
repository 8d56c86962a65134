// The one file writer: every failure is reported with the system's reason and leaves no
// partial file; staged outputs replace their files all together or not at all.

#include <platform/hostio/OutputFile.hpp>
#include <platform/hostio/PngEncoder.hpp>

#include <gtest/gtest.h>
#include <png.h>

#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
using hmi::hostio::OutputFile;

// Each test works in a new temporary folder. entries() lists whatever is left there, which is how
// the tests notice partial files and forgotten temporaries.
class OutputFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the generated name over the X characters, so this must be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/hostio_XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        dir = pattern;
    }
    void TearDown() override
    {
        // rmdir removes just an empty folder, so the files go first. A test that made a subfolder
        // would leave it behind.
        for (const std::string& name : entries())
        {
            unlink((dir + "/" + name).c_str());
        }
        rmdir(dir.c_str());
    }
    std::string path(const std::string& name) const { return dir + "/" + name; }
    // The names come in the order the system returns them, so tests should rely on the count. The
    // entries "." and ".." are skipped because they would keep an empty folder from looking empty.
    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        if (DIR* d = opendir(dir.c_str()))
        {
            while (dirent* e = readdir(d))
            {
                if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                {
                    names.push_back(e->d_name);
                }
            }
            closedir(d);
        }
        return names;
    }
    // A missing file reads as an empty string, the same as an empty one.
    static std::string read(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::string dir;
};

TEST_F(OutputFileTest, AWholeFileIsWrittenAndClaimedWritten)
{
    std::string error;
    // The length is given because the text contains a zero byte: 3 + 1 + 3 = 7, where a plain C
    // string would end after "abc".
    ASSERT_TRUE(hmi::hostio::writeFile(path("a.bin"), std::string("abc\0def", 7), error)) << error;
    EXPECT_EQ(std::string("abc\0def", 7), read(path("a.bin")));

    OutputFile out;
    ASSERT_TRUE(out.open(path("b.txt")));
    EXPECT_TRUE(out.print("%d,%s\n", 42, "x"));
    EXPECT_TRUE(out.write(std::string("end\n")));
    EXPECT_TRUE(out.flush());
    EXPECT_TRUE(out.close());
    EXPECT_EQ("42,x\nend\n", read(path("b.txt")));
    EXPECT_EQ("", out.reason());
}

TEST_F(OutputFileTest, AFullDeviceFailsAtTheFlushWithItsReasonAndStaysInPlace)
{
    // Buffered writes to /dev/full succeed; only the flush or the close sees the full disk.
    std::string error;
    EXPECT_FALSE(hmi::hostio::writeFile("/dev/full", std::string(10, 'x'), error));
    EXPECT_EQ("No space left on device", error);
    OutputFile out;
    ASSERT_TRUE(out.open("/dev/full"));
    // The few bytes still fit in the buffer, so print reports success; a caller that ignores the
    // result of close() would miss the lost data.
    EXPECT_TRUE(out.print("header\n"));
    EXPECT_FALSE(out.close());
    EXPECT_EQ("No space left on device", out.reason());
    struct stat info;
    ASSERT_EQ(0, stat("/dev/full", &info)) << "a device is never removed";
    EXPECT_TRUE(S_ISCHR(info.st_mode));
}

TEST_F(OutputFileTest, AFileCutShortByTheSystemIsRemoved)
{
    // A file size limit stands in for a full disk on a regular file: writes beyond it fail.
    struct sigaction ignore = {};
    // Writing past the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write returns an error that the writer can report.
    struct sigaction previous;
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previous);
    struct rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    struct rlimit small = old;
    // Just the soft limit is lowered. The hard limit stays, so the old value can be restored
    // without special rights.
    small.rlim_cur = 1000;
    setrlimit(RLIMIT_FSIZE, &small);
    std::string error;
    // Results are kept in variables and checked after the limit is lifted, because it applies to
    // the whole process, including files the test framework may write.
    const bool written = hmi::hostio::writeFile(path("big.bin"), std::string(100000, 'x'), error);
    OutputFile rows;
    const bool opened = rows.open(path("rows.csv"));
    // The rows add up to about 25000 bytes, far beyond the limit of 1000. The results of print are
    // ignored here, so close() has to report a failure that happened earlier.
    for (int i = 0; i < 1000; i++)
    {
        rows.print("row %d of the statistics\n", i);
    }
    const bool closed = rows.close();
    setrlimit(RLIMIT_FSIZE, &old);
    sigaction(SIGXFSZ, &previous, 0);

    EXPECT_FALSE(written);
    EXPECT_EQ("File too large", error);
    EXPECT_TRUE(opened);
    EXPECT_FALSE(closed);
    EXPECT_EQ("File too large", rows.reason());
    EXPECT_TRUE(entries().empty()) << "partial files are left: " << entries().size();
}

// An empty name and an existing folder fail like a missing parent folder, each with the system's
// own reason.
TEST_F(OutputFileTest, AFileThatCannotBeCreatedGivesTheReason)
{
    const struct
    {
        std::string file;
        const char* reason;
    } cases[] = {
        {"/no/such/folder/x.png", "No such file or directory"},
        {"", "No such file or directory"},
        {"/tmp", "Is a directory"},
    };
    for (const auto& c : cases)
    {
        std::string error;
        EXPECT_FALSE(hmi::hostio::writeFile(c.file, "x", error)) << c.file;
        EXPECT_EQ(c.reason, error) << c.file;
    }
    OutputFile out;
    EXPECT_FALSE(out.open("/no/such/folder/x.csv"));
    // After a failed open the later calls fail as well, and the reason stays that of the open.
    EXPECT_FALSE(out.print("x"));
    EXPECT_FALSE(out.close());
    EXPECT_EQ("No such file or directory", out.reason());
}

TEST_F(OutputFileTest, AnOutputLeftUnfinishedIsRemoved)
{
    {
        // Leaving the block without close() destroys the object, and its file must go with it.
        OutputFile out;
        ASSERT_TRUE(out.open(path("half.csv")));
        out.print("half");
    }
    EXPECT_TRUE(entries().empty());
    OutputFile out;
    ASSERT_TRUE(out.open(path("gone.csv")));
    out.print("x");
    // discard() removes the file at once, while the object still exists.
    out.discard();
    EXPECT_TRUE(entries().empty());
}

TEST_F(OutputFileTest, StagedFilesReplaceTheirNamesOnlyWhenCommitted)
{
    std::string error;
    ASSERT_TRUE(hmi::hostio::writeFile(path("a.cpp"), "old a", error));
    ASSERT_TRUE(hmi::hostio::writeFile(path("b.cpp"), "old b", error));
    {
        // Given up before the commits: both files stay as they were, no temporary is left.
        OutputFile a;
        OutputFile b;
        ASSERT_TRUE(a.open(path("a.cpp"), OutputFile::STAGED));
        ASSERT_TRUE(b.open(path("b.cpp"), OutputFile::STAGED));
        a.write(std::string("new a"));
        b.write(std::string("new b"));
        // One file is closed and the other is not, and neither is committed, so both ways of
        // giving up are covered when the block ends.
        ASSERT_TRUE(a.close());
        EXPECT_EQ("old a", read(path("a.cpp")));
    }
    EXPECT_EQ("old a", read(path("a.cpp")));
    EXPECT_EQ("old b", read(path("b.cpp")));
    // A leftover temporary would be a third entry.
    EXPECT_EQ(2u, entries().size());

    OutputFile a;
    OutputFile b;
    ASSERT_TRUE(a.open(path("a.cpp"), OutputFile::STAGED));
    // c.cpp does not exist yet, so staging is tried for a new file as well as for a replacement.
    ASSERT_TRUE(b.open(path("c.cpp"), OutputFile::STAGED));
    a.write(std::string("new a"));
    b.write(std::string("new c"));
    // Both files are closed before the first commit. A write error shows up in close(), while both
    // old files are still untouched; committing one before closing the other could leave a mixed
    // set.
    ASSERT_TRUE(a.close() && b.close());
    ASSERT_TRUE(a.commit() && b.commit());
    EXPECT_EQ("new a", read(path("a.cpp")));
    EXPECT_EQ("new c", read(path("c.cpp")));
    EXPECT_EQ(3u, entries().size());
    struct stat info;
    ASSERT_EQ(0, stat(path("c.cpp").c_str(), &info));
    // 0044 holds the read bits of group and others; either one is enough here.
    EXPECT_NE(0u, info.st_mode & 0044)
        << "a staged file gets the usual permissions, not the temporary's 0600";
}

// Returns RGBA pixels without row padding. If the data is not a readable PNG, the result is empty
// and w and h keep their values.
std::vector<uint8_t> decodePng(const std::vector<uint8_t>& bytes, png_uint_32& w, png_uint_32& h)
{
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    std::vector<uint8_t> pixels;
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
    {
        // The format is set after the header is read, since reading it fills in the structure, and
        // before the size is computed, which depends on it: 3 by 2 pixels at 4 bytes make 24.
        image.format = PNG_FORMAT_RGBA;
        pixels.resize(PNG_IMAGE_SIZE(image));
        png_image_finish_read(&image, 0, pixels.data(), 0, 0);
        w = image.width;
        h = image.height;
    }
    return pixels;
}

TEST_F(OutputFileTest, PngImagesAreEncodedInMemoryAndReadBackToTheSamePixels)
{
    // Three pixels wide with a stride of 12 bytes: the padding must not reach the image.
    const uint8_t rgb[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9, 1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 9, 9};
    std::vector<uint8_t> png;
    std::vector<uint8_t> again;
    std::string error;
    ASSERT_TRUE(hmi::hostio::encodePng(rgb, 3, 2, 3, 12, png, error)) << error;
    ASSERT_TRUE(hmi::hostio::encodePng(rgb, 3, 2, 3, 12, again, error)) << error;
    EXPECT_EQ(png, again) << "equal pixels give equal bytes";
    png_uint_32 w = 0;
    png_uint_32 h = 0;
    const std::vector<uint8_t> back = decodePng(png, w, h);
    ASSERT_EQ(3u, w);
    ASSERT_EQ(2u, h);
    // The source has no alpha, so decoding adds 255 to each pixel.
    const uint8_t expected[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,
                                1,   2, 3, 255, 4, 5,   6, 255, 7, 8, 9,   255};
    EXPECT_EQ(std::vector<uint8_t>(expected, expected + sizeof(expected)), back);

    // A stride of 0 means rows without padding. The first pixel is fully transparent and must
    // still keep its colour 10, 20, 30.
    const uint8_t rgba[] = {10, 20, 30, 0, 40, 50, 60, 128};
    ASSERT_TRUE(hmi::hostio::encodePng(rgba, 2, 1, 4, 0, png, error)) << error;
    EXPECT_EQ(std::vector<uint8_t>(rgba, rgba + 8), decodePng(png, w, h));

    // An image without width is refused.
    EXPECT_FALSE(hmi::hostio::encodePng(rgb, 0, 2, 3, 0, png, error));
    EXPECT_FALSE(hmi::hostio::writePng("/dev/full", rgb, 3, 2, 3, 0, error));
    EXPECT_EQ("No space left on device", error);
}

} // namespace
