// Display images: capture from frame buffers in both orientations, files that depend only on
// the pixels, and the golden comparison's report.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>
#include <support/ScratchPath.hpp>

#include <hmi/hal/HAL.hpp>
#include <platform/hal/simulator/sdl2/DisplayImage.hpp>

namespace
{
using hmi::DisplayImage;
using hmi::HAL;
using hmi::Result;

// Builds small images in memory and follows them through capture, saving, loading, comparison and
// the diff image. The capture is given only a buffer and a format, so DisplayGeometry first puts
// the sizes and the rotation into the HAL's static fields and puts the old ones back when it goes
// out of scope. pattern gives equal pixels for equal sizes, which lets a test make a second,
// independent copy to compare with. Files go to scratch paths and are removed at the end of a
// test.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// A small image with a different colour in every pixel.
DisplayImage pattern(int w, int h)
{
    DisplayImage image(w, h);
    for (int y = 0; y < h; y++)
    {
        for (int x = 0; x < w; x++)
        {
            // Red and green must stay within a byte, so widths up to 7 and heights up to 9 fit: x
            // = 6 gives 240, while x = 7 would give 280 and spill out of the red channel. Pixel
            // (4, 3) is 160, 90, 0x5A, that is 0xA05A5A.
            image.setPixel(
                x, y, static_cast<hmi::uint32>(x * 40) << 16 | static_cast<hmi::uint32>(y * 30) << 8 | 0x5A);
        }
    }
    return image;
}

/// Sets the HAL's display geometry for the test and restores it afterwards.
class DisplayGeometry
{
public:
    DisplayGeometry(hmi::uint16 w, hmi::uint16 h, hmi::DisplayRotation rotation)
        : dw(HAL::DISPLAY_WIDTH), dh(HAL::DISPLAY_HEIGHT), fw(HAL::FRAME_BUFFER_WIDTH),
          fh(HAL::FRAME_BUFFER_HEIGHT), r(HAL::DISPLAY_ROTATION)
    {
        HAL::DISPLAY_WIDTH = w;
        HAL::DISPLAY_HEIGHT = h;
        HAL::DISPLAY_ROTATION = rotation;
        // A quarter turn swaps the sides: a 2 x 3 display at rotate90 is backed by a 3 x 2 frame
        // buffer. Any rotation other than rotate0 takes the swapped branch.
        HAL::FRAME_BUFFER_WIDTH = rotation == hmi::rotate0 ? w : h;
        HAL::FRAME_BUFFER_HEIGHT = rotation == hmi::rotate0 ? h : w;
    }
    ~DisplayGeometry()
    {
        HAL::DISPLAY_WIDTH = dw;
        HAL::DISPLAY_HEIGHT = dh;
        HAL::FRAME_BUFFER_WIDTH = fw;
        HAL::FRAME_BUFFER_HEIGHT = fh;
        HAL::DISPLAY_ROTATION = r;
    }

private:
    hmi::uint16 dw, dh, fw, fh;
    hmi::DisplayRotation r;
};

TEST(DisplayImageTest, CaptureWidensRGB565AndTurnsARotatedFrameBufferUpright)
{
    // Frame buffer 3 x 2; pixel (0, 0) red, (1, 0) white, (2, 1) one step in every channel.
    hmi::uint16 fb[6] = {0xF800, 0xFFFF, 0, 0, 0, 0x0821};
    struct Case
    {
        hmi::uint16 width, height;
        hmi::DisplayRotation rotation;
        int redX, redY, whiteX, whiteY, stepX, stepY;
    };
    // Turned by 90 degrees the buffer is a 2 x 3 display: display (x, y) is frame-buffer
    // (y, DISPLAY_WIDTH - 1 - x).
    const Case cases[] = {{3, 2, hmi::rotate0, 0, 0, 1, 0, 2, 1}, {2, 3, hmi::rotate90, 1, 0, 1, 1, 0, 2}};
    // With DISPLAY_WIDTH 2, the white pixel at frame buffer (1, 0) solves y = 1 and 2 - 1 - x = 0,
    // so it shows at display (1, 1). The step at (2, 1) lands at (0, 2) in the same way.
    for (const Case& c : cases)
    {
        // Lives for one pass of the loop, so the HAL's old geometry is back before the next case,
        // also when an ASSERT leaves the test early.
        DisplayGeometry geometry(c.width, c.height, c.rotation);
        const DisplayImage image = DisplayImage::fromFrameBuffer(fb, hmi::Bitmap::RGB565);
        ASSERT_EQ(c.width, image.getWidth());
        ASSERT_EQ(c.height, image.getHeight());
        EXPECT_EQ(0xFF0000u, image.pixel(c.redX, c.redY)) << c.rotation;
        EXPECT_EQ(0xFFFFFFu, image.pixel(c.whiteX, c.whiteY)) << c.rotation;
        // 0x0821 holds 1 in each channel: five-bit red and blue become 8, six-bit green becomes 4.
        // Full red above has to reach 0xFF and not stop at 0xF8.
        EXPECT_EQ(0x080408u, image.pixel(c.stepX, c.stepY)) << c.rotation;
    }
}

TEST(DisplayImageTest, PngAndBmpFilesRoundTripAndDependOnlyOnThePixels)
{
    const DisplayImage image = pattern(7, 5);
    for (const char* name : {"round.png", "round.bmp"})
    {
        const std::string a = scratchPath(std::string("a_") + name);
        const std::string b = scratchPath(std::string("b_") + name);
        Result result;
        ASSERT_TRUE((result = image.save(a))) << result.message();
        ASSERT_TRUE((result = pattern(7, 5).save(b))) << result.message();
        EXPECT_EQ(readFile(a), readFile(b)) << name;
        // readFile returns an empty string for a file it cannot open, so two unreadable files
        // would pass the comparison above.
        EXPECT_FALSE(readFile(a).empty()) << name;

        DisplayImage back;
        ASSERT_TRUE((result = back.load(a))) << result.message();
        const DisplayImage::Difference d = back.compareWith(image);
        EXPECT_FALSE(d.sizesDiffer) << name;
        EXPECT_EQ(0u, d.pixels) << name;
        remove(a.c_str());
        remove(b.c_str());
    }
}

TEST(DisplayImageTest, OnePixelChangeIsCountedAndReportedWithItsColours)
{
    const DisplayImage golden = pattern(7, 5);
    DisplayImage actual = pattern(7, 5);
    actual.setPixel(4, 3, 0x123456);
    actual.setPixel(6, 4, 0x000000);
    // The receiver is the actual image and the argument the expected one; swapped, the two
    // reported colours would change places.
    const DisplayImage::Difference d = actual.compareWith(golden);
    EXPECT_FALSE(d.sizesDiffer);
    EXPECT_EQ(2u, d.pixels);
    EXPECT_EQ(4, d.firstX);
    EXPECT_EQ(3, d.firstY);
    EXPECT_EQ(golden.pixel(4, 3), d.expected);
    EXPECT_EQ(0x123456u, d.actual);

    // The diff marks exactly the differing pixels in red over the dimmed image.
    const DisplayImage diff = actual.diffAgainst(golden);
    EXPECT_EQ(0xFF0000u, diff.pixel(4, 3));
    EXPECT_EQ(0xFF0000u, diff.pixel(6, 4));
    // Dimming divides each channel by four. The mask drops the bits that the shift pushes into the
    // next lower channel; 0x00005A becomes 0x000016. A dimmed channel is at most 0x3F, so it
    // cannot be taken for the red mark.
    EXPECT_EQ((golden.pixel(0, 0) >> 2) & 0x3F3F3Fu, diff.pixel(0, 0));

    EXPECT_TRUE(pattern(7, 4).compareWith(golden).sizesDiffer);
}

TEST(DisplayImageTest, UnreadableAndUnwritableFilesSayWhy)
{
    DisplayImage image;
    Result result;
    EXPECT_FALSE((result = image.load("no/such/golden.png")));
    EXPECT_EQ("no/such/golden.png: cannot read the image: No such file or directory", result.message());

    // Headers are checked before decoding: a file that claims a huge image is never allocated.
    const std::string png = std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // The explicit length keeps the zero bytes; built from the bare literal, the string would end
    // at the first of them.
    const std::string bmpInfo = std::string("BM\0\0\0\0\0\0\0\0\0\0\0\0\x28\0\0\0", 18);
    struct Case
    {
        std::string bytes;
        const char* reason;
    };
    // An empty reason means that only the start of the message is checked, because the rest of the
    // wording is left open for these files.
    const Case cases[] = {
        {"", "not a PNG or BMP file"},
        {"not an image at all, but long enough", "not a PNG or BMP file"},
        {png + std::string("\0\x01\x86\xa0\0\x01\x86\xa0", 8),
         "100000 x 100000 pixels is not a display's size"},
        {png + std::string("\xff\xff\xff\xff\0\0\0\x01", 8), "-1 x 1 pixels is not a display's size"},
        {bmpInfo + std::string("\0\x20\0\0\0\0\0\x80", 8), "8192 x -1 pixels is not a display's size"},
        {bmpInfo + std::string("\x10\0\0\0\xf0\xff\xff\xff", 8) + "truncated", ""},
        {png + std::string("\0\0\0\x02\0\0\0\x02", 8) + "truncated", ""},
    };
    const std::string bad = scratchPath("bad_image.png");
    for (const Case& c : cases)
    {
        {
            // The inner block closes the stream, so the bytes are on disk before load opens the
            // file.
            std::ofstream out(bad, std::ios::binary);
            out << c.bytes;
        }
        EXPECT_FALSE((result = image.load(bad))) << c.reason;
        const std::string start = bad + ": cannot read the image: ";
        EXPECT_EQ(0u, result.message().find(start)) << result.message();
        if (*c.reason)
        {
            EXPECT_EQ(start + c.reason, result.message());
        }
    }
    remove(bad.c_str());

    EXPECT_FALSE((result = pattern(2, 2).save("no/such/out.png")));
    EXPECT_EQ("no/such/out.png: cannot write the image: No such file or directory", result.message());
}

} // namespace
