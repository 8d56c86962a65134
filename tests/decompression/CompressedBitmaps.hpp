#ifndef TESTS_DECOMPRESSION_COMPRESSEDBITMAPS_HPP
#define TESTS_DECOMPRESSION_COMPRESSEDBITMAPS_HPP

// Test bitmaps in every compressed format, encoded with the image converter's encoders, and a
// HAL that checks every read of bitmap data against the buffers the test says may be read.

#include <hmi/Bitmap.hpp>
#include <imageconvert/BitmapCompressor.hpp>
#include <platform/driver/lcd/LCD16bpp.hpp>
#include <support/TestHAL.hpp>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace hmi
{
namespace test
{
/// One table entry with the bytes it points to.
struct OwnedBitmap
{
    std::vector<uint8_t> data;
    std::vector<uint8_t> extra;
    uint16_t width = 0, height = 0;
    Bitmap::BitmapFormat format = Bitmap::RGB565;
    Rect solid;

    Bitmap::BitmapData record() const
    {
        Bitmap::BitmapData d = {data.data(),
                                extra.empty() ? nullptr : extra.data(),
                                width,
                                height,
                                static_cast<uint16_t>(solid.x),
                                static_cast<uint16_t>(solid.y),
                                static_cast<uint16_t>(solid.width),
                                static_cast<uint16_t>(format >> 3),
                                static_cast<uint16_t>(solid.height),
                                static_cast<uint16_t>(format & 7)};
        return d;
    }
};

inline void padTo4(std::vector<uint8_t>& v)
{
    while (v.size() % 4)
    {
        v.push_back(0);
    }
}

inline uint32_t paletteEntryBytes(Bitmap::ClutFormat f)
{
    return f == Bitmap::CLUT_FORMAT_L8_ARGB8888 ? 4 : f == Bitmap::CLUT_FORMAT_L8_RGB888 ? 3 : 2;
}

/// Palette entries of `count` random colours; ARGB8888 ones include alpha 0, 255 and between.
inline std::vector<uint8_t> randomPaletteEntries(Bitmap::ClutFormat f, uint32_t count, std::mt19937& rng)
{
    std::vector<uint8_t> entries;
    for (uint32_t i = 0; i < count; i++)
    {
        for (uint32_t b = 0; b < paletteEntryBytes(f); b++)
        {
            entries.push_back(static_cast<uint8_t>(rng()));
        }
        if (f == Bitmap::CLUT_FORMAT_L8_ARGB8888 && i % 3 != 2)
        {
            entries.back() = i % 3 == 0 ? 255 : 0;
        }
    }
    return entries;
}

/// An L8 bitmap: indices compressed with `method`, palette header, block table, entries.
inline OwnedBitmap makeL8(const std::vector<uint8_t>& indices, uint16_t w, uint16_t h, Bitmap::ClutFormat f,
                          imageconvert::L8Compression method, const std::vector<uint8_t>& entries)
{
    imageconvert::CompressedIndices compressed;
    std::string error;
    if (!imageconvert::BitmapCompressor::compressIndices(indices, w, h, method, compressed, error))
    {
        ADD_FAILURE() << error;
    }
    OwnedBitmap b;
    b.width = w;
    b.height = h;
    b.format = Bitmap::L8;
    b.data = compressed.data;
    padTo4(b.data);
    const uint16_t count = static_cast<uint16_t>(entries.size() / paletteEntryBytes(f));
    b.extra = {static_cast<uint8_t>(f), static_cast<uint8_t>(method), static_cast<uint8_t>(count & 0xFF),
               static_cast<uint8_t>(count >> 8)};
    b.extra.insert(b.extra.end(), compressed.blockTable.begin(), compressed.blockTable.end());
    b.extra.insert(b.extra.end(), entries.begin(), entries.end());
    padTo4(b.extra);
    b.solid = f == Bitmap::CLUT_FORMAT_L8_ARGB8888 ? Rect() : Rect(0, 0, w, h);
    return b;
}

/// True-colour pixels as the plain format stores them (the reference), or compressed.
inline OwnedBitmap makeTrueColour(const std::vector<uint32_t>& pixels, uint16_t w, uint16_t h,
                                  Bitmap::BitmapFormat plainFormat, bool compressed, bool reduced = false)
{
    OwnedBitmap b;
    b.width = w;
    b.height = h;
    const bool argb = plainFormat == Bitmap::ARGB8888;
    b.solid = argb ? Rect() : Rect(0, 0, w, h);
    if (compressed)
    {
        const imageconvert::QoiFormat q = plainFormat == Bitmap::RGB565   ? imageconvert::QoiFormat::RGB565
                                          : plainFormat == Bitmap::RGB888 ? imageconvert::QoiFormat::RGB888
                                                                          : imageconvert::QoiFormat::ARGB8888;
        b.format = plainFormat == Bitmap::RGB565   ? Bitmap::COMPRESSED_RGB565
                   : plainFormat == Bitmap::RGB888 ? Bitmap::COMPRESSED_RGB888
                                                   : Bitmap::COMPRESSED_ARGB8888;
        b.data = imageconvert::BitmapCompressor::compressQoi(pixels, w, h, q, reduced);
        return b;
    }
    b.format = plainFormat;
    const int bytes = plainFormat == Bitmap::RGB565 ? 2 : plainFormat == Bitmap::RGB888 ? 3 : 4;
    for (uint32_t p : pixels)
    {
        const uint32_t v = reduced ? imageconvert::BitmapCompressor::reducePrecision(p) : p;
        for (int i = 0; i < bytes; i++)
        {
            b.data.push_back(static_cast<uint8_t>(v >> (8 * i)));
        }
    }
    padTo4(b.data);
    return b;
}

/// The same L8 bitmap with uncompressed indices (the reference for drawing).
inline OwnedBitmap makeL8Plain(const std::vector<uint8_t>& indices, uint16_t w, uint16_t h,
                               Bitmap::ClutFormat f, const std::vector<uint8_t>& entries)
{
    return makeL8(indices, w, h, f, imageconvert::L8Compression::NONE, entries);
}

/// Indices with runs, noise and repeated patterns, all below `count`.
inline std::vector<uint8_t> randomIndices(uint32_t n, uint32_t count, std::mt19937& rng)
{
    std::vector<uint8_t> v;
    while (v.size() < n)
    {
        const uint32_t kind = rng() % 4;
        const uint32_t length = 1 + rng() % (kind == 0 ? 400 : 40);
        const uint8_t index = static_cast<uint8_t>(rng() % count);
        for (uint32_t i = 0; i < length && v.size() < n; i++)
        {
            switch (kind)
            {
            case 0:
                v.push_back(index); // long runs
                break;
            case 1:
                v.push_back(static_cast<uint8_t>(rng() % count)); // noise
                break;
            default:
                v.push_back(static_cast<uint8_t>((index + i % 3) % count)); // patterns
                break;
            }
        }
    }
    return v;
}

/// 0xAARRGGBB pixels with runs, small steps, returns to earlier colours and jumps; alpha
/// varies (0, 255 and between) when `alpha` is set, else it is 255.
inline std::vector<uint32_t> randomPixels(uint32_t n, bool alpha, std::mt19937& rng)
{
    std::vector<uint32_t> v;
    uint32_t p = rng();
    while (v.size() < n)
    {
        switch (rng() % 5)
        {
        case 0:
            break; // repeat
        case 1:
            p = (p & 0xFF000000u) | (((p & 0xFF0000u) + ((rng() % 5) << 16)) & 0xFF0000u) |
                (((p & 0xFF00u) + ((rng() % 5) << 8)) & 0xFF00u) | ((p + rng() % 5) & 0xFFu);
            break;
        case 2:
            p ^= (rng() % 64) << 8 | (rng() % 32);
            break;
        case 3:
            if (!v.empty())
            {
                p = v[rng() % v.size()];
            }
            break;
        default:
            p = rng();
            break;
        }
        if (!alpha)
        {
            p |= 0xFF000000u;
        }
        const uint32_t length = 1 + rng() % 80;
        for (uint32_t i = 0; i < length && v.size() < n; i++)
        {
            v.push_back(p);
        }
    }
    return v;
}

/// A HAL whose blockCopy fails the test when it reads outside the buffers declared readable.
class CheckingHAL : public TestHAL
{
public:
    CheckingHAL(DMA_Interface& dmaInterface, LCD& display, TouchController& tc, uint16 width, uint16 height)
        : TestHAL(dmaInterface, display, tc, width, height)
    {
    }

    void allowReads(const std::vector<uint8_t>& buffer)
    {
        readable.push_back({buffer.data(), buffer.size()});
    }
    void allowReads(const void* p, size_t n) { readable.push_back({static_cast<const uint8_t*>(p), n}); }

    virtual bool blockCopy(void* dest, const void* src, uint32_t numBytes)
    {
        const uint8_t* s = static_cast<const uint8_t*>(src);
        bool inside = numBytes == 0;
        for (const Range& r : readable)
        {
            inside = inside || (s >= r.start && s + numBytes <= r.start + r.size);
        }
        if (!readable.empty() && !inside)
        {
            badReads++;
            return false;
        }
        // The first buffer is the compressed data, read in small windows.
        const bool fromData = !readable.empty() && s >= readable[0].start &&
                              s + numBytes <= readable[0].start + readable[0].size;
        if (fromData && numBytes > largestRead)
        {
            largestRead = numBytes;
        }
        return TestHAL::blockCopy(dest, src, numBytes);
    }

    struct Range
    {
        const uint8_t* start;
        size_t size;
    };
    std::vector<Range> readable;
    int badReads = 0;
    uint32_t largestRead = 0; ///< largest single read from the first readable buffer
};

/// The display driver with every decompressor registered, a checking HAL around it and
/// helpers to draw into a frame buffer prepared with a known background.
class DecompressionRig
{
public:
    DecompressionRig(uint16 width, uint16 height) : hal(dma, lcd, touch, width, height)
    {
        lcd.enableDecompressorL8_All();
        lcd.enableDecompressorRGB();
        hal.useBuffers(false);
    }

    ~DecompressionRig() { HAL::DISPLAY_ROTATION = rotate0; }

    /// Fills the frame buffer with a fixed pseudo-random background.
    void clear(uint32_t seed = 1)
    {
        std::mt19937 rng(seed);
        for (uint16& p : hal.buffer0)
        {
            p = static_cast<uint16>(rng());
        }
    }

    std::vector<uint16> draw(BitmapId id, int16 x, int16 y, const Rect& part, uint8_t alpha)
    {
        clear();
        lcd.drawPartialBitmap(Bitmap(id), x, y, part, alpha);
        return hal.buffer0;
    }

    RecordingDMA dma;
    LCD16bpp lcd;
    ScriptedTouchController touch;
    CheckingHAL hal;
};

/// The index of the first differing pixel, or -1.
inline long firstDifference(const std::vector<uint16>& a, const std::vector<uint16>& b)
{
    for (size_t i = 0; i < a.size() && i < b.size(); i++)
    {
        if (a[i] != b[i])
        {
            return static_cast<long>(i);
        }
    }
    return a.size() == b.size() ? -1 : static_cast<long>(a.size() < b.size() ? a.size() : b.size());
}

} // namespace test
} // namespace hmi

#endif
