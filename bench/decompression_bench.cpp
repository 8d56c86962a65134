// Speed of drawing compressed full-screen (240 x 320) bitmaps straight from their compressed
// data, against the plain RGB565 copy; part of the screen from the middle of the bitmap (so
// decoding starts at a block inside it); blended; and decoding a whole bitmap into the cache.
// The content is screen-like: flat panels, soft gradients and a band of fine detail.

#include <benchmark/benchmark.h>

#include <algorithm>

#include "BenchDisplay.hpp"

#include <hmi/Bitmap.hpp>
#include <imageconvert/BitmapCompressor.hpp>
#include <vector>

namespace
{
using namespace hmi;
using imageconvert::BitmapCompressor;
using imageconvert::L8Compression;

const uint16 WIDTH = 240;
const uint16 HEIGHT = 320;

// The values are bitmap ids and also indices into Bitmaps::table, which is registered with COUNT
// entries. A new enumerator goes before COUNT and needs its own table entry in the Bitmaps
// constructor.
enum Ids : BitmapId
{
    PLAIN_RGB565,
    QOI_RGB565,
    QOI_ARGB8888,
    L8_L4,
    L8_RLE,
    L8_LZW9,
    COUNT
};

/// Palette index of pixel (x, y): panels, stripes and a noisy band, 16 colours.
uint8_t indexAt(uint32_t x, uint32_t y)
{
    // Tested first, so the noisy band (rows 201 to 239) also runs through the left frame. Colours
    // 0 and 10 to 15 occur only here.
    if (y > 200 && y < 240)
    {
        return static_cast<uint8_t>((x * 7 + y * 13 + (x * y) % 5) % 16); // fine detail
    }
    if (x < 20 || y < 30)
    {
        return 1; // frame
    }
    // Gives 2 to 9: four row bands of 40 lines, shifted by 4 in every other 60-pixel column. Pixel
    // (70, 100) gives 2 + 2 + 4 = 8.
    return static_cast<uint8_t>(2 + (y / 40) % 4 + ((x / 60) % 2) * 4);
}

uint32_t colourOf(uint8_t index)
{
    // Index 1 gives 0xFF2F3A45. For index 15 the sum carries out of red into bit 24, which the OR
    // sets anyway, so each of the 16 colours is opaque.
    return 0xFF000000u | (index * 0x0F0A05u + 0x203040u);
}

struct Bitmaps
{
    std::vector<uint8_t> plain, qoi565, qoi8888;
    std::vector<uint8_t> l4, l4Palette, rle, rlePalette, lzw, lzwPalette;
    Bitmap::BitmapData table[COUNT];

    // The entry keeps raw pointers into the vectors, so neither may be resized or destroyed while
    // the entry is in use. The format number is split over two fields: its low three bits follow
    // the height and the rest follow the width, so a format of 11 would be stored as 1 and 3.
    static Bitmap::BitmapData entry(const std::vector<uint8_t>& data, const std::vector<uint8_t>* extra,
                                    Bitmap::BitmapFormat f)
    {
        Bitmap::BitmapData d = {data.data(), extra ? extra->data() : nullptr,
                                WIDTH,       HEIGHT,
                                0,           0,
                                WIDTH,       static_cast<uint16_t>(f >> 3),
                                HEIGHT,      static_cast<uint16_t>(f & 7)};
        return d;
    }

    // Builds the extra data of an L8 bitmap: a 4-byte header (format, method, colour count and a
    // zero), the block table, then 16 RGB565 colours, low byte first. The colours therefore start
    // at 4 plus the size of the block table.
    static std::vector<uint8_t> palette(L8Compression method, const std::vector<uint8_t>& blockTable)
    {
        std::vector<uint8_t> p(blockTable.size() + 4);
        p[0] = Bitmap::CLUT_FORMAT_L8_RGB565;
        p[1] = static_cast<uint8_t>(method);
        p[2] = 16;
        std::copy(blockTable.begin(), blockTable.end(), p.begin() + 4);
        for (uint8_t i = 0; i < 16; i++)
        {
            const uint32_t c = colourOf(i);
            // Keeps the top 5, 6 and 5 bits of red, green and blue: 0xFF2F3A45 becomes 0x2800 |
            // 0x01C0 | 0x0008 = 0x29C8, stored as C8 29.
            const uint16_t v =
                static_cast<uint16_t>(((c >> 8) & 0xF800) | ((c >> 5) & 0x07E0) | ((c >> 3) & 0x1F));
            p.push_back(static_cast<uint8_t>(v));
            p.push_back(static_cast<uint8_t>(v >> 8));
        }
        return p;
    }

    Bitmaps()
    {
        std::vector<uint8_t> indices;
        std::vector<uint32_t> argb, rgb565;
        for (uint32_t y = 0; y < HEIGHT; y++)
        {
            for (uint32_t x = 0; x < WIDTH; x++)
            {
                const uint8_t i = indexAt(x, y);
                indices.push_back(i);
                const uint32_t c = colourOf(i);
                argb.push_back(c);
                // The same packing as in palette(), so the L8 bitmaps decode to the same colours
                // as the plain one and the benchmarks draw the same picture.
                const uint16_t v =
                    static_cast<uint16_t>(((c >> 8) & 0xF800) | ((c >> 5) & 0x07E0) | ((c >> 3) & 0x1F));
                rgb565.push_back(v);
                plain.push_back(static_cast<uint8_t>(v));
                plain.push_back(static_cast<uint8_t>(v >> 8));
            }
        }
        qoi565 = BitmapCompressor::compressQoi(rgb565, WIDTH, HEIGHT, imageconvert::QoiFormat::RGB565);
        qoi8888 = BitmapCompressor::compressQoi(argb, WIDTH, HEIGHT, imageconvert::QoiFormat::ARGB8888);
        imageconvert::CompressedIndices c;
        std::string error;
        // One result object serves all three methods, so its data and block table are copied out
        // before the next call.
        BitmapCompressor::compressIndices(indices, WIDTH, HEIGHT, L8Compression::L4, c, error);
        l4 = c.data;
        l4Palette = palette(L8Compression::L4, c.blockTable);
        BitmapCompressor::compressIndices(indices, WIDTH, HEIGHT, L8Compression::RLE, c, error);
        rle = c.data;
        rlePalette = palette(L8Compression::RLE, c.blockTable);
        BitmapCompressor::compressIndices(indices, WIDTH, HEIGHT, L8Compression::LZW9, c, error);
        lzw = c.data;
        lzwPalette = palette(L8Compression::LZW9, c.blockTable);
        // Pads each image with zeros to a multiple of 4 bytes: 5 becomes 8, and 8 stays. This must
        // come before the entry() calls, because a resize can move the storage they point to.
        for (std::vector<uint8_t>* v : {&plain, &qoi565, &qoi8888, &l4, &rle, &lzw})
        {
            v->resize((v->size() + 3) & ~size_t(3));
        }
        table[PLAIN_RGB565] = entry(plain, nullptr, Bitmap::RGB565);
        table[QOI_RGB565] = entry(qoi565, nullptr, Bitmap::COMPRESSED_RGB565);
        table[QOI_ARGB8888] = entry(qoi8888, nullptr, Bitmap::COMPRESSED_ARGB8888);
        table[L8_L4] = entry(l4, &l4Palette, Bitmap::L8);
        table[L8_RLE] = entry(rle, &rlePalette, Bitmap::L8);
        table[L8_LZW9] = entry(lzw, &lzwPalette, Bitmap::L8);
    }
};

// Both the images and the registration happen once, on first use. The object is static because the
// registered table and the pointers in it must outlive each benchmark. Benchmarks call this before
// they construct a Bitmap or draw, so that the ids and the decompressors are in place.
Bitmaps& bitmaps()
{
    static Bitmaps b;
    static bool registered = false;
    if (!registered)
    {
        bench::benchDisplay().lcd.enableDecompressorL8_All();
        bench::benchDisplay().lcd.enableDecompressorRGB();
        Bitmap::registerBitmapDatabase(b.table, COUNT);
        registered = true;
    }
    return b;
}

void BM_DrawFullScreen(benchmark::State& state)
{
    bitmaps();
    const Bitmap bitmap(static_cast<BitmapId>(state.range(0)));
    const uint8_t alpha = static_cast<uint8_t>(state.range(1));
    // range(2): first line drawn; the part runs to the bottom.
    const Rect part(0, static_cast<int16>(state.range(2)), WIDTH,
                    static_cast<int16>(HEIGHT - state.range(2)));
    LCD16bpp& lcd = bench::benchDisplay().lcd;
    for (auto _ : state)
    {
        lcd.drawPartialBitmap(bitmap, 0, 0, part, alpha);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * part.area());
}
BENCHMARK(BM_DrawFullScreen)
    ->ArgNames({"id", "alpha", "from"})
    ->Args({PLAIN_RGB565, 255, 0})
    ->Args({QOI_RGB565, 255, 0})
    ->Args({QOI_RGB565, 128, 0})
    ->Args({QOI_RGB565, 255, 250})
    ->Args({QOI_ARGB8888, 255, 0})
    ->Args({L8_L4, 255, 0})
    ->Args({L8_RLE, 255, 0})
    ->Args({L8_RLE, 255, 250})
    ->Args({L8_LZW9, 255, 0})
    ->Args({L8_LZW9, 255, 250});

void BM_DecompressIntoCache(benchmark::State& state)
{
    bitmaps();
    const BitmapId id = static_cast<BitmapId>(state.range(0));
    // An ARGB8888 copy of the bitmap takes 307200 bytes; the 4096 extra words leave 16384 bytes
    // beyond that. Static, since the cache still refers to this memory after the benchmark
    // returns.
    static std::vector<uint32_t> memory(WIDTH * HEIGHT + 4096);
    static uint16_t dictionary[1024];
    Bitmap::setCache(reinterpret_cast<uint16_t*>(memory.data()), static_cast<uint32_t>(memory.size() * 4));
    for (auto _ : state)
    {
        // Empties the cache on each pass, so that the bitmap is decoded again instead of being
        // found there.
        Bitmap::clearCache();
        benchmark::DoNotOptimize(Bitmap::decompress(id, dictionary));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * WIDTH * HEIGHT);
}
BENCHMARK(BM_DecompressIntoCache)
    ->ArgName("id")
    ->Arg(QOI_RGB565)
    ->Arg(QOI_ARGB8888)
    ->Arg(L8_RLE)
    ->Arg(L8_LZW9);
} // namespace
