// Malformed videos, each a small file with its result, with the video in memory and through a
// reader. Every buffer the decoder gets is exactly as large as promised, so a read or write past
// one shows under AddressSanitizer. After each case every operation is tried once more to show
// the decoder stays harmless. Then the assertions, one table of death tests.

#include "VideoFixture.hpp"

#include <fstream>
#include <functional>
#include <iterator>
#include <gtest/gtest.h>

using namespace videotest;
using hmi::MJPEGDecoder;
using hmi::Rect;

namespace
{
// One row of the table: how to make the file, what loading it must report, and what playback must
// do afterwards. A refused file has frame number 0 and an empty check, an accepted one has frame
// number 1.
struct MalformedCase
{
    // Becomes part of the generated test name, so it has to be unique in the table and made of
    // letters, digits and underscores.
    const char* name;
    // A function rather than bytes, so the table stays small and each file is built inside the
    // test that uses it.
    std::function<std::vector<uint8_t>()> file;
    MJPEGDecoder::AVIErrors error;
    uint32_t frameNumber;               // After setVideoData: 0 when the file is refused.
    std::function<void(Player&)> check; // Playback expectations, when the file is accepted.
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it a
// failure would show the struct as raw bytes.
void PrintTo(const MalformedCase& c, std::ostream* os)
{
    *os << c.name;
}

// Builds the intact clip, then lets breakIt change it in place. The layout holds the offsets of
// the intact clip, so a function that shortens the file must work out its new length from them
// first, as f.resize(l.index + 8 + 16) does.
std::vector<uint8_t> withClip(const std::function<void(std::vector<uint8_t>&, const AviLayout&)>& breakIt)
{
    AviLayout layout;
    std::vector<uint8_t> bytes = plainClip(&layout);
    breakIt(bytes, layout);
    return bytes;
}

// Keeps the first `keep` bytes of the intact clip. The number must be below the clip's length,
// because resize would otherwise append zeros instead of cutting.
std::vector<uint8_t> truncated(size_t keep)
{
    std::vector<uint8_t> bytes = plainClip();
    bytes.resize(keep);
    return bytes;
}

// The first decodeNextFrame neither decodes nor moves: the chunk is not trusted.
void refusesTheFirstChunk(Player& p)
{
    // Starts at -2 so that a later -1 (buffer untouched) or a clip frame number can only have come
    // from decodeNext.
    int frame = -2;
    EXPECT_FALSE(decodeNext(p.decoder, frame));
    EXPECT_EQ(-1, frame);
    // The position stays on the bad chunk. A JPEG that merely fails to decode is passed over
    // instead, see skipsTheFirstFrame.
    EXPECT_EQ(1u, p.decoder.getCurrentFrameNumber());
    std::vector<uint16_t> fb(CLIP_WIDTH * CLIP_HEIGHT, SENTINEL);
    // The last argument of decodeFrame is the frame buffer's line length in pixels, whereas
    // decodeNextFrame takes its stride in bytes.
    EXPECT_FALSE(p.decoder.decodeFrame(Rect(0, 0, 16, 8), reinterpret_cast<uint8_t*>(fb.data()), CLIP_WIDTH));
    EXPECT_EQ(-1, whichFrame(fb));
}

// The first frame's JPEG cannot be decoded: nothing is drawn, playback goes on with frame 2.
void skipsTheFirstFrame(Player& p)
{
    // decodeFrame comes first because it leaves the position alone: the decodeNext below still
    // meets the broken frame 1.
    std::vector<uint16_t> fb(CLIP_WIDTH * CLIP_HEIGHT, SENTINEL);
    EXPECT_FALSE(p.decoder.decodeFrame(Rect(0, 0, 16, 8), reinterpret_cast<uint8_t*>(fb.data()), CLIP_WIDTH));
    EXPECT_EQ(-1, whichFrame(fb));
    int frame = -2;
    // True although nothing was drawn: the result says that more chunks follow, not that a picture
    // was produced.
    EXPECT_TRUE(decodeNext(p.decoder, frame));
    EXPECT_EQ(-1, frame);
    EXPECT_EQ(2u, p.decoder.getCurrentFrameNumber());
    EXPECT_TRUE(decodeNext(p.decoder, frame));
    // Clip frames count from 0 and the decoder's frame numbers from 1, so clip frame 1 is the
    // decoder's frame 2.
    EXPECT_EQ(1, frame);
}

// Refused files come first, roughly in the order in which the parser meets the damage, then
// accepted files with a broken inside. Literal offsets address the start of the file, which has
// fixed places: list id at 12, its size at 16, its type at 20, then the main header chunk at 24
// with its data from 32. That puts the frame count at 32 + 16 = 48 and the width at 32 + 32 = 64.
// Everything further back is found through the layout.
const MalformedCase malformedCases[] = {
    {"Empty", [] { return std::vector<uint8_t>(); }, MJPEGDecoder::AVI_ERROR_EOF_REACHED, 0, nullptr},
    {"ShorterThanTheMainHeader", [] { return truncated(71); }, MJPEGDecoder::AVI_ERROR_EOF_REACHED, 0,
     nullptr},
    // Files that are not AVI at all are refused like broken ones.
    {"NotRiff", [] { return withClip([](auto& f, auto&) { putId(f, 0, "RIFX"); }); },
     MJPEGDecoder::AVI_ERROR_NOT_RIFF, 0, nullptr},
    {"RiffButNotAvi", [] { return withClip([](auto& f, auto&) { putId(f, 8, "WAVE"); }); },
     MJPEGDecoder::AVI_ERROR_AVI_HEADER_NOT_FOUND, 0, nullptr},
    {"NoHeaderList", [] { return withClip([](auto& f, auto&) { putId(f, 12, "JUNK"); }); },
     MJPEGDecoder::AVI_ERROR_AVI_LIST_NOT_FOUND, 0, nullptr},
    {"EmptyHeaderList", [] { return withClip([](auto& f, auto&) { putU32(f, 16, 0); }); },
     MJPEGDecoder::AVI_ERROR_AVI_HEADER_TO_SHORT, 0, nullptr},
    {"HeaderListNotHdrl", [] { return withClip([](auto& f, auto&) { putId(f, 20, "hdrX"); }); },
     MJPEGDecoder::AVI_ERROR_AVI_HDRL_NOT_FOUND, 0, nullptr},
    {"MainHeaderNotAvih", [] { return withClip([](auto& f, auto&) { putId(f, 24, "strh"); }); },
     MJPEGDecoder::AVI_ERROR_AVI_AVIH_NOT_FOUND, 0, nullptr},
    {"NoMoviList", [] { return withClip([](auto& f, auto& l) { putId(f, l.movi + 8, "movX"); }); },
     MJPEGDecoder::AVI_ERROR_MOVI_NOT_FOUND, 0, nullptr},
    {"EndsAfterTheHeaderList", [] { return truncated(88); }, MJPEGDecoder::AVI_ERROR_MOVI_NOT_FOUND, 0,
     nullptr},
    {"ListSizeRunsPastTheEnd",
     [] { return withClip([](auto& f, auto& l) { putU32(f, l.junk + 4, 0xFFFFFFF0); }); },
     MJPEGDecoder::AVI_ERROR_MOVI_NOT_FOUND, 0, nullptr},
    // In 32-bit arithmetic offset + size + 8 would come back to the same list for ever.
    {"ListSizeWrapsAround",
     [] { return withClip([](auto& f, auto& l) { putU32(f, l.junk + 4, 0xFFFFFFF8); }); },
     MJPEGDecoder::AVI_ERROR_MOVI_NOT_FOUND, 0, nullptr},
    {"HeaderListSizeHuge", [] { return withClip([](auto& f, auto&) { putU32(f, 16, 0xFFFFFFFF); }); },
     MJPEGDecoder::AVI_ERROR_MOVI_NOT_FOUND, 0, nullptr},
    {"EndsInsideMovi", [] { return withClip([](auto& f, auto& l) { f.resize(l.frames[1] + 20); }); },
     MJPEGDecoder::AVI_ERROR_IDX1_NOT_FOUND, 0, nullptr},
    {"MoviSizeRunsPastTheEnd",
     [] { return withClip([](auto& f, auto& l) { putU32(f, l.movi + 4, 0x7FFFFFF0); }); },
     MJPEGDecoder::AVI_ERROR_IDX1_NOT_FOUND, 0, nullptr},
    {"MoviTooShortForItsType", [] { return withClip([](auto& f, auto& l) { putU32(f, l.movi + 4, 3); }); },
     MJPEGDecoder::AVI_ERROR_IDX1_NOT_FOUND, 0, nullptr},
    {"IndexNotIdx1", [] { return withClip([](auto& f, auto& l) { putId(f, l.index, "idx2"); }); },
     MJPEGDecoder::AVI_ERROR_IDX1_NOT_FOUND, 0, nullptr},
    {"NoIndex",
     []
     {
         // The single frame is intact, so the missing index is the one reason for the refusal.
         AviBuilder b = clipBuilder();
         b.writeIndex = false;
         return b.frame(clip().jpegs[0]).build();
     },
     MJPEGDecoder::AVI_ERROR_IDX1_NOT_FOUND, 0, nullptr},
    // Accepted files whose inside is broken.
    {"IndexShorterThanTheFrameCount",
     [] { return withClip([](auto& f, auto& l) { f.resize(l.index + 8 + 16); }); },
     MJPEGDecoder::AVI_NO_ERROR, 1,
     [](Player& p)
     {
         // The file ends after the index's 8-byte header and one 16-byte entry. Frame 3 needs the
         // third entry, which would start 32 bytes after the first, so the jump fails and the
         // position stays at frame 1.
         p.decoder.gotoFrame(3);
         EXPECT_EQ(MJPEGDecoder::AVI_ERROR_EOF_REACHED, p.decoder.getLastError());
         EXPECT_EQ(1u, p.decoder.getCurrentFrameNumber());
         // Frame 1 still plays after the failed jump, as stepping does not need the missing index
         // entries.
         int frame = -2;
         decodeNext(p.decoder, frame);
         EXPECT_EQ(0, frame);
     }},
    {"IndexEntryPointsOutsideMovi",
     [] { return withClip([](auto& f, auto& l) { putU32(f, l.index + 8 + 16 + 8, 0xFFFFFF00); }); },
     MJPEGDecoder::AVI_NO_ERROR, 1,
     [](Player& p)
     {
         // The damaged field is the offset in the second entry: 8 bytes of index header, 16 for
         // the first entry, then 8 for the id and flags. Loading does not notice it; the jump that
         // uses the entry does.
         p.decoder.gotoFrame(2);
         EXPECT_EQ(MJPEGDecoder::AVI_ERROR_IDX1_NOT_FOUND, p.decoder.getLastError());
         EXPECT_EQ(1u, p.decoder.getCurrentFrameNumber());
     }},
    {"HeaderAnnouncesNoFrames", [] { return withClip([](auto& f, auto&) { putU32(f, 48, 0); }); },
     MJPEGDecoder::AVI_NO_ERROR, 1,
     [](Player& p)
     {
         // With a frame count of 0 in the header the request is brought down to frame 1, not to 0,
         // which stands for having no video.
         p.decoder.gotoFrame(2);
         EXPECT_EQ(1u, p.decoder.getCurrentFrameNumber());
         int frame = -2;
         decodeNext(p.decoder, frame);
         EXPECT_EQ(0, frame);
     }},
    {"FrameSizeHuge",
     [] { return withClip([](auto& f, auto& l) { putU32(f, l.frames[0] + 4, 0xFFFFFF00); }); },
     MJPEGDecoder::AVI_NO_ERROR, 1, refusesTheFirstChunk},
    {"FrameSizeRunsIntoTheIndex",
     [] {
         // The chunk's data starts at frames[0] + 8, so this size makes it end at index + 4, four
         // bytes into the index. The end still lies inside the file, which shows that a chunk is
         // held to the end of "movi" and not just to the end of the file.
         return withClip([](auto& f, auto& l) { putU32(f, l.frames[0] + 4, l.index + 4 - l.frames[0] - 8); });
     },
     MJPEGDecoder::AVI_NO_ERROR, 1, refusesTheFirstChunk},
    {"EmptyMovi",
     []
     {
         // No frame is added, so "movi" is present but holds no chunk. The file is accepted, and
         // each attempt to step reports false without moving.
         AviBuilder b = clipBuilder();
         return b.build();
     },
     MJPEGDecoder::AVI_NO_ERROR, 1,
     [](Player& p)
     {
         int frame = -2;
         EXPECT_FALSE(decodeNext(p.decoder, frame));
         EXPECT_EQ(-1, frame);
         EXPECT_FALSE(p.decoder.gotoNextFrame());
         EXPECT_EQ(1u, p.decoder.getCurrentFrameNumber());
     }},
    {"NoChunkOfStreamZero",
     []
     {
         // Both chunks carry good JPEGs, but neither id is one the decoder plays. The first step
         // returns true because another chunk follows, the second false because it passed the last
         // one.
         AviBuilder b = clipBuilder();
         return b.add("01dc", clip().jpegs[0]).add("00db", clip().jpegs[1]).build();
     },
     MJPEGDecoder::AVI_NO_ERROR, 1,
     [](Player& p)
     {
         int frame = -2;
         EXPECT_TRUE(decodeNext(p.decoder, frame));
         EXPECT_EQ(-1, frame);
         EXPECT_FALSE(decodeNext(p.decoder, frame));
         EXPECT_EQ(-1, frame);
         EXPECT_FALSE(p.decoder.gotoNextFrame());
     }},
    {"FrameIsNotAJpeg",
     []
     {
         // Only the data behind the 8-byte chunk header is overwritten. The id and size stay
         // valid, so the decoder can still find the next chunk.
         return withClip(
             [](auto& f, auto& l) {
                 std::fill(f.begin() + l.frames[0] + 8,
                           f.begin() + l.frames[0] + 8 + getU32(f, l.frames[0] + 4), 0x55);
             });
     },
     MJPEGDecoder::AVI_NO_ERROR, 1, skipsTheFirstFrame},
    {"FrameCutAfterItsHeaders",
     []
     {
         return withClip(
             [](auto& f, auto& l)
             {
                 // Keep the tables and the first bytes of the scan, overwrite the rest with fill bytes.
                 const uint32_t data = l.frames[0] + 8;
                 // The end is taken from the chunk's own size field, so the fill below stays
                 // inside this frame.
                 const uint32_t end = data + getU32(f, l.frames[0] + 4);
                 uint32_t scan = data;
                 // Looks for the start-of-scan marker FF DA. The clip's frame is a complete JPEG,
                 // so the search ends inside it.
                 while (!(f[scan] == 0xFF && f[scan + 1] == 0xDA))
                 {
                     scan++;
                 }
                 // Steps over the marker and its header. The big-endian length counts its own two
                 // bytes but not the marker's: for three components it is 12, so scan moves on by
                 // 14 to the first byte of compressed data.
                 scan += 2 + (f[scan + 2] << 8 | f[scan + 3]);
                 // Four bytes of compressed data survive. The fill also covers the end-of-image
                 // marker, so the decoder gets no regular end.
                 std::fill(f.begin() + scan + 4, f.begin() + end, 0xFF);
             });
     },
     MJPEGDecoder::AVI_NO_ERROR, 1,
     [](Player& p)
     {
         // libjpeg warns, ends the image early and the frame is drawn as far as it got.
         int frame = -2;
         EXPECT_TRUE(decodeNext(p.decoder, frame));
         // Which rows hold picture data depends on libjpeg, so the test asks just that the buffer
         // was written to.
         EXPECT_NE(-1, frame);
         EXPECT_EQ(2u, p.decoder.getCurrentFrameNumber());
     }},
    // The line buffer holds the header's width; a wider JPEG must not be decoded into it.
    {"FrameWiderThanTheHeaderSays", [] { return withClip([](auto& f, auto&) { putU32(f, 64, 8); }); },
     MJPEGDecoder::AVI_NO_ERROR, 1,
     [](Player& p)
     {
         // The header now says 8 pixels while the JPEG is still 16 wide. At 3 bytes per pixel the
         // line buffer has 24 bytes and a decoded line would need 48.
         std::vector<uint16_t> fb(CLIP_WIDTH * CLIP_HEIGHT, SENTINEL);
         EXPECT_FALSE(
             p.decoder.decodeFrame(Rect(0, 0, 8, 8), reinterpret_cast<uint8_t*>(fb.data()), CLIP_WIDTH));
         int frame = -2;
         EXPECT_TRUE(decodeNext(p.decoder, frame));
         EXPECT_EQ(-1, frame);
         // The frame is skipped but counted, so playback carries on behind it.
         EXPECT_EQ(2u, p.decoder.getCurrentFrameNumber());
     }},
};

// The parameter is a pair, so each file of the table runs once per way of delivering it.
class MalformedVideoTest : public ::testing::TestWithParam<std::tuple<Mode, MalformedCase>>
{
};

// Test names come out like MEMORY-or-READER prefix, underscore, case name, which lets a filter
// pick one file in one mode.
INSTANTIATE_TEST_SUITE_P(
    Files, MalformedVideoTest,
    ::testing::Combine(::testing::Values(Mode::MEMORY, Mode::READER), ::testing::ValuesIn(malformedCases)),
    [](const ::testing::TestParamInfo<std::tuple<Mode, MalformedCase>>& testInfo)
    { return modeName(std::get<0>(testInfo.param)) + "_" + std::get<1>(testInfo.param).name; });

TEST_P(MalformedVideoTest, GivesItsResultAndStaysInsideTheData)
{
    const Mode mode = std::get<0>(GetParam());
    const MalformedCase& c = std::get<1>(GetParam());
    const std::vector<uint8_t> file = c.file();
    // The line buffer is exactly as wide as the file's header says.
    const uint32_t lineWidth = file.size() >= 68 ? getU32(file, 64) : CLIP_WIDTH;
    // The width field occupies bytes 64 to 67, hence the limit of 68: the 71-byte file still uses
    // its own width, and the empty one falls back to CLIP_WIDTH. A buffer of exactly this size
    // lets AddressSanitizer catch a single byte too many.
    Player player(file, mode, lineWidth);
    player.load();
    EXPECT_EQ(c.error, player.decoder.getLastError());
    EXPECT_EQ(c.frameNumber, player.decoder.getCurrentFrameNumber());
    // Frame number 0 marks a refused file. Its row has no check function, so this branch covers
    // all that can be asked of it and returns.
    if (c.frameNumber == 0)
    {
        // A refused file gives nothing to decode and nothing to jump to.
        EXPECT_FALSE(player.decoder.hasVideo());
        int frame = -2;
        // After a refusal these calls return false. On a decoder that was never handed a video
        // they assert, see the death tests.
        EXPECT_FALSE(decodeNext(player.decoder, frame));
        EXPECT_EQ(-1, frame);
        EXPECT_FALSE(player.decoder.gotoNextFrame());
        player.decoder.gotoFrame(2);
        EXPECT_EQ(0u, player.decoder.getCurrentFrameNumber());
        std::vector<uint16_t> fb(CLIP_WIDTH * CLIP_HEIGHT, SENTINEL);
        EXPECT_FALSE(
            player.decoder.decodeFrame(Rect(0, 0, 16, 8), reinterpret_cast<uint8_t*>(fb.data()), 16));
        EXPECT_EQ(-1, whichFrame(fb));
        return;
    }
    // Calling an empty std::function would throw, hence the test before the call.
    if (c.check)
    {
        c.check(player);
    }
    // Whatever state the case left, every operation stays harmless.
    for (int i = 0; i < 6; i++)
    {
        // The results are not compared because they differ from case to case; the loop is there
        // for the memory accesses.
        int frame = -2;
        decodeNext(player.decoder, frame);
        player.decoder.gotoNextFrame();
        std::vector<uint16_t> fb(CLIP_WIDTH * CLIP_HEIGHT, SENTINEL);
        player.decoder.decodeFrame(Rect(0, 0, 16, 8), reinterpret_cast<uint8_t*>(fb.data()), 16);
        // Ends each round with a jump, so the next one starts somewhere else. The numbers run from
        // 0, below the first frame, to 5.
        player.decoder.gotoFrame(i);
    }
}

// The smallest files that ended the program when handed over as a video: a WAV file (RIFF but
// not AVI) and the start of a PNG image. Each is refused with one line naming the reason.
TEST(ForeignFileAsVideo, IsRefusedWithOneLineAndTheProgramCarriesOn)
{
    const struct
    {
        const char* file;
        MJPEGDecoder::AVIErrors error;
        // The complete expected output, newline included, so a second message would fail the
        // comparison too.
        const char* line;
    } cases[] = {
        {"riff_wave.wav", MJPEGDecoder::AVI_ERROR_AVI_HEADER_NOT_FOUND,
         "SoftwareMJPEGDecoder: video refused, it is a RIFF file but not an AVI\n"},
        {"png_start.png", MJPEGDecoder::AVI_ERROR_NOT_RIFF,
         "SoftwareMJPEGDecoder: video refused, it does not start with \"RIFF\"\n"},
    };
    for (const auto& c : cases)
    {
        for (Mode mode : {Mode::MEMORY, Mode::READER})
        {
            SCOPED_TRACE(std::string(c.file) + " " + modeName(mode));
            // Binary mode keeps the bytes as they are on platforms that translate line ends.
            std::ifstream in(std::string(HMI_SOURCE_DIR) + "/tests/video/foreign/" + c.file,
                             std::ios::binary);
            // The extra parentheses around the first argument keep this from being parsed as a
            // function declaration.
            const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                             std::istreambuf_iterator<char>());
            // 72 bytes are just enough for the main header; with 71 the result would be
            // AVI_ERROR_EOF_REACHED. The refusal therefore comes from the contents. A file that
            // could not be opened gives 0 bytes and stops the test here.
            ASSERT_EQ(72u, bytes.size());
            Player player(bytes, mode, CLIP_WIDTH);
            // Capturing has to start before load(), since the message is printed while the file is
            // being parsed.
            testing::internal::CaptureStdout();
            player.load();
            EXPECT_EQ(c.line, testing::internal::GetCapturedStdout());
            EXPECT_EQ(c.error, player.decoder.getLastError());
            EXPECT_FALSE(player.decoder.hasVideo());
            uint16_t pixels[CLIP_WIDTH * CLIP_HEIGHT];
            uint8_t* buffer = reinterpret_cast<uint8_t*>(pixels);
            EXPECT_FALSE(player.decoder.decodeNextFrame(buffer, 16, 8, 32));
            EXPECT_FALSE(player.decoder.gotoNextFrame());
            EXPECT_FALSE(player.decoder.decodeFrame(Rect(0, 0, 16, 8), buffer, 16));

            // A good video afterwards plays as usual.
            player.movie = plainClip();
            // The movie was replaced, so its reader is made again before load(). The decoder is
            // the same one that has just refused a file.
            player.reader = VectorReader(player.movie);
            player.load();
            EXPECT_EQ(MJPEGDecoder::AVI_NO_ERROR, player.decoder.getLastError());
            EXPECT_TRUE(player.decoder.hasVideo());
            int frame = -2;
            EXPECT_TRUE(decodeNext(player.decoder, frame));
            EXPECT_EQ(0, frame);
        }
    }
}

// EXPECT_DEATH runs each case in a child process, so an assertion ends the child and the table
// carries on. The suite name ends in DeathTest, which makes GoogleTest run it ahead of ordinary
// suites.
TEST(SoftwareMJPEGDecoderDeathTest, AssertionsReportTheirExpression)
{
    const std::vector<uint8_t> good = plainClip();
    // Creates and loads the player inside the dying statement, because some cases fail in load()
    // itself. A window of 71 bytes cannot hold the 72-byte main header and fails there, with an
    // empty act; one of 200 bytes gets through loading and fails at the first frame.
    auto withVideo = [&good](Mode mode, uint32_t window, const std::function<void(Player&)>& act)
    {
        Player player(good, mode, CLIP_WIDTH, window);
        player.load();
        act(player);
    };
    uint16_t pixels[CLIP_WIDTH * CLIP_HEIGHT];
    uint8_t* buffer = reinterpret_cast<uint8_t*>(pixels);

    const struct
    {
        const char* what;
        std::function<void()> run;
        // The asserted condition as its source text, quotes included. Rewording an assertion in
        // the decoder means changing it here.
        const char* expression;
    } cases[] = {
        {"window smaller than the main header", [&] { withVideo(Mode::READER, 71, [](Player&) {}); },
         "!\"Buffer to small\""},
        {"window smaller than a frame",
         [&]
         { withVideo(Mode::READER, 200, [&](Player& p) { p.decoder.decodeNextFrame(buffer, 16, 8, 32); }); },
         "!\"Buffer to small\""},
        {"decodeNextFrame without a video",
         [&]
         {
             // The null line buffer does not matter here: the frame number is checked first, and
             // it is still 0 because no video was set.
             SoftwareMJPEGDecoder decoder(0);
             decoder.decodeNextFrame(buffer, 16, 8, 32);
         },
         "(frameNumber > 0) && \"SoftwareMJPEGDecoder decoding without frame data!\""},
        {"gotoNextFrame without a video",
         [&]
         {
             SoftwareMJPEGDecoder decoder(0);
             decoder.gotoNextFrame();
         },
         "(frameNumber > 0) && \"SoftwareMJPEGDecoder decoding without frame data!\""},
        {"decodeFrame without a line buffer",
         [&]
         {
             // A line width of 0 leaves the decoder without a line buffer. The video itself loads,
             // so the assertion comes from decodeFrame.
             Player player(good, Mode::MEMORY, 0);
             player.load();
             player.decoder.decodeFrame(Rect(0, 0, 16, 8), buffer, 16);
         },
         "lineBuffer && \"LineBuffer must be assigned prior to decoding directly to framebuffer\""},
        {"decodeThumbnail",
         [&] { withVideo(Mode::MEMORY, 0, [&](Player& p) { p.decoder.decodeThumbnail(1, buffer, 16, 8); }); },
         "0"},
    };
    for (const auto& c : cases)
    {
        // The report is matched against what the child writes to stderr, so dying for another
        // reason fails the case as well.
        EXPECT_DEATH(c.run(), assertionReport(c.expression)) << c.what;
    }
}
} // namespace
