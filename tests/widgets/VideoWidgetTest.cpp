// The video widget with a decoder that paints frame k in colour k: frames fall due at the
// video's frame rate counted in ticks, play, pause, stop and repeat, the end action, the
// rectangle a new frame invalidates, the frame bitmap's life, and videos it must refuse.
// Decoding real files is tested with the software decoder in tests/video.

#include "WidgetBitmaps.hpp"
#include "WidgetScene.hpp"

#include <hmi/widgets/VideoWidget.hpp>
#include <support/UiTestEnvironment.hpp>

#include <vector>

namespace hmi
{
namespace test
{
namespace
{
/// Frame k (from 1) of a frames-long video is filled with colourOf(k).
class PaintingDecoder : public MJPEGDecoder
{
public:
    PaintingDecoder(uint32 frames, uint32 ms, uint32 width, uint32 height) : info{ms, frames, width, height}
    {
    }

    static uint16_t colourOf(uint32 k) { return static_cast<uint16_t>(0x0841 * k); }

    virtual void setVideoData(const uint8_t*, uint32) { position = refuse ? 0 : 1; }
    virtual void setVideoData(VideoDataReader&) { position = refuse ? 0 : 1; }
    virtual bool hasVideo() { return !refuse; }
    virtual bool decodeNextFrame(uint8_t* buffer, uint16 width, uint16 height, uint32 stride)
    {
        decoded.push_back(position);
        for (uint16 y = 0; y < height; y++)
        {
            uint16_t* line = reinterpret_cast<uint16_t*>(buffer + y * stride);
            for (uint16 x = 0; x < width; x++)
            {
                line[x] = colourOf(position);
            }
        }
        position = position % info.number_of_frames + 1;
        return position != 1;
    }
    virtual bool gotoNextFrame() { return false; }
    virtual bool decodeFrame(const Rect&, uint8_t*, uint32) { return false; }
    virtual bool decodeThumbnail(uint32, uint8_t*, uint16, uint16) { return false; }
    virtual void gotoFrame(uint32 n)
    {
        position = n < 1 ? 1 : n > info.number_of_frames ? info.number_of_frames : n;
    }
    virtual uint32 getCurrentFrameNumber() const { return position; }
    virtual uint32 getNumberOfFrames() { return info.number_of_frames; }
    virtual void getVideoInfo(VideoInformation* data) { *data = info; }
    virtual AVIErrors getLastError() { return refuse ? AVI_ERROR_NOT_RIFF : AVI_NO_ERROR; }

    VideoInformation info;
    uint32 position = 0;
    bool refuse = false;
    std::vector<uint32> decoded; ///< frame numbers in decoding order
};

struct EndCounter
{
    EndCounter() : callback(this, &EndCounter::ended) {}
    void ended(const VideoWidget&) { ends++; }
    Callback<EndCounter, const VideoWidget&> callback;
    int ends = 0;
};

const uint8_t someBytes[4] = {0};

class VideoWidgetTest : public ::testing::Test
{
protected:
    VideoWidgetTest() : scene(64, 48), decoder(4, 40, 20, 10)
    {
        registerWidgetBitmaps(4096, 2);
        video.setDecoder(decoder);
        video.setXY(6, 5);
        scene.add(video);
    }

    void ticks(int n)
    {
        for (int i = 0; i < n; i++)
        {
            video.handleTickEvent();
        }
    }

    /// The frame number whose colour the display shows at the video's top-left pixel.
    uint32 frameShown()
    {
        scene.draw();
        for (uint32 k = 1; k <= decoder.info.number_of_frames; k++)
        {
            if (scene.px(6, 5) == PaintingDecoder::colourOf(k))
            {
                return k;
            }
        }
        return 0;
    }

    WidgetScene scene;
    PaintingDecoder decoder;
    VideoWidget video;
};

TEST_F(VideoWidgetTest, FramesFallDueAtTheVideosRateCountedInTicks)
{
    struct Case
    {
        uint32 msBetweenFrames;
        float tickMs;
        int ticks;
        size_t framesDecoded; // after the first, which setVideoData shows
    };
    const Case cases[] = {
        {40, 1000.0f / 60, 60, 25},   // 25 frames a second on a 60 Hz display
        {40, 1000.0f / 60, 2, 0},     // the first frame is due at the third tick
        {40, 1000.0f / 60, 3, 1},     //
        {40, 1000.0f / 60, 600, 250}, // no drift over ten seconds
        {100, 20.0f, 50, 10},
        {10, 1000.0f / 60, 60, 60}, // faster than the ticks: one frame per tick
        {0, 1000.0f / 60, 5, 5},
        {4294968, 1000.0f / 60, 60, 0}, // an interval beyond 32-bit microseconds
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << c.msBetweenFrames << " ms, tick " << c.tickMs << " ms, " << c.ticks);
        PaintingDecoder d(1000, c.msBetweenFrames, 4, 4);
        VideoWidget v;
        v.setDecoder(d);
        ASSERT_TRUE(v.setVideoData(someBytes, sizeof(someBytes)));
        v.setTickInterval(c.tickMs);
        v.play();
        for (int i = 0; i < c.ticks; i++)
        {
            v.handleTickEvent();
        }
        EXPECT_EQ(c.framesDecoded + 1, d.decoded.size());
    }
}

TEST_F(VideoWidgetTest, PlayPauseStopAndTheEndWithoutRepeat)
{
    EndCounter end;
    video.setMovieEndedAction(end.callback);
    ASSERT_TRUE(video.setVideoData(someBytes, sizeof(someBytes)));
    EXPECT_EQ(1u, frameShown());
    EXPECT_FALSE(video.isPlaying());
    ticks(10);
    EXPECT_EQ(1u, frameShown()) << "not playing before play()";

    video.play();
    ticks(3);
    EXPECT_EQ(2u, frameShown());
    video.pause();
    ticks(10);
    EXPECT_EQ(2u, frameShown());
    video.play();
    ticks(5);
    EXPECT_EQ(4u, frameShown()) << "frames 3 and 4 after five more ticks";
    EXPECT_EQ(1, end.ends);
    EXPECT_FALSE(video.isPlaying()) << "stopped at the last frame";
    ticks(10);
    EXPECT_EQ(4u, frameShown());

    video.play();
    ticks(3);
    EXPECT_EQ(1u, frameShown()) << "play after the end starts again";
    ticks(2);
    video.stop();
    EXPECT_EQ(1u, frameShown());
    EXPECT_FALSE(video.isPlaying());
    EXPECT_EQ((std::vector<uint32>{1, 2, 3, 4, 1, 2, 1}), decoder.decoded);
    EXPECT_EQ(1, end.ends) << "stop() is no end of the video";
}

TEST_F(VideoWidgetTest, WithRepeatTheVideoStartsAgainAfterItsLastFrame)
{
    EndCounter end;
    video.setMovieEndedAction(end.callback);
    video.setRepeat(true);
    ASSERT_TRUE(video.setVideoData(someBytes, sizeof(someBytes)));
    video.setTickInterval(40);
    video.play();
    ticks(9);
    EXPECT_TRUE(video.isPlaying());
    EXPECT_EQ((std::vector<uint32>{1, 2, 3, 4, 1, 2, 3, 4, 1, 2}), decoder.decoded);
    EXPECT_EQ(2, end.ends);
}

TEST_F(VideoWidgetTest, TheNextFrameInvalidatesTheFrameAndNothingElse)
{
    ASSERT_TRUE(video.setVideoData(someBytes, sizeof(someBytes)));
    EXPECT_EQ(Rect(6, 5, 20, 10), video.getRect());
    video.setWidthHeight(40, 30); // larger than the frames: the rest is not the video's
    scene.takeInvalidated();
    video.setTickInterval(40);
    video.play();
    ticks(1);
    EXPECT_EQ(std::vector<Rect>{Rect(6, 5, 20, 10)}, scene.takeInvalidated());
    EXPECT_EQ(Rect(0, 0, 20, 10), video.getSolidRect());
    video.showFrame(3);
    EXPECT_EQ(std::vector<Rect>{Rect(6, 5, 20, 10)}, scene.takeInvalidated());
    EXPECT_EQ(3u, frameShown());
}

TEST_F(VideoWidgetTest, TicksArriveThroughTheApplicationOnlyWhilePlaying)
{
    TestApplication app;
    ASSERT_TRUE(video.setVideoData(someBytes, sizeof(someBytes)));
    video.setTickInterval(40);
    video.play();
    video.play();
    EXPECT_EQ(1, app.getTimerWidgetCountForDrawable(&video));
    app.handleTickEvent();
    EXPECT_EQ(2u, decoder.decoded.size());
    video.pause();
    EXPECT_EQ(0, app.getTimerWidgetCountForDrawable(&video));
    app.handleTickEvent();
    EXPECT_EQ(2u, decoder.decoded.size());
    video.play();
    EXPECT_EQ(1, app.getTimerWidgetCountForDrawable(&video));
    // A screen switch clears the timer widgets; playing again must register again.
    app.clearAllTimerWidgets();
    video.play();
    EXPECT_EQ(1, app.getTimerWidgetCountForDrawable(&video));
}

TEST_F(VideoWidgetTest, TheFrameBitmapIsGivenBackForTheNextVideoAndAtTheEnd)
{
    // Two slots: the widget keeps one, however often it is given a video.
    for (int i = 0; i < 3; i++)
    {
        ASSERT_TRUE(video.setVideoData(someBytes, sizeof(someBytes)));
    }
    EXPECT_EQ(1, Bitmap::dynamicBitmapGetNumberOfBitmaps());
    {
        VideoWidget second;
        second.setDecoder(decoder);
        ASSERT_TRUE(second.setVideoData(someBytes, sizeof(someBytes)));
        EXPECT_EQ(2, Bitmap::dynamicBitmapGetNumberOfBitmaps());
    }
    EXPECT_EQ(1, Bitmap::dynamicBitmapGetNumberOfBitmaps());
}

TEST_F(VideoWidgetTest, RefusedVideosShowNothing)
{
    VideoWidget noDecoder;
    EXPECT_FALSE(noDecoder.setVideoData(someBytes, sizeof(someBytes)));

    decoder.refuse = true;
    EXPECT_FALSE(video.setVideoData(someBytes, sizeof(someBytes)));

    decoder.refuse = false;
    PaintingDecoder empty(3, 40, 0, 10);
    VideoWidget noSize;
    noSize.setDecoder(empty);
    EXPECT_FALSE(noSize.setVideoData(someBytes, sizeof(someBytes)));

    registerWidgetBitmaps(); // no cache: no frame bitmap
    EXPECT_FALSE(video.setVideoData(someBytes, sizeof(someBytes)));

    for (VideoWidget* v : {&noDecoder, &video, &noSize})
    {
        v->play();
        EXPECT_FALSE(v->isPlaying());
        EXPECT_EQ(BITMAP_INVALID, v->getFrameBitmap());
    }
    scene.takeInvalidated();
    video.invalidateContent();
    EXPECT_TRUE(scene.takeInvalidated().empty());
}
} // namespace
} // namespace test
} // namespace hmi
