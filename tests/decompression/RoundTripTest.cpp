// Every compressed format through the converter's encoder and back: into the cache with
// Bitmap::decompress, and straight onto the display through the decompressing blitters,
// which must draw any part exactly as the uncompressed bitmap draws it.

#include <gtest/gtest.h>

#include <bitmap/BitmapTestAccess.hpp>
#include <decompression/CompressedBitmaps.hpp>

#include <algorithm>

namespace hmi
{
namespace
{
using imageconvert::L8Compression;
using test::DecompressionRig;
using test::OwnedBitmap;

struct Size
{
    uint16_t width, height;
};

// Single pixels, lines shorter and longer than a block, several blocks with a short last one,
// one line per block at 1024 and above, and a narrow tall bitmap.
const Size SIZES[] = {{1, 1}, {5, 3}, {100, 25}, {33, 40}, {1024, 2}, {1025, 3}, {2000, 2}, {7, 300}};

/// One compressed format with the reference it must decode to.
struct Variant
{
    const char* name;
    Bitmap::BitmapFormat plain; ///< RGB565, RGB888, ARGB8888 or L8
    L8Compression method;       ///< L8 only
    Bitmap::ClutFormat clut;    ///< L8 only
    uint32_t colours;           ///< L8 palette entries
    bool reduced;               ///< ARGB8888 in RGB565 precision
    bool drawable;              ///< the display can draw it compressed
};

const Variant VARIANTS[] = {
    {"L4, RGB565 palette", Bitmap::L8, L8Compression::L4, Bitmap::CLUT_FORMAT_L8_RGB565, 16, false, true},
    {"L4, ARGB8888 palette", Bitmap::L8, L8Compression::L4, Bitmap::CLUT_FORMAT_L8_ARGB8888, 11, false, true},
    {"RLE, RGB888 palette", Bitmap::L8, L8Compression::RLE, Bitmap::CLUT_FORMAT_L8_RGB888, 64, false, true},
    {"RLE, ARGB8888 palette", Bitmap::L8, L8Compression::RLE, Bitmap::CLUT_FORMAT_L8_ARGB8888, 40, false,
     true},
    {"LZW9, RGB565 palette", Bitmap::L8, L8Compression::LZW9, Bitmap::CLUT_FORMAT_L8_RGB565, 256, false,
     true},
    {"LZW9, ARGB8888 palette", Bitmap::L8, L8Compression::LZW9, Bitmap::CLUT_FORMAT_L8_ARGB8888, 7, false,
     true},
    {"LZW9, RGB888 palette", Bitmap::L8, L8Compression::LZW9, Bitmap::CLUT_FORMAT_L8_RGB888, 200, false,
     true},
    {"COMPRESSED_RGB565", Bitmap::RGB565, L8Compression::NONE, Bitmap::CLUT_FORMAT_L8_RGB565, 0, false, true},
    {"COMPRESSED_RGB888", Bitmap::RGB888, L8Compression::NONE, Bitmap::CLUT_FORMAT_L8_RGB565, 0, false,
     false},
    {"COMPRESSED_ARGB8888", Bitmap::ARGB8888, L8Compression::NONE, Bitmap::CLUT_FORMAT_L8_RGB565, 0, false,
     true},
    {"COMPRESSED_ARGB8888 in RGB565 precision", Bitmap::ARGB8888, L8Compression::NONE,
     Bitmap::CLUT_FORMAT_L8_RGB565, 0, true, true},
};

/// A compressed bitmap and its uncompressed twin, from the same random content.
struct Pair
{
    OwnedBitmap compressed, plain;
};

Pair makePair(const Variant& v, const Size& s, uint32_t seed)
{
    std::mt19937 rng(seed);
    const uint32_t n = static_cast<uint32_t>(s.width) * s.height;
    Pair p;
    if (v.plain == Bitmap::L8)
    {
        const std::vector<uint8_t> indices = test::randomIndices(n, v.colours, rng);
        const std::vector<uint8_t> entries = test::randomPaletteEntries(v.clut, v.colours, rng);
        p.compressed = test::makeL8(indices, s.width, s.height, v.clut, v.method, entries);
        p.plain = test::makeL8Plain(indices, s.width, s.height, v.clut, entries);
        return p;
    }
    std::vector<uint32_t> pixels = test::randomPixels(n, v.plain == Bitmap::ARGB8888, rng);
    for (uint32_t& px : pixels)
    {
        if (v.plain == Bitmap::RGB565)
        {
            px &= 0xFFFF;
        }
        else if (v.plain == Bitmap::RGB888)
        {
            px &= 0xFFFFFF;
        }
    }
    p.compressed = test::makeTrueColour(pixels, s.width, s.height, v.plain, true, v.reduced);
    p.plain = test::makeTrueColour(pixels, s.width, s.height, v.plain, false, v.reduced);
    return p;
}

class RoundTrip : public ::testing::Test
{
protected:
    void SetUp() override { BitmapTestAccess::reset(); }
    void TearDown() override { BitmapTestAccess::reset(); }

    void registerPair(const Pair& p)
    {
        table[0] = p.compressed.record();
        table[1] = p.plain.record();
        BitmapTestAccess::reset();
        Bitmap::registerBitmapDatabase(table, 2);
    }

    Bitmap::BitmapData table[2];
};

TEST_F(RoundTrip, DecompressingIntoTheCacheReproducesThePlainBitmap)
{
    DecompressionRig rig(8, 8);
    std::vector<uint32_t> memory(1 << 18);
    uint16_t dictionary[1024];
    for (const Variant& v : VARIANTS)
    {
        for (const Size& s : SIZES)
        {
            SCOPED_TRACE(::testing::Message() << v.name << ", " << s.width << " x " << s.height);
            const Pair p = makePair(v, s, s.width * 7919u + s.height);
            registerPair(p);
            Bitmap::setCache(reinterpret_cast<uint16_t*>(memory.data()),
                             static_cast<uint32_t>(memory.size() * 4));
            rig.hal.readable.clear();
            rig.hal.allowReads(p.compressed.data);
            rig.hal.allowReads(p.compressed.extra);
            rig.hal.largestRead = 0;

            ASSERT_TRUE(Bitmap::decompress(0, dictionary));
            EXPECT_EQ(0, rig.hal.badReads);
            EXPECT_LE(rig.hal.largestRead, 64u) << "compressed data is read in windows of at most 64 bytes";
            const Bitmap cached(0);
            ASSERT_TRUE(Bitmap::cacheIsCached(0));
            EXPECT_EQ(p.plain.format, cached.getFormat());
            const uint32_t bytesPerPixel = v.plain == Bitmap::L8       ? 1
                                           : v.plain == Bitmap::RGB565 ? 2
                                           : v.plain == Bitmap::RGB888 ? 3
                                                                       : 4;
            const uint32_t dataBytes = static_cast<uint32_t>(s.width) * s.height * bytesPerPixel;
            EXPECT_EQ(0, std::memcmp(p.plain.data.data(), cached.getData(),
                                     std::min<size_t>(dataBytes, p.plain.data.size())));
            if (v.plain == Bitmap::L8)
            {
                ASSERT_NE(nullptr, cached.getExtraData());
                EXPECT_EQ(cached.getData() + ((dataBytes + 3) & ~3u), cached.getExtraData());
                EXPECT_EQ(0, std::memcmp(p.plain.extra.data(), cached.getExtraData(), p.plain.extra.size()))
                    << "the cached palette is the plain one: compression 0, no block table";
            }
            // A second attempt finds it cached.
            EXPECT_FALSE(Bitmap::decompress(0, dictionary));
        }
    }
}

TEST_F(RoundTrip, DrawingAnyPartMatchesTheUncompressedBitmap)
{
    for (const Variant& v : VARIANTS)
    {
        if (!v.drawable)
        {
            continue;
        }
        for (const Size& s : SIZES)
        {
            SCOPED_TRACE(::testing::Message() << v.name << ", " << s.width << " x " << s.height);
            const Pair p = makePair(v, s, s.width * 31u + s.height * 17u + 5);
            registerPair(p);
            DecompressionRig rig(static_cast<uint16>(s.width + 5), static_cast<uint16>(s.height + 4));
            std::mt19937 rng(s.width + s.height);
            std::vector<Rect> parts = {Rect(0, 0, s.width, s.height),
                                       Rect(-3, -2, s.width + 9, s.height + 9)};
            for (int i = 0; i < 6; i++)
            {
                const int16 x = static_cast<int16>(rng() % s.width), y = static_cast<int16>(rng() % s.height);
                parts.push_back(Rect(x, y, static_cast<int16>(1 + rng() % (s.width - x)),
                                     static_cast<int16>(1 + rng() % (s.height - y))));
            }
            for (const Rect& part : parts)
            {
                for (uint8_t alpha : {uint8_t(255), uint8_t(77)})
                {
                    SCOPED_TRACE(::testing::Message()
                                 << "part (" << part.x << ", " << part.y << ", " << part.width << ", "
                                 << part.height << "), alpha " << int(alpha));
                    rig.hal.readable.clear();
                    const std::vector<uint16> expected = rig.draw(1, 3, 2, part, alpha);
                    rig.hal.allowReads(p.compressed.data);
                    rig.hal.allowReads(p.compressed.extra);
                    rig.hal.largestRead = 0;
                    const std::vector<uint16> actual = rig.draw(0, 3, 2, part, alpha);
                    EXPECT_EQ(0, rig.hal.badReads);
                    EXPECT_LE(rig.hal.largestRead, 64u);
                    const long at = test::firstDifference(expected, actual);
                    ASSERT_EQ(-1, at)
                        << "first difference at frame-buffer pixel (" << at % rig.hal.buffer0.size()
                        << "): expected 0x" << std::hex << expected[at] << ", got 0x" << actual[at];
                }
            }
        }
    }
}

TEST_F(RoundTrip, DrawingOnATurnedDisplayMatchesTheUncompressedBitmap)
{
    // Turned by 90 degrees the frame buffer keeps its geometry and a 40 x 60 bitmap is stored
    // turned, as 40 lines of 60 pixels: its blocks are those of the stored lines, on the
    // display side and in the cache alike (with lines of 40 the cache reset the decoder after
    // 25 lines of 40 pixels instead of 17 lines of 60, and decoded garbage from there on).
    const Size stored = {60, 40};
    std::vector<uint32_t> memory(1 << 14);
    uint16_t dictionary[1024];
    for (const Variant& v : VARIANTS)
    {
        SCOPED_TRACE(v.name);
        Pair p = makePair(v, stored, 99);
        for (OwnedBitmap* b : {&p.compressed, &p.plain})
        {
            b->width = 40;
            b->height = 60;
        }
        registerPair(p);
        DecompressionRig rig(64, 48);
        HAL::DISPLAY_ROTATION = rotate90;
        HAL::DISPLAY_WIDTH = 48;
        HAL::DISPLAY_HEIGHT = 64;
        const Rect part(5, 3, 30, 31);
        const std::vector<uint16> expected = rig.draw(1, 4, 2, part, 255);
        if (v.drawable)
        {
            EXPECT_EQ(-1, test::firstDifference(expected, rig.draw(0, 4, 2, part, 255)))
                << "drawn compressed";
        }
        Bitmap::setCache(reinterpret_cast<uint16_t*>(memory.data()),
                         static_cast<uint32_t>(memory.size() * 4));
        const bool cached = Bitmap::decompress(0, dictionary);
        const std::vector<uint16> fromCache = rig.draw(0, 4, 2, part, 255);
        HAL::DISPLAY_ROTATION = rotate0;
        HAL::DISPLAY_WIDTH = 64;
        HAL::DISPLAY_HEIGHT = 48;
        ASSERT_TRUE(cached);
        EXPECT_EQ(-1, test::firstDifference(expected, fromCache)) << "decompressed into the cache";
    }
}

TEST_F(RoundTrip, ReducedPrecisionIsDecodedOnlyWhenTheDataSaysSo)
{
    // The same stream, once marked (5, 6, 5) and once (8, 8, 8): a DIFF of +1 red steps by 8
    // in reduced precision and by 1 otherwise, on the cache side and on the display alike.
    DecompressionRig rig(4, 1);
    for (bool reduced : {true, false})
    {
        SCOPED_TRACE(reduced);
        // RGBA (0x10, 0x20, 0x40, 0xFF as blue, green, red, alpha), then DIFF red +1.
        OwnedBitmap b;
        b.width = 2;
        b.height = 1;
        b.format = Bitmap::COMPRESSED_ARGB8888;
        const uint8_t p = reduced ? 5 : 8, q = reduced ? 6 : 8;
        b.data = {p, q, p, 8, 0, 0, 0, 6, 0xFF, 0x10, 0x20, 0x40, 0xFF, 0x40 | (3 << 4) | (2 << 2) | 2};
        test::padTo4(b.data);
        table[0] = b.record();
        BitmapTestAccess::reset();
        Bitmap::registerBitmapDatabase(table, 1);
        std::vector<uint32_t> memory(64);
        Bitmap::setCache(reinterpret_cast<uint16_t*>(memory.data()), 256);
        ASSERT_TRUE(Bitmap::decompress(0));
        uint32_t second;
        std::memcpy(&second, Bitmap(0).getData() + 4, 4);
        EXPECT_EQ(reduced ? 0xFF482010u : 0xFF412010u, second);

        BitmapTestAccess::reset();
        Bitmap::registerBitmapDatabase(table, 1);
        rig.draw(0, 0, 0, Rect(0, 0, 2, 1), 255);
        EXPECT_EQ(LCD16bpp::getNativeColor(colortype(second)), rig.hal.buffer0[1]);
    }
}

} // namespace
} // namespace hmi
