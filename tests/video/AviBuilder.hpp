#ifndef TESTS_VIDEO_AVIBUILDER_HPP
#define TESTS_VIDEO_AVIBUILDER_HPP

// Test videos made on the spot: frames are encoded with libjpeg's compressor and wrapped in
// the RIFF/AVI layout the decoder reads (header list with "avih", a "JUNK" chunk, the "movi"
// list, the "idx1" index of the frame chunks). The builder reports where each part landed so
// tests can break a file at a known place. Header-only so the benchmark can use it too.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

namespace videotest
{
/// An RGB image, 3 bytes per pixel, rows top to bottom.
struct Image
{
    uint32_t width;
    uint32_t height;
    std::vector<uint8_t> rgb;
};

/// A picture that differs from frame to frame and has detail in every 8 x 8 block.
inline Image pattern(uint32_t width, uint32_t height, uint32_t seed)
{
    Image image{width, height, std::vector<uint8_t>(width * height * 3)};
    for (uint32_t y = 0; y < height; y++)
    {
        for (uint32_t x = 0; x < width; x++)
        {
            uint8_t* p = &image.rgb[(y * width + x) * 3];
            p[0] = static_cast<uint8_t>(x * 255 / (width > 1 ? width - 1 : 1) + seed * 70);
            p[1] = static_cast<uint8_t>(y * 255 / (height > 1 ? height - 1 : 1) + seed * 40);
            p[2] = static_cast<uint8_t>(((x / 2 + y / 2 + seed) % 3) * 120);
        }
    }
    return image;
}

inline Image flat(uint32_t width, uint32_t height, uint8_t r, uint8_t g, uint8_t b)
{
    Image image{width, height, std::vector<uint8_t>(width * height * 3)};
    for (uint32_t i = 0; i < width * height; i++)
    {
        image.rgb[i * 3] = r;
        image.rgb[i * 3 + 1] = g;
        image.rgb[i * 3 + 2] = b;
    }
    return image;
}

inline std::vector<uint8_t> encodeJpeg(const Image& image, int quality = 90)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* out = 0;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = image.width;
    cinfo.image_height = image.height;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height)
    {
        JSAMPROW row = const_cast<JSAMPROW>(&image.rgb[cinfo.next_scanline * image.width * 3]);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::vector<uint8_t> jpeg(out, out + size);
    jpeg_destroy_compress(&cinfo);
    std::free(out);
    return jpeg;
}

/// libjpeg's own decoding of `jpeg` (floating-point inverse DCT, RGB output) packed to RGB565.
inline std::vector<uint16_t> referenceDecode(const std::vector<uint8_t>& jpeg, uint32_t* width = 0,
                                             uint32_t* height = 0)
{
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, jpeg.data(), jpeg.size());
    jpeg_read_header(&cinfo, TRUE);
    cinfo.dct_method = JDCT_FLOAT;
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    std::vector<uint8_t> line(cinfo.output_width * 3);
    std::vector<uint16_t> pixels;
    while (cinfo.output_scanline < cinfo.output_height)
    {
        JSAMPROW row = line.data();
        jpeg_read_scanlines(&cinfo, &row, 1);
        for (uint32_t x = 0; x < cinfo.output_width; x++)
        {
            const uint32_t r = line[x * 3], g = line[x * 3 + 1], b = line[x * 3 + 2];
            pixels.push_back(static_cast<uint16_t>(((r << 8) & 0xF800) | ((g << 3) & 0x07E0) | (b >> 3)));
        }
    }
    if (width)
    {
        *width = cinfo.output_width;
    }
    if (height)
    {
        *height = cinfo.output_height;
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return pixels;
}

inline void putU32(std::vector<uint8_t>& bytes, uint32_t offset, uint32_t value)
{
    for (int i = 0; i < 4; i++)
    {
        bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

inline void putId(std::vector<uint8_t>& bytes, uint32_t offset, const char* id)
{
    std::memcpy(&bytes[offset], id, 4);
}

inline uint32_t getU32(const std::vector<uint8_t>& bytes, uint32_t offset)
{
    return bytes[offset] | (bytes[offset + 1] << 8) | (bytes[offset + 2] << 16) |
           (static_cast<uint32_t>(bytes[offset + 3]) << 24);
}

/// Where the parts of a built file are (byte offsets from the start).
struct AviLayout
{
    uint32_t junk;                // The "JUNK" chunk between the header list and "movi".
    uint32_t movi;                // The "LIST" identifier of the "movi" list.
    uint32_t index;               // The "idx1" chunk.
    std::vector<uint32_t> chunks; // Each chunk inside "movi", in order.
    std::vector<uint32_t> frames; // The chunks the index lists ("00dc" with data).
};

struct AviBuilder
{
    uint32_t microsecondsPerFrame = 40000;
    uint32_t width = 0;
    uint32_t height = 0;
    bool writeIndex = true;

    struct Chunk
    {
        std::string id;
        std::vector<uint8_t> data;
    };
    std::vector<Chunk> chunks;

    AviBuilder& add(const std::string& id, const std::vector<uint8_t>& data)
    {
        chunks.push_back(Chunk{id, data});
        return *this;
    }

    /// A frame chunk of stream 0.
    AviBuilder& frame(const std::vector<uint8_t>& jpeg) { return add("00dc", jpeg); }

    std::vector<uint8_t> build(AviLayout* layout = 0) const
    {
        AviLayout where;
        std::vector<uint8_t> out;
        auto id = [&out](const char* text) { out.insert(out.end(), text, text + 4); };
        auto u32 = [&out](uint32_t v)
        {
            for (int i = 0; i < 4; i++)
            {
                out.push_back(static_cast<uint8_t>(v >> (8 * i)));
            }
        };

        uint32_t frameCount = 0;
        for (const Chunk& c : chunks)
        {
            frameCount += (c.id == "00dc" && !c.data.empty()) ? 1 : 0;
        }

        id("RIFF");
        u32(0); // Patched below.
        id("AVI ");
        id("LIST");
        u32(4 + 8 + 56);
        id("hdrl");
        id("avih");
        u32(56);
        const uint32_t mainHeader[14] = {
            microsecondsPerFrame, 0, 0, 0x10, frameCount, 0, 1, 0, width, height};
        for (uint32_t v : mainHeader)
        {
            u32(v);
        }

        where.junk = static_cast<uint32_t>(out.size());
        id("JUNK");
        u32(4);
        u32(0);

        where.movi = static_cast<uint32_t>(out.size());
        id("LIST");
        u32(0); // Patched below.
        id("movi");
        struct Entry
        {
            uint32_t offset, size;
        };
        std::vector<Entry> entries;
        for (const Chunk& c : chunks)
        {
            const uint32_t at = static_cast<uint32_t>(out.size());
            where.chunks.push_back(at);
            if (c.id == "00dc" && !c.data.empty())
            {
                where.frames.push_back(at);
                entries.push_back(Entry{at - (where.movi + 8), static_cast<uint32_t>(c.data.size())});
            }
            id(c.id.c_str());
            u32(static_cast<uint32_t>(c.data.size()));
            out.insert(out.end(), c.data.begin(), c.data.end());
            if (out.size() % 2)
            {
                out.push_back(0);
            }
        }
        putU32(out, where.movi + 4, static_cast<uint32_t>(out.size() - where.movi - 8));

        where.index = static_cast<uint32_t>(out.size());
        if (writeIndex)
        {
            id("idx1");
            u32(static_cast<uint32_t>(entries.size() * 16));
            for (const Entry& e : entries)
            {
                id("00dc");
                u32(0x10);
                u32(e.offset);
                u32(e.size);
            }
        }
        putU32(out, 4, static_cast<uint32_t>(out.size() - 8));
        if (layout)
        {
            *layout = where;
        }
        return out;
    }
};
} // namespace videotest

#endif
