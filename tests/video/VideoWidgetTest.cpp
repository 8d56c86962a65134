// The video widget playing a file through the software decoder: the frame on show is
// libjpeg's own decoding of the file's frame, pixel for pixel, drawn in the scene as the
// golden picture shows, and stepping to the next frame invalidates only the frame.

#include "VideoFixture.hpp"

#include <bitmap/BitmapTestAccess.hpp>
#include <hmi/widgets/VideoWidget.hpp>
#include <widgets/WidgetScene.hpp>

namespace videotest
{
namespace
{
using hmi::Rect;

const uint32_t W = 48;
const uint32_t H = 32;

class VideoWidgetTest : public ::testing::Test
{
protected:
    // decoder is built with line.data(), so line has to be declared before decoder and must not be
    // resized later. Three bytes per pixel make 48 * 3 = 144 bytes.
    VideoWidgetTest() : scene(64, 48), line(W * 3), decoder(line.data()), cache(8192)
    {
        hmi::BitmapTestAccess::reset();
        // cache holds 16-bit elements, so its length is doubled to give bytes: 8192 elements are
        // 16384 bytes.
        hmi::Bitmap::registerBitmapDatabase(&noBitmaps, 0, cache.data(),
                                            static_cast<uint32_t>(cache.size() * 2), 1);
        AviBuilder builder;
        builder.width = W;
        builder.height = H;
        for (uint32_t i = 0; i < 3; i++)
        {
            jpegs.push_back(encodeJpeg(pattern(W, H, i)));
            builder.frame(jpegs.back());
        }
        movie = builder.build();
        video.setDecoder(decoder);
        video.setXY(8, 8);
        scene.add(video);
    }

    // The destructor body runs before the members go, so the reset happens while cache, which the
    // bitmap database was given, still exists.
    ~VideoWidgetTest() { hmi::BitmapTestAccess::reset(); }

    // Copies the frame on show out of its dynamic bitmap, read as W * H 16-bit pixels with no gap
    // between rows. It needs a valid frame bitmap, so call it after a file has been accepted.
    std::vector<uint16_t> framePixels() const
    {
        const uint16_t* p =
            static_cast<const uint16_t*>(hmi::Bitmap::dynamicBitmapGetAddress(video.getFrameBitmap()));
        return std::vector<uint16_t>(p, p + W * H);
    }

    hmi::test::WidgetScene scene;
    std::vector<uint8_t> line;
    SoftwareMJPEGDecoder decoder;
    std::vector<uint16_t> cache;
    hmi::Bitmap::BitmapData noBitmaps = {};
    std::vector<std::vector<uint8_t>> jpegs;
    std::vector<uint8_t> movie;
    hmi::VideoWidget video;
};

TEST_F(VideoWidgetTest, PlaysTheFileFrameByFrameAtItsRate)
{
    ASSERT_TRUE(video.setVideoData(movie.data(), static_cast<hmi::uint32>(movie.size())));
    EXPECT_EQ(40u, video.getMsBetweenFrames());
    EXPECT_EQ(Rect(8, 8, W, H), video.getRect());
    // Frame 0 is on show as soon as the file is set, before play() or a tick.
    EXPECT_TRUE(framePixels() == referenceDecode(jpegs[0]));

    // Drops earlier invalidations, so that the checks below see just what the ticks cause.
    scene.takeInvalidated();
    video.play();
    video.handleTickEvent();
    video.handleTickEvent();
    EXPECT_TRUE(scene.takeInvalidated().empty()) << "the second frame is due at the third tick";
    video.handleTickEvent();
    EXPECT_EQ(std::vector<Rect>{Rect(8, 8, W, H)}, scene.takeInvalidated());
    EXPECT_TRUE(framePixels() == referenceDecode(jpegs[1]));

    scene.draw();
    EXPECT_TRUE(scene.matchesGolden("video_frame", "video"));
}

TEST_F(VideoWidgetTest, AFileTheDecoderRefusesShowsNothing)
{
    std::vector<uint8_t> broken = movie;
    // An AVI file opens with the id RIFF, so changing the id at offset 0 is enough for a refusal.
    // The change is made in a copy.
    putId(broken, 0, "RIFX");
    EXPECT_FALSE(video.setVideoData(broken.data(), static_cast<hmi::uint32>(broken.size())));
    EXPECT_EQ(hmi::BITMAP_INVALID, video.getFrameBitmap());
    EXPECT_EQ(0, hmi::Bitmap::dynamicBitmapGetNumberOfBitmaps());
}
} // namespace
} // namespace videotest
