// Playback of well-formed videos: the header, stepping with decodeNextFrame, gotoNextFrame and
// gotoFrame, and the decoded pixels against libjpeg's own decoding. Stepping runs with the
// video in memory and through a reader with a window buffer.

#include "VideoFixture.hpp"

#include <gtest/gtest.h>
#include <hmi/hal/HAL.hpp>

using namespace videotest;
using hmi::MJPEGDecoder;
using hmi::Rect;
using hmi::VideoInformation;

namespace
{
// The parameter is the way the video reaches the decoder; each TEST_P below must give the same
// results for both.
class PlaybackTest : public ::testing::TestWithParam<Mode>
{
};

INSTANTIATE_TEST_SUITE_P(Modes, PlaybackTest, ::testing::Values(Mode::MEMORY, Mode::READER),
                         [](const ::testing::TestParamInfo<Mode>& testInfo)
                         { return modeName(testInfo.param); });

// f0, an audio chunk of odd length (padded), f1, an empty drop-frame chunk, f2.
std::vector<uint8_t> mixedClip()
{
    // The calls append in file order, which gives five chunks of which three are frames: f0 is
    // chunk 1, f1 chunk 3 and f2 chunk 5. The tests below rely on these positions.
    AviBuilder b = clipBuilder();
    b.frame(clip().jpegs[0])
        .add("01wb", {1, 2, 3})
        .frame(clip().jpegs[1])
        .add("00dc", {})
        .frame(clip().jpegs[2]);
    return b.build();
}

TEST_P(PlaybackTest, HeaderGivesTheVideoInformationAndTheFirstFrame)
{
    // Microseconds become whole milliseconds by integer division: 33333 gives 33, and 999 gives 0.
    const struct
    {
        uint32_t microseconds;
        uint32_t milliseconds;
    } periods[] = {{40000, 40}, {33333, 33}, {999, 0}};
    for (const auto& period : periods)
    {
        AviBuilder b = clipBuilder();
        b.microsecondsPerFrame = period.microseconds;
        // Two frames, so the expected count differs from the three of the other clips.
        b.frame(clip().jpegs[0]).frame(clip().jpegs[1]);
        Player player(b.build(), GetParam(), CLIP_WIDTH);
        player.load();

        VideoInformation info;
        player.decoder.getVideoInfo(&info);
        EXPECT_EQ(period.milliseconds, info.ms_between_frames);
        EXPECT_EQ(2u, info.number_of_frames);
        EXPECT_EQ(CLIP_WIDTH, info.frame_width);
        EXPECT_EQ(CLIP_HEIGHT, info.frame_height);
        EXPECT_EQ(2u, player.decoder.getNumberOfFrames());
        EXPECT_EQ(1u, player.decoder.getCurrentFrameNumber());
        EXPECT_EQ(MJPEGDecoder::AVI_NO_ERROR, player.decoder.getLastError());
        EXPECT_TRUE(player.decoder.hasVideo());
    }
}

TEST_P(PlaybackTest, DecodeNextFramePassesOverOtherChunksAndWrapsAfterTheLast)
{
    Player player(mixedClip(), GetParam(), CLIP_WIDTH);
    player.load();

    const struct
    {
        // What decodeNextFrame returns: false once the last chunk has been passed, even though
        // that call did draw its frame.
        bool more;
        int frame; // Clip frame in the buffer afterwards, -1 untouched.
        // The number of the frame that comes next: 2 after f0, and back to 1 after the last.
        uint32_t frameNumber;
    } steps[] = {
        {true, 0, 2},  // f0
        {true, -1, 2}, // 01wb: not decoded, not counted
        {true, 1, 3},  // f1
        {true, -1, 3}, // empty 00dc
        {false, 2, 1}, // f2, the last: decoded, then back to the start
        {true, 0, 2},  // f0 again
    };
    for (size_t i = 0; i < sizeof(steps) / sizeof(steps[0]); i++)
    {
        // Reset for each step, so a result left over from the previous one cannot pass.
        int frame = -2;
        EXPECT_EQ(steps[i].more, decodeNext(player.decoder, frame)) << "step " << i;
        EXPECT_EQ(steps[i].frame, frame) << "step " << i;
        EXPECT_EQ(steps[i].frameNumber, player.decoder.getCurrentFrameNumber()) << "step " << i;
    }
    // Wrapping round at the end is normal playback and leaves no error behind.
    EXPECT_EQ(MJPEGDecoder::AVI_NO_ERROR, player.decoder.getLastError());
}

// Unlike decodeNextFrame, which numbers frames, gotoNextFrame adds one for each chunk it passes.
// f1 is therefore number 3 here and number 2 in the test above.
TEST_P(PlaybackTest, GotoNextFrameCountsEveryChunkAndStopsOnFrames)
{
    Player player(mixedClip(), GetParam(), CLIP_WIDTH);
    player.load();

    EXPECT_TRUE(player.decoder.gotoNextFrame()); // past 01wb to f1
    EXPECT_EQ(3u, player.decoder.getCurrentFrameNumber());
    EXPECT_TRUE(player.decoder.gotoNextFrame()); // past the empty chunk to f2
    EXPECT_EQ(5u, player.decoder.getCurrentFrameNumber());
    int frame = -2;
    // Decoding f2 confirms where the two jumps led. As the last chunk it also rewinds the video,
    // so the jumps below start from f0 again.
    EXPECT_FALSE(decodeNext(player.decoder, frame));
    EXPECT_EQ(2, frame);

    EXPECT_TRUE(player.decoder.gotoNextFrame());
    EXPECT_TRUE(player.decoder.gotoNextFrame());
    EXPECT_FALSE(player.decoder.gotoNextFrame()); // from the last frame: rewound
    EXPECT_EQ(1u, player.decoder.getCurrentFrameNumber());
    // Decoding shows that the read position was rewound along with the number.
    decodeNext(player.decoder, frame);
    EXPECT_EQ(0, frame);
}

// The requests go forwards and backwards, and the decode after each jump moves the position on, so
// a jump that was relative to the current place would fail. 0 is raised to 1 and 99 lowered to 3,
// the frame count.
TEST_P(PlaybackTest, GotoFrameFollowsTheIndexAndClampsTheNumber)
{
    const struct
    {
        uint32_t request;
        uint32_t frameNumber;
        // Clip frame expected from the decode after the jump, one less than the frame number.
        // Chunks that are not frames do not shift it.
        int frame;
    } jumps[] = {{2, 2, 1}, {0, 1, 0}, {3, 3, 2}, {1, 1, 0}, {99, 3, 2}};
    Player player(mixedClip(), GetParam(), CLIP_WIDTH);
    player.load();
    for (const auto& jump : jumps)
    {
        player.decoder.gotoFrame(jump.request);
        EXPECT_EQ(jump.frameNumber, player.decoder.getCurrentFrameNumber())
            << "gotoFrame(" << jump.request << ")";
        int frame = -2;
        decodeNext(player.decoder, frame);
        EXPECT_EQ(jump.frame, frame) << "gotoFrame(" << jump.request << ")";
    }
    // A clamped request is not an error.
    EXPECT_EQ(MJPEGDecoder::AVI_NO_ERROR, player.decoder.getLastError());
}

TEST_P(PlaybackTest, SettingAnotherVideoStartsItAfresh)
{
    Player player(mixedClip(), GetParam(), CLIP_WIDTH);
    player.load();
    // Leaves the first video at frame 3, a position the one-frame video below does not have, so
    // state carried over would show.
    player.decoder.gotoFrame(3);

    AviBuilder b = clipBuilder();
    b.microsecondsPerFrame = 20000;
    b.frame(clip().jpegs[1]);
    std::vector<uint8_t> second = b.build();
    // The bytes and their reader are named locals, which keeps them alive for as long as the
    // decoder plays from them.
    VectorReader secondReader(second);
    // setVideoData is called directly, because Player's load() would hand over the player's own
    // movie.
    if (GetParam() == Mode::MEMORY)
    {
        player.decoder.setVideoData(second.data(), static_cast<hmi::uint32>(second.size()));
    }
    else
    {
        player.decoder.setVideoData(secondReader);
    }
    EXPECT_EQ(1u, player.decoder.getCurrentFrameNumber());
    EXPECT_EQ(1u, player.decoder.getNumberOfFrames());
    int frame = -2;
    // The one frame is also the last, so the very first step returns false and still draws.
    EXPECT_FALSE(decodeNext(player.decoder, frame));
    EXPECT_EQ(1, frame);

    // A broken file afterwards leaves nothing of the previous one to play.
    std::vector<uint8_t> broken = second;
    // Changes the type of the header list at offset 20, which gets the file refused before any
    // frame is looked at.
    putId(broken, 20, "hdrX");
    VectorReader brokenReader(broken);
    if (GetParam() == Mode::MEMORY)
    {
        player.decoder.setVideoData(broken.data(), static_cast<hmi::uint32>(broken.size()));
    }
    else
    {
        player.decoder.setVideoData(brokenReader);
    }
    EXPECT_EQ(MJPEGDecoder::AVI_ERROR_AVI_HDRL_NOT_FOUND, player.decoder.getLastError());
    EXPECT_EQ(0u, player.decoder.getCurrentFrameNumber());
    EXPECT_EQ(0u, player.decoder.getNumberOfFrames());
    // A jump must not bring the previous video back: the frame number stays 0, the sign of having
    // none.
    player.decoder.gotoFrame(1);
    EXPECT_EQ(0u, player.decoder.getCurrentFrameNumber());
}

// Buffers of other sizes than the frame: the frame is cut to the buffer, and nothing outside
// the frame's part of each line, nor past the last line, is written.
TEST(DecodeIntoBufferTest, FrameIsCutToTheBufferAndTheRestIsLeftAlone)
{
    // Width and height are in pixels, the stride in bytes. With 10 pixels in a stride of 24, bytes
    // 20 to 23 of each line lie outside and must keep their fill. A stride of 15 puts every second
    // line at an odd distance from the start.
    const struct
    {
        uint16_t width;
        uint16_t height;
        uint32_t strideBytes;
    } buffers[] = {
        {16, 8, 32},  // the frame's own size
        {10, 5, 24},  // narrower and lower than the frame, stride beyond the width
        {20, 12, 40}, // wider and higher than the frame
        {7, 8, 15},   // odd stride: pixels at odd addresses
        {16, 0, 32},  // no lines at all
    };
    const std::vector<uint16_t>& reference = clip().pixels[0];
    for (const auto& b : buffers)
    {
        Player player(plainClip(), Mode::MEMORY, CLIP_WIDTH);
        player.load();
        // One line more than the decoder is told about, to catch writes past the last one. With
        // height 0 this extra line is the whole buffer.
        const size_t bytes = static_cast<size_t>(b.strideBytes) * (b.height + 1);
        std::vector<uint8_t> buffer(bytes, 0x5A);
        player.decoder.decodeNextFrame(buffer.data(), b.width, b.height, b.strideBytes);

        for (size_t i = 0; i < bytes; i++)
        {
            const uint32_t y = static_cast<uint32_t>(i / b.strideBytes);
            const uint32_t x = static_cast<uint32_t>(i % b.strideBytes) / 2;
            // A byte is written if it lies in both the buffer and the frame. Outside that area the
            // reference is not read, since x and y may be beyond its end.
            const bool written = y < std::min<uint32_t>(b.height, CLIP_HEIGHT) &&
                                 (i % b.strideBytes) < 2u * std::min<uint32_t>(b.width, CLIP_WIDTH);
            const uint16_t pixel = written ? reference[y * CLIP_WIDTH + x] : 0;
            // Pixels are stored low byte first. The byte is chosen by its offset in the line, not
            // in the buffer, which matters for the odd stride.
            const uint8_t expected =
                written ? static_cast<uint8_t>(pixel >> (8 * ((i % b.strideBytes) % 2))) : 0x5A;
            ASSERT_EQ(expected, buffer[i]) << "buffer " << b.width << "x" << b.height << " stride "
                                           << b.strideBytes << ": byte " << i << " (line " << y << ")";
        }
    }
}

// Primary colours land in their own RGB565 fields: red in the top five bits, blue in the low five.
TEST(DecodeIntoBufferTest, ColoursKeepTheirChannels)
{
    const struct
    {
        uint8_t r, g, b;
    } colours[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}, {0, 0, 0}, {255, 128, 0}};
    for (const auto& c : colours)
    {
        AviBuilder b = clipBuilder();
        // Quality 100 and a single colour keep the compression loss down to rounding.
        b.frame(encodeJpeg(flat(CLIP_WIDTH, CLIP_HEIGHT, c.r, c.g, c.b), 100));
        Player player(b.build(), Mode::MEMORY, CLIP_WIDTH);
        player.load();
        std::vector<uint16_t> buffer(CLIP_WIDTH * CLIP_HEIGHT, SENTINEL);
        player.decoder.decodeNextFrame(reinterpret_cast<uint8_t*>(buffer.data()), CLIP_WIDTH, CLIP_HEIGHT,
                                       CLIP_WIDTH * 2);
        const uint16_t p = buffer[CLIP_WIDTH * 3 + 5];
        // Each channel is cut to its field's width before comparing: 255, 128, 0 should give 31,
        // 32 and 0. One step of tolerance absorbs the rounding in JPEG's colour conversion.
        EXPECT_NEAR(c.r >> 3, p >> 11, 1) << "red of " << int(c.r) << "," << int(c.g) << "," << int(c.b);
        EXPECT_NEAR(c.g >> 2, (p >> 5) & 0x3F, 1)
            << "green of " << int(c.r) << "," << int(c.g) << "," << int(c.b);
        EXPECT_NEAR(c.b >> 3, p & 0x1F, 1) << "blue of " << int(c.r) << "," << int(c.g) << "," << int(c.b);
    }
}

// DISPLAY_ROTATION is global, so a value left behind would turn the output of later tests. The
// fixture saves it on construction, and TearDown puts it back even when an ASSERT has ended the
// test early.
class DecodeFrameTest : public ::testing::Test
{
protected:
    void TearDown() override { hmi::HAL::DISPLAY_ROTATION = savedRotation; }

    hmi::DisplayRotation savedRotation = hmi::HAL::DISPLAY_ROTATION;
};

// Straight into a frame buffer of 24-pixel lines: only the area's pixels (clipped to the frame)
// are written, upright or turned by 90 degrees, and the position does not move.
TEST_F(DecodeFrameTest, WritesOnlyTheAreaAtItsFrameBufferPosition)
{
    // Larger than the frame both ways: turned by 90 degrees the 16 x 8 frame needs 8 columns and
    // 16 lines, so unwritten pixels remain around it in both rotations.
    const uint32_t FB_WIDTH = 24;
    const uint32_t FB_HEIGHT = 20;
    const struct
    {
        hmi::DisplayRotation rotation;
        Rect area;
    } cases[] = {
        {hmi::rotate0, Rect(0, 0, 16, 8)},    {hmi::rotate0, Rect(3, 2, 5, 4)},
        {hmi::rotate0, Rect(10, 6, 20, 10)},  {hmi::rotate0, Rect(-2, -3, 5, 5)},
        {hmi::rotate0, Rect(16, 0, 5, 5)},    {hmi::rotate0, Rect(0, 8, 5, 5)},
        {hmi::rotate90, Rect(0, 0, 16, 8)},   {hmi::rotate90, Rect(3, 2, 5, 4)},
        {hmi::rotate90, Rect(12, 5, 10, 10)},
    };
    const std::vector<uint16_t>& reference = clip().pixels[1];
    for (const auto& c : cases)
    {
        hmi::HAL::DISPLAY_ROTATION = c.rotation;
        Player player(plainClip(), Mode::MEMORY, CLIP_WIDTH);
        player.load();
        player.decoder.gotoFrame(2);

        std::vector<uint16_t> expected(FB_WIDTH * FB_HEIGHT, SENTINEL);
        // Clips the area to the frame in signed arithmetic, because its corner can be negative.
        for (int32_t y = std::max<int32_t>(c.area.y, 0); y < std::min<int32_t>(c.area.bottom(), CLIP_HEIGHT);
             y++)
        {
            for (int32_t x = std::max<int32_t>(c.area.x, 0);
                 x < std::min<int32_t>(c.area.right(), CLIP_WIDTH); x++)
            {
                // Turned, a frame column becomes a frame-buffer line, counted from the far end.
                // Pixel (3, 2) goes to 2 * 24 + 3 = 51 upright and to (15 - 3) * 24 + 2 = 290 at
                // rotate90.
                const size_t at =
                    c.rotation == hmi::rotate0 ? y * FB_WIDTH + x : (CLIP_WIDTH - 1 - x) * FB_WIDTH + y;
                expected[at] = reference[y * CLIP_WIDTH + x];
            }
        }
        std::vector<uint16_t> frameBuffer(FB_WIDTH * FB_HEIGHT, SENTINEL);
        EXPECT_TRUE(
            player.decoder.decodeFrame(c.area, reinterpret_cast<uint8_t*>(frameBuffer.data()), FB_WIDTH));
        const char* turn = c.rotation == hmi::rotate0 ? "rotate0" : "rotate90";
        for (size_t i = 0; i < expected.size(); i++)
        {
            ASSERT_EQ(expected[i], frameBuffer[i])
                << turn << " area (" << c.area.x << "," << c.area.y << "," << c.area.width << ","
                << c.area.height << "): first difference at frame-buffer pixel (" << i % FB_WIDTH << ", "
                << i / FB_WIDTH << ")";
        }

        // decodeFrame does not step, so the next decode still draws frame 2, clip frame 1.
        EXPECT_EQ(2u, player.decoder.getCurrentFrameNumber());
        int frame = -2;
        decodeNext(player.decoder, frame);
        EXPECT_EQ(1, frame) << turn;
    }
}

TEST_F(DecodeFrameTest, WorksThroughAReaderToo)
{
    // whichFrame compares with upright frames, so the test sets the rotation itself and uses a
    // buffer of exactly the frame's size.
    hmi::HAL::DISPLAY_ROTATION = hmi::rotate0;
    Player player(plainClip(), Mode::READER, CLIP_WIDTH);
    player.load();
    player.decoder.gotoFrame(3);
    std::vector<uint16_t> frameBuffer(CLIP_WIDTH * CLIP_HEIGHT, SENTINEL);
    EXPECT_TRUE(player.decoder.decodeFrame(Rect(0, 0, CLIP_WIDTH, CLIP_HEIGHT),
                                           reinterpret_cast<uint8_t*>(frameBuffer.data()), CLIP_WIDTH));
    EXPECT_EQ(2, whichFrame(frameBuffer));
}
} // namespace

namespace
{
// A reader whose source goes away after the header was parsed (a removed card, say).
class VanishingReader : public VectorReader
{
public:
    using VectorReader::VectorReader;
    // Once gone is set, it reports failure without touching dst; until then the data comes from
    // the base class.
    virtual bool readData(void* dst, hmi::uint32 bytes)
    {
        return !gone && VectorReader::readData(dst, bytes);
    }
    bool gone = false;
};

// Wires up the decoder by hand because Player brings its own reader. The window has to be set
// before setVideoData, which already reads the header through it.
TEST(ReaderPlaybackTest, ASourceThatStopsDeliveringEndsPlaybackWithEofReached)
{
    const std::vector<uint8_t> file = plainClip();
    VanishingReader reader(file);
    std::vector<uint8_t> line(CLIP_WIDTH * 3);
    std::vector<uint8_t> window(4096);
    SoftwareMJPEGDecoder decoder(line.data());
    decoder.setAVIFileBuffer(window.data(), static_cast<hmi::uint32>(window.size()));
    decoder.setVideoData(reader);
    int frame = -2;
    EXPECT_TRUE(decodeNext(decoder, frame));
    EXPECT_EQ(0, frame);

    // From here on each read fails, although the file has further frames.
    reader.gone = true;
    EXPECT_FALSE(decodeNext(decoder, frame));
    EXPECT_EQ(-1, frame);
    EXPECT_EQ(MJPEGDecoder::AVI_ERROR_EOF_REACHED, decoder.getLastError());
    // The number was 2 after the first frame, so the failed read has taken playback back to the
    // start.
    EXPECT_EQ(1u, decoder.getCurrentFrameNumber());
    EXPECT_FALSE(decoder.gotoNextFrame());
    std::vector<uint16_t> fb(CLIP_WIDTH * CLIP_HEIGHT, SENTINEL);
    EXPECT_FALSE(decoder.decodeFrame(Rect(0, 0, 16, 8), reinterpret_cast<uint8_t*>(fb.data()), CLIP_WIDTH));
    EXPECT_EQ(-1, whichFrame(fb));
}
} // namespace
