#ifndef TESTS_VIDEO_AVIBUILDER_HPP
#define TESTS_VIDEO_AVIBUILDER_HPP

// Test videos made on the spot, with the video tool's own writer (toolkit::AviWriter): frames
// are encoded with libjpeg's compressor and wrapped in the AVI layout the decoder reads, with a
// "JUNK" chunk between the header list and "movi". The builder reports where each part landed
// so tests can break a file at a known place. Also used by the benchmarks and the fuzz seeds.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <toolkit/AviWriter.hpp>
#include <toolkit/Jpeg.hpp>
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
    return toolkit::encodeJpeg(image.rgb.data(), image.width, image.height, quality);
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
    toolkit::set32(bytes, offset, value);
}

inline void putId(std::vector<uint8_t>& bytes, uint32_t offset, const char* id)
{
    std::memcpy(&bytes[offset], id, 4);
}

inline uint32_t getU32(const std::vector<uint8_t>& bytes, uint32_t offset)
{
    return toolkit::get32(bytes, offset);
}

using AviLayout = toolkit::AviLayout;

struct AviBuilder : toolkit::AviWriter
{
    AviBuilder() { writeJunk = true; }
};
} // namespace videotest

#endif
