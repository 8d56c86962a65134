// Compressed data is outside input: a stream that is cut short, runs past the bitmap, names a
// code, index or block that does not exist must neither read beyond the data nor write beyond
// the destination. Each case says how many leading pixels are sound (and are drawn); the
// cache refuses every one of them and keeps nothing.

#include <gtest/gtest.h>

#include <bitmap/BitmapTestAccess.hpp>
#include <decompression/CompressedBitmaps.hpp>
#include <hmi/BitmapStreams.hpp>

namespace hmi
{
namespace
{
using test::OwnedBitmap;

typedef std::vector<uint8_t> Bytes;

void putBigEndian32(Bytes& b, uint32_t v)
{
    b.push_back(static_cast<uint8_t>(v >> 24));
    b.push_back(static_cast<uint8_t>(v >> 16));
    b.push_back(static_cast<uint8_t>(v >> 8));
    b.push_back(static_cast<uint8_t>(v));
}

// Four opaque, non-black RGB565 palette entries.
const Bytes ENTRIES = {0x11, 0x11, 0x22, 0x22, 0x33, 0x33, 0x44, 0x44};

// Builds the extra data in the order the decoders expect: format, method, entry count 4 as low and
// high byte, then the block table, then the entries. With one RLE block that is 4 + 4 + 8 = 16
// bytes; for L4 the table is empty.
Bytes palette(Bitmap::Compression method, const Bytes& table)
{
    Bytes p = {Bitmap::CLUT_FORMAT_L8_RGB565, static_cast<uint8_t>(method), 4, 0};
    p.insert(p.end(), table.begin(), table.end());
    p.insert(p.end(), ENTRIES.begin(), ENTRIES.end());
    return p;
}

Bytes rlePalette(std::initializer_list<uint32_t> blockEnds)
{
    // Each value is the offset at which a block ends and the next one starts, so the last is the
    // length of the data. {9, 2} puts the start of the second block at byte 9 of a 2-byte stream.
    Bytes table;
    for (uint32_t e : blockEnds)
    {
        putBigEndian32(table, e);
    }
    return palette(Bitmap::COMPRESSION_L8_RLE, table);
}

/// One block table entry per (literal limit, start), then the total length.
Bytes lzwPalette(std::initializer_list<std::pair<uint8_t, uint32_t>> blocks, uint32_t total)
{
    Bytes table;
    for (const std::pair<uint8_t, uint32_t>& b : blocks)
    {
        // The limit takes the top byte and the start the lower 24 bits: (3, 100) becomes 03 00 00
        // 64. A start above 0xFFFFFF would lose its upper bits.
        table.push_back(b.first);
        table.push_back(static_cast<uint8_t>(b.second >> 16));
        table.push_back(static_cast<uint8_t>(b.second >> 8));
        table.push_back(static_cast<uint8_t>(b.second));
    }
    // The total gives the last block its end, so n blocks need n + 1 table entries.
    putBigEndian32(table, total);
    return palette(Bitmap::COMPRESSION_L8_LZW9, table);
}

/// 9-bit codes, least-significant bit first.
Bytes codes9(const std::vector<uint16_t>& codes)
{
    Bytes out;
    uint32_t bits = 0, count = 0;
    for (uint16_t c : codes)
    {
        // At most 7 bits are left over from the code before, so the new code ends at bit 16 at the
        // latest and fits easily.
        bits |= static_cast<uint32_t>(c) << count;
        // Adds the 9 new bits, then writes whole bytes from the bottom. For the codes {1, 2}: 1
        // writes 0x01 and leaves one 0 bit; 2 is placed above it as 4 and writes 0x04, leaving two
        // bits.
        for (count += 9; count >= 8; count -= 8, bits >>= 8)
        {
            out.push_back(static_cast<uint8_t>(bits));
        }
    }
    // The remaining bits fill a last byte padded with zeros, so {1, 2} ends as 01 04 00. Eight
    // codes are exactly 9 bytes and need no such byte.
    if (count > 0)
    {
        out.push_back(static_cast<uint8_t>(bits));
    }
    return out;
}

/// A QOI-family header with one block and the stream after it.
Bytes qoi(const Bytes& stream, uint32_t announced)
{
    // `announced` is written as given and not compared with the size of the stream, so the caller
    // decides whether the two agree.
    Bytes d = {8, 8, 8, 8};
    putBigEndian32(d, announced);
    d.insert(d.end(), stream.begin(), stream.end());
    return d;
}

/// The codes 0, L + 1, L + 2, ...: each names the string being defined, one index longer than
/// the one before, until a string of `longest` indices.
std::vector<uint16_t> growingStrings(uint8_t limit, uint16_t longest)
{
    // With limit 3 the literals are 0 to 3 and the first free code is 4, so the result is 0, 4, 5,
    // 6 and so on. A longest string of 65 ends at code 67, well within 9 bits.
    std::vector<uint16_t> c = {0};
    for (uint16_t n = 2; n <= longest; n++)
    {
        c.push_back(static_cast<uint16_t>(limit + n - 1));
    }
    return c;
}

struct Case
{
    const char* name;
    Bitmap::BitmapFormat format;
    uint16_t width, height;
    Bytes data;
    Bytes extra;
    uint32_t soundPixels; ///< leading pixels decoded before the fault: drawn, the rest untouched
    Rect part;            ///< empty: the whole bitmap
};

std::vector<Case> cases()
{
    // The strings have 1, 2, ... 65 indices. The first 64 are sound and fill 64 * 65 / 2 = 2080
    // pixels; the last does not fit the buffer. A width of 2200 leaves room for all 2145, so the
    // bitmap's end cannot be what stops the decoder.
    const Bytes lzwString = codes9(growingStrings(3, 65));
    // How some sound counts arise: in RLE, 0xC1 is index 1 three times, and 0x42 is index 2 once,
    // before index 10 misses the 4-entry palette. In L4, 0x12 0x3F reads high half first as 1, 2,
    // 3, 15, and 15 is the fault. In RGB565, 0x82 announces two literals, of which only one is
    // complete. Runs that are too long still fill the 8 pixels of the bitmap.
    return {
        {"RLE: stream ends inside an index and length pair",
         Bitmap::L8,
         4,
         2,
         {0x01},
         rlePalette({1}),
         0,
         Rect()},
        {"RLE: stream shorter than the bitmap", Bitmap::L8, 4, 2, {0xC1}, rlePalette({1}), 3, Rect()},
        {"RLE: run longer than the bitmap", Bitmap::L8, 4, 2, {0x01, 0x20}, rlePalette({2}), 8, Rect()},
        {"RLE: index beyond the palette", Bitmap::L8, 4, 2, {0x42, 0x0A, 0x03}, rlePalette({3}), 1, Rect()},
        {"RLE: a block starts beyond the data",
         Bitmap::L8,
         1100,
         2,
         {0x01, 0xFF},
         rlePalette({9, 2}),
         0,
         Rect(0, 1, 1100, 1)},
        {"LZW9: first code is no literal", Bitmap::L8, 4, 2, codes9({5}), lzwPalette({{3, 0}}, 2), 0, Rect()},
        {"LZW9: code beyond the next free one", Bitmap::L8, 4, 2, codes9({1, 9}), lzwPalette({{3, 0}}, 3), 1,
         Rect()},
        {"LZW9: stream ends early", Bitmap::L8, 4, 2, codes9({1, 2}), lzwPalette({{3, 0}}, 3), 2, Rect()},
        {"LZW9: literal beyond the palette", Bitmap::L8, 4, 2, codes9({150}), lzwPalette({{200, 0}}, 2), 0,
         Rect()},
        {"LZW9: string longer than the 64-index buffer", Bitmap::L8, 2200, 1, lzwString,
         lzwPalette({{3, 0}}, static_cast<uint32_t>(lzwString.size())), 64 * 65 / 2, Rect()},
        {"LZW9: block offset beyond the data", Bitmap::L8, 4, 2, codes9({1, 1, 1, 1, 1, 1, 1, 1}),
         lzwPalette({{3, 100}}, 9), 0, Rect()},
        {"L4: index beyond the palette",
         Bitmap::L8,
         4,
         2,
         {0x12, 0x3F, 0x00, 0x00},
         palette(Bitmap::COMPRESSION_L8_L4, {}),
         3,
         Rect()},
        {"COMPRESSED_RGB565: empty stream", Bitmap::COMPRESSED_RGB565, 4, 2, qoi({}, 0), {}, 0, Rect()},
        {"COMPRESSED_RGB565: literal cut short",
         Bitmap::COMPRESSED_RGB565,
         4,
         2,
         qoi({0x82, 0x11, 0x11, 0x22}, 4),
         {},
         1,
         Rect()},
        {"COMPRESSED_RGB565: run past the bitmap",
         Bitmap::COMPRESSED_RGB565,
         4,
         2,
         qoi({0x82, 0x11, 0x11, 0x22, 0x22, 0xFF}, 6),
         {},
         8,
         Rect()},
        {"COMPRESSED_RGB565: announced length beyond the stream's own bytes",
         Bitmap::COMPRESSED_RGB565,
         4,
         2,
         qoi({0x81, 0x11, 0x11}, 3),
         {},
         1,
         Rect()},
        {"COMPRESSED_ARGB8888: RGBA cut short",
         Bitmap::COMPRESSED_ARGB8888,
         4,
         2,
         qoi({0xFF, 0x10, 0x20}, 3),
         {},
         0,
         Rect()},
        {"COMPRESSED_ARGB8888: LUMA without its second byte",
         Bitmap::COMPRESSED_ARGB8888,
         4,
         2,
         qoi({0xFF, 0x10, 0x20, 0x30, 0xFF, 0x80}, 6),
         {},
         1,
         Rect()},
        {"COMPRESSED_ARGB8888: run past the bitmap",
         Bitmap::COMPRESSED_ARGB8888,
         4,
         2,
         qoi({0xFF, 0x10, 0x20, 0x30, 0xFF, 0xFD}, 6),
         {},
         8,
         Rect()},
        {"COMPRESSED_RGB888: run past the bitmap",
         Bitmap::COMPRESSED_RGB888,
         4,
         2,
         qoi({0xFE, 0x10, 0x20, 0x30, 0xFF}, 5),
         {},
         8,
         Rect()},
    };
}

class MalformedStream : public ::testing::Test
{
protected:
    // Registration and cache are static state of Bitmap, so they are cleared on both sides of a
    // test.
    void SetUp() override { BitmapTestAccess::reset(); }
    void TearDown() override { BitmapTestAccess::reset(); }

    void registerCase(const Case& c)
    {
        // The bytes are copied into the fixture, so the pointers in the record do not depend on
        // the lifetime of the case. Callers must also declare these copies readable, not the
        // vectors of the case.
        bitmap.data = c.data;
        bitmap.extra = c.extra;
        bitmap.width = c.width;
        bitmap.height = c.height;
        bitmap.format = c.format;
        // Has to follow the assignments above, since they may move the vectors' storage and
        // record() takes the addresses.
        table[0] = bitmap.record();
        BitmapTestAccess::reset();
        Bitmap::registerBitmapDatabase(table, 1);
    }

    OwnedBitmap bitmap;
    Bitmap::BitmapData table[1];
};

TEST_F(MalformedStream, DisplayDrawsOnlyTheSoundPixelsAndReadsOnlyTheData)
{
    for (const Case& c : cases())
    {
        if (c.format == Bitmap::COMPRESSED_RGB888)
        {
            continue; // no display-side decoder
        }
        SCOPED_TRACE(c.name);
        registerCase(c);
        // One spare pixel on each side: a 4 x 2 bitmap is drawn at (1, 1) in a 6 x 4 frame, so a
        // write just outside it lands in the border and is noticed.
        test::DecompressionRig rig(static_cast<uint16>(c.width + 2), static_cast<uint16>(c.height + 2));
        // Black replaces the random background so that any non-zero pixel counts as drawn. This
        // relies on the colours in the cases not being black.
        std::fill(rig.hal.buffer0.begin(), rig.hal.buffer0.end(), 0);
        rig.hal.allowReads(bitmap.data);
        if (!bitmap.extra.empty())
        {
            rig.hal.allowReads(bitmap.extra);
        }
        const Rect part = c.part.isEmpty() ? Rect(0, 0, c.width, c.height) : c.part;
        rig.lcd.drawPartialBitmap(Bitmap(0), 1, 1, part, 255);
        EXPECT_EQ(0, rig.hal.badReads);

        const uint32_t stride = c.width + 2u;
        uint32_t drawn = 0, wrongPlace = 0;
        for (uint32_t y = 0; y < c.height + 2u; y++)
        {
            for (uint32_t x = 0; x < stride; x++)
            {
                const bool inBitmap = x >= 1 && y >= 1 && x <= c.width && y <= c.height;
                // Position in the bitmap, row by row: x = 1, y = 2 at width 4 gives 4. In the top
                // and left border the unsigned subtraction wraps, so the value means something
                // only when inBitmap holds.
                const uint32_t i = (y - 1) * c.width + (x - 1);
                const bool touched = rig.hal.buffer0[y * stride + x] != 0;
                if (touched && inBitmap && i < c.soundPixels)
                {
                    drawn++;
                }
                else if (touched)
                {
                    wrongPlace++;
                }
            }
        }
        // Pixels are counted once each and only within the sound range, so equality means that the
        // whole range was drawn, not just part of it.
        EXPECT_EQ(c.soundPixels, drawn);
        EXPECT_EQ(0u, wrongPlace) << "pixels drawn after the fault or outside the bitmap";
    }
}

TEST_F(MalformedStream, CacheRefusesTheBitmapAndKeepsNothing)
{
    test::DecompressionRig rig(4, 4);
    uint16_t dictionary[1024];
    for (const Case& c : cases())
    {
        SCOPED_TRACE(c.name);
        registerCase(c);
        // The cache gets 64 bytes more than the bitmap needs, so a refusal is not for lack of
        // space. Another 64 bytes of 0xA5 behind it show writes past its end.
        const uint32_t size = Bitmap::getSizeOfBitmap(0) + 64;
        std::vector<uint8_t> memory(size + 64, 0xA5);
        Bitmap::setCache(reinterpret_cast<uint16_t*>(memory.data()), size);
        // The rig is shared by all cases, so the ranges of the previous one must be removed; they
        // refer to bytes that registerCase() has replaced.
        rig.hal.readable.clear();
        rig.hal.allowReads(bitmap.data);
        if (!bitmap.extra.empty())
        {
            rig.hal.allowReads(bitmap.extra);
        }
        // The cache is stricter than the display: a run that is too long is refused even though
        // all 8 pixels could be filled.
        EXPECT_FALSE(Bitmap::decompress(0, dictionary));
        EXPECT_EQ(0, rig.hal.badReads);
        EXPECT_FALSE(Bitmap::cacheIsCached(0));
        // The bitmap must still report its compressed format, as it would not if it had been
        // switched to a decoded copy.
        EXPECT_EQ(c.format, Bitmap(0).getFormat());
        for (uint32_t i = size; i < memory.size(); i++)
        {
            ASSERT_EQ(0xA5, memory[i]) << "written beyond the cache at byte " << i;
        }
        // The reservation was given back: the whole bitmap fits again.
        Bitmap::removeCache();
    }
}

} // namespace
} // namespace hmi

namespace hmi
{
namespace
{
// Random bytes in place of every compressed stream, with block tables and lengths that are
// random too but describe the bytes that exist: drawing and decompressing must stay inside
// the data, the palette, the frame buffer and the cache block whatever they say.
TEST_F(MalformedStream, RandomBytesNeverLeadOutOfBounds)
{
    // The first three entries go with the three L8 methods, so for f below 3 the same index
    // selects from both arrays.
    const Bitmap::BitmapFormat formats[] = {Bitmap::L8,
                                            Bitmap::L8,
                                            Bitmap::L8,
                                            Bitmap::COMPRESSED_RGB565,
                                            Bitmap::COMPRESSED_RGB888,
                                            Bitmap::COMPRESSED_ARGB8888};
    const Bitmap::Compression methods[] = {Bitmap::COMPRESSION_L8_L4, Bitmap::COMPRESSION_L8_RLE,
                                           Bitmap::COMPRESSION_L8_LZW9};
    // The fixed seed makes a failing round repeatable. All rounds draw from this one generator, so
    // a round depends on those before it.
    std::mt19937 rng(2024);
    uint16_t dictionary[1024];
    for (int round = 0; round < 400; round++)
    {
        const int f = round % 6;
        // About a quarter of the widths may reach 1500 so that some bitmaps have several blocks;
        // the rest are at most 40.
        const uint16_t w = static_cast<uint16_t>(1 + rng() % (rng() % 4 == 0 ? 1500 : 40));
        const uint16_t h = static_cast<uint16_t>(1 + rng() % 6);
        const uint32_t blocks = streams::numberOfBlocks(w, h);
        SCOPED_TRACE(::testing::Message()
                     << "round " << round << ": format " << f << ", " << w << " x " << h);
        Case c = {"random", formats[f], w, h, {}, {}, 0, Rect()};
        // Between 0 and 199 bytes, so empty streams occur and many streams are too short for their
        // bitmap.
        Bytes stream(rng() % 200);
        for (uint8_t& b : stream)
        {
            b = static_cast<uint8_t>(rng());
        }
        const uint32_t length = static_cast<uint32_t>(stream.size());
        if (f < 3)
        {
            const Bitmap::Compression method = methods[f];
            // L4 data has a fixed size; the others announce theirs in the block table.
            if (method == Bitmap::COMPRESSION_L8_L4)
            {
                // Two indices per byte with rows rounded up: 5 x 2 needs 2 * 3 = 6 bytes. All of
                // them are then drawn anew, the earlier ones included.
                stream.resize(h * ((w + 1u) / 2));
                for (uint8_t& b : stream)
                {
                    b = static_cast<uint8_t>(rng());
                }
            }
            c.data = stream;
            // From 1 to 256 entries, so random indices often miss the palette. 256 is stored as
            // low byte 0 and high byte 1.
            const uint16_t entries = static_cast<uint16_t>(1 + rng() % 256);
            c.extra = {Bitmap::CLUT_FORMAT_L8_RGB565, static_cast<uint8_t>(method),
                       static_cast<uint8_t>(entries), static_cast<uint8_t>(entries >> 8)};
            const uint32_t tableEntries = method == Bitmap::COMPRESSION_L8_RLE    ? blocks
                                          : method == Bitmap::COMPRESSION_L8_LZW9 ? blocks + 1
                                                                                  : 0;
            for (uint32_t i = 0; i < tableEntries; i++)
            {
                const bool last = i + 1 == tableEntries;
                // The last entry is the true length. Of the others, about one in three is any
                // 32-bit value and the rest lie between 0 and the length; the + 1 includes the end
                // and avoids dividing by zero for an empty stream.
                const uint32_t v = last ? length : (rng() % 3 == 0 ? rng() : rng() % (length + 1));
                // An LZW9 entry other than the total gets a random literal limit in its top byte
                // and keeps the lower 24 bits as the start.
                putBigEndian32(c.extra, method == Bitmap::COMPRESSION_L8_LZW9 && !last
                                            ? (v & 0xFFFFFF) | (rng() << 24)
                                            : v);
            }
            // Entries of 0x7777 are not black, so a palette pixel drawn into the border would
            // show.
            c.extra.resize(c.extra.size() + 2 * entries, 0x77);
        }
        else
        {
            c.data = {8, 8, 8, 8};
            if (rng() % 2)
            {
                // Chosen without regard to the bitmap's format, so the header may or may not agree
                // with it.
                c.data[0] = 5, c.data[1] = 6, c.data[2] = 5;
            }
            putBigEndian32(c.data, length);
            // The first block needs no entry, so a bitmap with a single block has its stream
            // directly after the length.
            for (uint32_t i = 1; i < blocks; i++)
            {
                putBigEndian32(c.data, rng() % 3 == 0 ? rng() : rng() % (length + 1));
            }
            c.data.insert(c.data.end(), stream.begin(), stream.end());
        }
        registerCase(c);

        if (c.format != Bitmap::COMPRESSED_RGB888)
        {
            test::DecompressionRig rig(static_cast<uint16>(w + 2), static_cast<uint16>(h + 2));
            std::fill(rig.hal.buffer0.begin(), rig.hal.buffer0.end(), 0);
            rig.hal.allowReads(bitmap.data);
            if (!bitmap.extra.empty())
            {
                rig.hal.allowReads(bitmap.extra);
            }
            // Starting at a random row lets drawing begin in the middle of the data. The part
            // reaches down to the last row and so has at least one row.
            const int16 y0 = static_cast<int16>(rng() % h);
            // Alpha 200 makes the decoders blend, where the other tests in this file draw with
            // 255.
            rig.lcd.drawPartialBitmap(Bitmap(0), 1, 1, Rect(0, y0, w, static_cast<int16>(h - y0)), 200);
            ASSERT_EQ(0, rig.hal.badReads);
            for (uint32_t x = 0; x < w + 2u; x++)
            {
                ASSERT_EQ(0, rig.hal.buffer0[x]) << "above the bitmap";
                ASSERT_EQ(0, rig.hal.buffer0[(h + 1u) * (w + 2u) + x]) << "below the bitmap";
            }
            for (uint32_t y = 0; y < h + 2u; y++)
            {
                ASSERT_EQ(0, rig.hal.buffer0[y * (w + 2u)]) << "left of the bitmap";
                ASSERT_EQ(0, rig.hal.buffer0[y * (w + 2u) + w + 1]) << "right of the bitmap";
            }
        }

        // Every format goes through the cache, COMPRESSED_RGB888 included. The screen can be tiny
        // because nothing is drawn on it.
        test::DecompressionRig rig(4, 4);
        rig.hal.allowReads(bitmap.data);
        if (!bitmap.extra.empty())
        {
            rig.hal.allowReads(bitmap.extra);
        }
        const uint32_t size = Bitmap::getSizeOfBitmap(0) + 64;
        std::vector<uint8_t> memory(size + 64, 0xA5);
        Bitmap::setCache(reinterpret_cast<uint16_t*>(memory.data()), size);
        const bool decoded = Bitmap::decompress(0, dictionary);
        // Random bytes may happen to decode, so neither outcome is demanded; the result must just
        // agree with what the cache holds.
        EXPECT_EQ(decoded, Bitmap::cacheIsCached(0));
        ASSERT_EQ(0, rig.hal.badReads);
        for (uint32_t i = size; i < memory.size(); i++)
        {
            ASSERT_EQ(0xA5, memory[i]) << "written beyond the cache at byte " << i;
        }
        // The cache lies in `memory`, which is freed at the end of the round, so it has to be
        // given up first.
        Bitmap::removeCache();
    }
}
} // namespace
} // namespace hmi
