// The stream decoders on hand-made data: the meaning of single codes and operations, the block
// geometry, and fresh state at every block.

#include <gtest/gtest.h>

#include <bitmap/BitmapTestAccess.hpp>
#include <decompression/CompressedBitmaps.hpp>
#include <hmi/BitmapStreams.hpp>

namespace hmi
{
namespace
{
typedef std::vector<uint8_t> Bytes;

/// Collects emitted values as one entry per pixel.
struct Collector
{
    std::vector<uint32_t> pixels;
    bool emit(uint32_t value, uint32_t count)
    {
        pixels.insert(pixels.end(), count, value);
        return true;
    }
};

class StreamDecoder : public ::testing::Test
{
protected:
    StreamDecoder() : rig(4, 4) {}
    test::DecompressionRig rig; // the HAL the readers fetch through
};

TEST_F(StreamDecoder, BlocksAreWholeLinesOfAbout1024Pixels)
{
    struct Geometry
    {
        uint32_t width, height, linesPerBlock, blocks;
    };
    const Geometry cases[] = {{100, 25, 10, 3},   {2000, 5, 1, 5}, {1024, 3, 1, 3}, {1025, 3, 1, 3},
                              {1, 2000, 1024, 2}, {33, 40, 31, 2}, {512, 1, 2, 1}};
    for (const Geometry& g : cases)
    {
        SCOPED_TRACE(::testing::Message() << g.width << " x " << g.height);
        EXPECT_EQ(g.linesPerBlock, streams::linesPerBlock(g.width));
        EXPECT_EQ(g.blocks, streams::numberOfBlocks(g.width, g.height));
        // The encoder cuts the same blocks.
        EXPECT_EQ(g.linesPerBlock, imageconvert::BitmapCompressor::linesPerBlock(g.width));
        EXPECT_EQ(g.blocks, imageconvert::BitmapCompressor::numberOfBlocks(g.width, g.height));
    }
}

TEST_F(StreamDecoder, RleShortCodesLongCodesAndEmptyRuns)
{
    // 0x85: two of index 5; 0x05 0x00: none of index 5; 0x05 0xC8: 200 of index 5; 0x41: one of 1.
    const Bytes data = {0x85, 0x05, 0x00, 0x05, 0xC8, 0x41};
    BlockDataReader reader(data.data(), static_cast<uint32_t>(data.size()));
    Collector out;
    EXPECT_EQ(streams::DECODE_DONE, streams::decodeRle(reader, 203, out));
    ASSERT_EQ(203u, out.pixels.size());
    EXPECT_EQ(std::vector<uint32_t>(202, 5),
              std::vector<uint32_t>(out.pixels.begin(), out.pixels.begin() + 202));
    EXPECT_EQ(1u, out.pixels[202]);
}

TEST_F(StreamDecoder, QoiRunLengthsDependOnTheFormat)
{
    struct RunCase
    {
        const char* what;
        Bytes stream;
        bool rgb565;
        streams::QoiFormat format;
        size_t pixels;
    };
    const RunCase cases[] = {
        {"RGB888: 0xC3 repeats 4 times", {0xC3}, false, streams::QOI_RGB888, 4},
        {"ARGB8888: 0xC3 repeats 4 times", {0xC3}, false, streams::QOI_ARGB8888, 4},
        {"RGB565: 0xC3 repeats 3 times", {0xC3}, true, streams::QOI_RGB888, 3},
        {"RGB565: 0xC0 repeats nothing", {0xC0, 0xC1}, true, streams::QOI_RGB888, 1},
        {"RGB888: 0xFF is a run of 64", {0xFF}, false, streams::QOI_RGB888, 64},
    };
    for (const RunCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        BlockDataReader reader(c.stream.data(), static_cast<uint32_t>(c.stream.size()));
        Collector out;
        uint32_t table[64];
        const streams::DecodeResult r =
            c.rgb565 ? streams::decodeQoi565Block(reader, static_cast<uint32_t>(c.pixels), table, out)
                     : streams::decodeQoiBlock(reader, c.format, false, static_cast<uint32_t>(c.pixels),
                                               table, out);
        EXPECT_EQ(streams::DECODE_DONE, r);
        EXPECT_EQ(std::vector<uint32_t>(c.pixels, 0), out.pixels) << "a run at the start repeats the pixel 0";
        EXPECT_TRUE(reader.atEnd());
    }
}

TEST_F(StreamDecoder, QoiOperationsOfThe32BitFormat)
{
    const Bytes stream = {
        0xFF,
        0x10,
        0x20,
        0x30,
        0x80,                           // RGBA: blue 0x10, green 0x20, red 0x30, alpha 0x80
        0x40 | (3 << 4) | (1 << 2) | 2, // DIFF: red +1, green -1, blue 0
        0x80 | (32 + 5),
        0x8 << 4 | 0x9, // LUMA: green +5, red +5, blue +6
        0xFE,
        0x01,
        0x02,
        0x03, // RGB: alpha stays 0x80
        static_cast<uint8_t>(
            streams::qoiHash(0x80302010u, streams::QOI_ARGB8888)), // INDEX of the first pixel
    };
    BlockDataReader reader(stream.data(), static_cast<uint32_t>(stream.size()));
    Collector out;
    uint32_t table[64];
    EXPECT_EQ(streams::DECODE_DONE,
              streams::decodeQoiBlock(reader, streams::QOI_ARGB8888, false, 5, table, out));
    const std::vector<uint32_t> expected = {0x80302010u, 0x80311F10u, 0x80362416u, 0x80030201u, 0x80302010u};
    EXPECT_EQ((3u * 0x30 + 5u * 0x20 + 7u * 0x10 + 11u * 0x80) % 64,
              streams::qoiHash(0x80302010u, streams::QOI_ARGB8888));
    EXPECT_EQ((3u * 0x30 + 5u * 0x20 + 7u * 0x10) % 64, streams::qoiHash(0x80302010u, streams::QOI_RGB888));
    EXPECT_EQ(expected, out.pixels);
}

TEST_F(StreamDecoder, QoiOperationsOfRgb565)
{
    const Bytes stream = {
        0x82,
        0x1F,
        0x00,
        0x00,
        0xF8,                           // LITERAL of two: 0x001F, 0xF800
        0x40 | (3 << 4) | (0 << 2) | 1, // DIFF: red +1 (wraps to 0), green -2 (wraps to 62), blue -1
        static_cast<uint8_t>(streams::qoiHash565(0x001F)), // INDEX of the first pixel
    };
    BlockDataReader reader(stream.data(), static_cast<uint32_t>(stream.size()));
    Collector out;
    uint32_t table[64];
    EXPECT_EQ(streams::DECODE_DONE, streams::decodeQoi565Block(reader, 4, table, out));
    const std::vector<uint32_t> expected = {0x001F, 0xF800, (0u << 11) | (62u << 5) | 31u, 0x001F};
    EXPECT_EQ((7u * 31) % 64, streams::qoiHash565(0x001F));
    EXPECT_EQ((3u * 31 + 5u * 63) % 64, streams::qoiHash565(0xFFE0));
    EXPECT_EQ(expected, out.pixels);
}

TEST_F(StreamDecoder, EveryBlockStartsFromPixelZeroAndAnEmptyTable)
{
    // A 1025-pixel-wide ARGB8888 bitmap has one line per block. Block 0 sets a colour; block 1
    // begins with INDEX 0 and DIFF 0, which see only the fresh state: pixel 0, alpha included.
    std::vector<uint32_t> pixels(2050, 0xFF123456u);
    pixels[1025] = 0;
    pixels[1026] = 0;
    const Bytes data =
        imageconvert::BitmapCompressor::compressQoi(pixels, 1025, 2, imageconvert::QoiFormat::ARGB8888);
    const uint32_t length = streams::readBigEndian32(data.data() + 4);
    const uint32_t second = streams::readBigEndian32(data.data() + 8);
    const uint8_t* stream = data.data() + 12;
    EXPECT_EQ(0xC0 | 1, stream[second]) << "the encoder sees pixel 0 as the previous one too: a run";
    BlockDataReader reader(stream, length);
    reader.seek(second);
    Collector out;
    uint32_t table[64];
    for (uint32_t& t : table)
    {
        t = 0xDEADBEEF; // whatever a previous block left
    }
    const Bytes handMade = {0x00, 0x6A};
    BlockDataReader hand(handMade.data(), 2);
    EXPECT_EQ(streams::DECODE_DONE,
              streams::decodeQoiBlock(hand, streams::QOI_ARGB8888, false, 2, table, out));
    EXPECT_EQ(std::vector<uint32_t>({0u, 0u}), out.pixels);
}

TEST_F(StreamDecoder, Lzw9CodesAreNineBitsLeastSignificantFirst)
{
    // Literal limit 3, so dictionary codes start at 4. Codes 1, 2 define 4 = "1 2"; code 4
    // defines 5 = "2 1"; code 6 is the entry being defined: the previous string "1 2" plus its
    // own first index; then the literal 3.
    std::vector<uint16_t> codes = {1, 2, 4, 6, 3};
    Bytes data;
    uint32_t bits = 0, count = 0;
    for (uint16_t c : codes)
    {
        bits |= static_cast<uint32_t>(c) << count;
        for (count += 9; count >= 8; count -= 8, bits >>= 8)
        {
            data.push_back(static_cast<uint8_t>(bits));
        }
    }
    data.push_back(static_cast<uint8_t>(bits));
    EXPECT_EQ(0x01, data[0]);
    EXPECT_EQ(0x04, data[1]) << "code 2 starts at bit 9";

    BlockDataReader reader(data.data(), static_cast<uint32_t>(data.size()));
    streams::LZW9CodeReader codeReader(reader);
    streams::LZW9Entry dictionary[streams::MAX_DICT_SIZE];
    uint8_t string[streams::MAX_STRING_LENGTH];
    Collector out;
    EXPECT_EQ(streams::DECODE_DONE, streams::decodeLzw9Block(codeReader, 3, 8, dictionary, string, out));
    const std::vector<uint32_t> expected = {1, 2, 1, 2, 1, 2, 1, 3};
    EXPECT_EQ(expected, out.pixels);
    EXPECT_EQ(3, dictionary[6].length);
    EXPECT_EQ(4, dictionary[6].prefix);
}

} // namespace
} // namespace hmi

namespace hmi
{
namespace
{
TEST(L4Indices, AnOddLineTakesWholeBytesAndIgnoresItsLastLowNibble)
{
    // 5 x 2: each line is 3 bytes, pixel 0 the high nibble of byte 0; the sixth nibble (0xF,
    // beyond the 6-entry palette) carries no pixel.
    alignas(4) const uint8_t data[8] = {0x12, 0x34, 0x5F, 0x01, 0x23, 0x4F};
    alignas(4) const uint8_t palette[16] = {Bitmap::CLUT_FORMAT_L8_RGB565,
                                            Bitmap::COMPRESSION_L8_L4,
                                            6,
                                            0,
                                            0x00,
                                            0x00,
                                            0x01,
                                            0x00,
                                            0x02,
                                            0x00,
                                            0x03,
                                            0x00,
                                            0x04,
                                            0x00,
                                            0x05,
                                            0x00};
    const Bitmap::BitmapData table[] = {{data, palette, 5, 2, 0, 0, 5, Bitmap::L8 >> 3, 2, Bitmap::L8 & 7}};
    BitmapTestAccess::reset();
    Bitmap::registerBitmapDatabase(table, 1);

    test::DecompressionRig rig(5, 2);
    rig.lcd.drawPartialBitmap(Bitmap(0), 0, 0, Rect(1, 0, 4, 2), 255);
    EXPECT_EQ(std::vector<uint16>({2, 3, 4, 5}),
              std::vector<uint16>(rig.hal.buffer0.begin() + 1, rig.hal.buffer0.begin() + 5))
        << "a part starting at an odd x starts with a low nibble";
    EXPECT_EQ(std::vector<uint16>({1, 2, 3, 4}),
              std::vector<uint16>(rig.hal.buffer0.begin() + 6, rig.hal.buffer0.begin() + 10));

    uint32_t memory[32];
    Bitmap::setCache(reinterpret_cast<uint16_t*>(memory), sizeof(memory));
    ASSERT_TRUE(Bitmap::decompress(0));
    const uint8_t expected[10] = {1, 2, 3, 4, 5, 0, 1, 2, 3, 4};
    EXPECT_EQ(0, std::memcmp(expected, Bitmap(0).getData(), 10));
    BitmapTestAccess::reset();
}
} // namespace
} // namespace hmi
