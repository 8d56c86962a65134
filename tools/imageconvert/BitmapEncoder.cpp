// Pixel layouts of the generated bitmap table, and the solid rectangle.
//
// Layouts (all multi-byte values little-endian):
//   ARGB8888   4 bytes per pixel: blue, green, red, alpha (the word 0xAARRGGBB)
//   RGB888     3 bytes per pixel: blue, green, red
//   RGB565     2 bytes per pixel: red in bits 15-11, green 10-5, blue 4-0, channels
//              truncated to 5, 6 and 5 bits; RGB565A8 adds a plane of one alpha byte per pixel
//   L8         1 palette index per pixel; the palette is 4 header bytes (entry format,
//              compression, 16-bit entry count) and the entries in the chosen format,
//              in order of first appearance in the image. With compressed indices
//              (BitmapCompressor) the data is the compressed stream and the block table
//              goes between the header and the entries.
//   COMPRESSED_RGB565 / _RGB888 / _ARGB8888  the QOI-family stream of BitmapCompressor
// Every array is zero-padded to a multiple of 4 bytes, because the bitmap cache copies
// data, alpha planes and palettes as whole 32-bit words.
//
// The solid rectangle is the largest all-opaque rectangle, found row by row with the
// classic histogram method: after row y, column x holds the number of opaque pixels
// ending in row y, and the largest rectangle under that histogram is found with a stack
// of columns of increasing height, in time linear in the pixel count. Formats without
// alpha draw every pixel opaque, so their solid rectangle is the whole image.

#include "BitmapEncoder.hpp"

#include <hmi/lcd/Pixel.hpp>
#include <toolkit/LittleEndian.hpp>

#include <map>

namespace imageconvert
{
namespace
{
// Values of the bitmap format and palette format enumerations of the framework.
const uint8_t FORMAT_RGB565 = 0;
const uint8_t FORMAT_RGB888 = 1;
const uint8_t FORMAT_ARGB8888 = 2;
const uint8_t FORMAT_L8 = 11;
const uint8_t FORMAT_COMPRESSED_RGB565 = 14;
const uint8_t FORMAT_COMPRESSED_RGB888 = 15;
const uint8_t FORMAT_COMPRESSED_ARGB8888 = 16;
const uint8_t CLUT_ARGB8888 = 0;
const uint8_t CLUT_RGB888 = 1;
const uint8_t CLUT_RGB565 = 2;
const uint32_t MAX_PALETTE = 256;

struct FormatName
{
    const char* name;
    OutputFormat format;
};
const FormatName FORMAT_NAMES[] = {
    {"ARGB8888", OutputFormat::ARGB8888},
    {"RGB888", OutputFormat::RGB888},
    {"RGB565", OutputFormat::RGB565},
    {"RGB565A8", OutputFormat::RGB565A8},
    {"L8_ARGB8888", OutputFormat::L8_ARGB8888},
    {"L8_RGB888", OutputFormat::L8_RGB888},
    {"L8_RGB565", OutputFormat::L8_RGB565},
    {"COMPRESSED_RGB565", OutputFormat::COMPRESSED_RGB565},
    {"COMPRESSED_RGB888", OutputFormat::COMPRESSED_RGB888},
    {"COMPRESSED_ARGB8888", OutputFormat::COMPRESSED_ARGB8888},
};

struct CompressionName
{
    const char* name;
    L8Compression compression;
};
const CompressionName COMPRESSION_NAMES[] = {
    {"NONE", L8Compression::NONE},
    {"L4", L8Compression::L4},
    {"RLE", L8Compression::RLE},
    {"LZW9", L8Compression::LZW9},
};

uint16_t toRgb565(const uint8_t* p)
{
    return hmi::pixel::fromRGB(p[0], p[1], p[2]);
}

void padTo4(std::vector<uint8_t>& out)
{
    while (out.size() % 4 != 0)
    {
        out.push_back(0);
    }
}

bool hasAlpha(OutputFormat format)
{
    return format == OutputFormat::ARGB8888 || format == OutputFormat::RGB565A8 ||
           format == OutputFormat::L8_ARGB8888 || format == OutputFormat::COMPRESSED_ARGB8888;
}

// Palette entry key of a pixel in the palette's own precision; fully transparent pixels
// of an ARGB8888 palette share one entry whatever their colour bytes.
uint32_t paletteKey(const uint8_t* p, OutputFormat format)
{
    switch (format)
    {
    case OutputFormat::L8_ARGB8888:
        return p[3] == 0 ? 0 : (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    case OutputFormat::L8_RGB565:
        return toRgb565(p);
    default:
        return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    }
}

void appendPaletteEntry(std::vector<uint8_t>& out, uint32_t key, OutputFormat format)
{
    switch (format)
    {
    case OutputFormat::L8_ARGB8888:
        out.push_back(static_cast<uint8_t>(key));
        out.push_back(static_cast<uint8_t>(key >> 8));
        out.push_back(static_cast<uint8_t>(key >> 16));
        out.push_back(static_cast<uint8_t>(key >> 24));
        break;
    case OutputFormat::L8_RGB565:
        toolkit::put16(out, static_cast<uint16_t>(key));
        break;
    default:
        out.push_back(static_cast<uint8_t>(key));
        out.push_back(static_cast<uint8_t>(key >> 8));
        out.push_back(static_cast<uint8_t>(key >> 16));
        break;
    }
}

bool encodeL8(const PngImage& image, OutputFormat format, L8Compression compression, EncodedBitmap& out,
              std::string& error)
{
    std::map<uint32_t, uint8_t> indexOf;
    std::vector<uint32_t> entries;
    for (uint32_t y = 0; y < image.getHeight(); y++)
    {
        for (uint32_t x = 0; x < image.getWidth(); x++)
        {
            const uint32_t key = paletteKey(image.pixel(x, y), format);
            std::map<uint32_t, uint8_t>::const_iterator it = indexOf.find(key);
            if (it == indexOf.end())
            {
                if (entries.size() == MAX_PALETTE)
                {
                    error = "has more than 256 colours, too many for an L8 palette";
                    return false;
                }
                it = indexOf.insert(std::make_pair(key, static_cast<uint8_t>(entries.size()))).first;
                entries.push_back(key);
            }
            out.data.push_back(it->second);
        }
    }
    CompressedIndices compressed;
    if (!BitmapCompressor::compressIndices(out.data, image.getWidth(), image.getHeight(), compression,
                                           compressed, error))
    {
        return false;
    }
    out.data = compressed.data;
    padTo4(out.data);

    const uint8_t clut = format == OutputFormat::L8_ARGB8888 ? CLUT_ARGB8888
                         : format == OutputFormat::L8_RGB888 ? CLUT_RGB888
                                                             : CLUT_RGB565;
    out.extraData.push_back(clut);
    out.extraData.push_back(static_cast<uint8_t>(compression));
    toolkit::put16(out.extraData, static_cast<uint16_t>(entries.size()));
    out.extraData.insert(out.extraData.end(), compressed.blockTable.begin(), compressed.blockTable.end());
    for (uint32_t key : entries)
    {
        appendPaletteEntry(out.extraData, key, format);
    }
    padTo4(out.extraData);
    return true;
}
} // namespace

bool parseOutputFormat(const std::string& name, OutputFormat& format)
{
    for (const FormatName& f : FORMAT_NAMES)
    {
        if (name == f.name)
        {
            format = f.format;
            return true;
        }
    }
    return false;
}

const char* outputFormatNames()
{
    return "ARGB8888, RGB888, RGB565, RGB565A8, L8_ARGB8888, L8_RGB888, L8_RGB565, COMPRESSED_RGB565, "
           "COMPRESSED_RGB888, COMPRESSED_ARGB8888";
}

bool parseL8Compression(const std::string& name, L8Compression& compression)
{
    for (const CompressionName& c : COMPRESSION_NAMES)
    {
        if (name == c.name)
        {
            compression = c.compression;
            return true;
        }
    }
    return false;
}

void BitmapEncoder::largestOpaqueRect(const PngImage& image, uint32_t& rx, uint32_t& ry, uint32_t& rw,
                                      uint32_t& rh)
{
    const uint32_t w = image.getWidth();
    rx = ry = rw = rh = 0;
    uint64_t best = 0;
    std::vector<uint32_t> heights(w, 0);
    std::vector<uint32_t> stack;
    for (uint32_t y = 0; y < image.getHeight(); y++)
    {
        for (uint32_t x = 0; x < w; x++)
        {
            heights[x] = image.pixel(x, y)[3] == 255 ? heights[x] + 1 : 0;
        }
        // Columns on the stack have increasing heights; a column is popped when a lower one
        // arrives, and the rectangle of its height reaches from the column below it on the
        // stack to the arriving one. Column w acts as a final height of 0.
        stack.clear();
        for (uint32_t x = 0; x <= w; x++)
        {
            const uint32_t h = x < w ? heights[x] : 0;
            while (!stack.empty() && heights[stack.back()] >= h)
            {
                const uint32_t top = heights[stack.back()];
                stack.pop_back();
                const uint32_t left = stack.empty() ? 0 : stack.back() + 1;
                const uint64_t area = uint64_t(top) * (x - left);
                if (area > best)
                {
                    best = area;
                    rx = left;
                    ry = y + 1 - top;
                    rw = x - left;
                    rh = top;
                }
            }
            stack.push_back(x);
        }
    }
}

bool BitmapEncoder::encode(const PngImage& image, OutputFormat format, EncodedBitmap& out, std::string& error,
                           L8Compression compression)
{
    out = EncodedBitmap();
    out.width = image.getWidth();
    out.height = image.getHeight();
    for (uint32_t y = 0; y < out.height; y++)
    {
        for (uint32_t x = 0; x < out.width; x++)
        {
            const uint8_t a = image.pixel(x, y)[3];
            if (a == 255)
            {
                out.opaquePixels++;
            }
            else if (a == 0)
            {
                out.transparentPixels++;
            }
            else
            {
                out.partialPixels++;
            }
        }
    }
    const bool allOpaque = out.opaquePixels == out.width * out.height;
    out.droppedAlpha = !hasAlpha(format) && !allOpaque;

    if (hasAlpha(format))
    {
        largestOpaqueRect(image, out.solidX, out.solidY, out.solidWidth, out.solidHeight);
    }
    else
    {
        out.solidWidth = out.width;
        out.solidHeight = out.height;
    }

    switch (format)
    {
    case OutputFormat::ARGB8888:
        out.tableFormat = FORMAT_ARGB8888;
        out.tableFormatName = "ARGB8888";
        break;
    case OutputFormat::RGB888:
        out.tableFormat = FORMAT_RGB888;
        out.tableFormatName = "RGB888";
        break;
    case OutputFormat::RGB565:
    case OutputFormat::RGB565A8:
        out.tableFormat = FORMAT_RGB565;
        out.tableFormatName = "RGB565";
        break;
    case OutputFormat::L8_ARGB8888:
    case OutputFormat::L8_RGB888:
    case OutputFormat::L8_RGB565:
        out.tableFormat = FORMAT_L8;
        out.tableFormatName = "L8";
        return encodeL8(image, format, compression, out, error);
    case OutputFormat::COMPRESSED_RGB565:
    case OutputFormat::COMPRESSED_RGB888:
    case OutputFormat::COMPRESSED_ARGB8888:
        break;
    }
    if (compression != L8Compression::NONE)
    {
        error = "cannot take an L8 compression: it applies to the L8 formats only";
        return false;
    }
    if (format == OutputFormat::COMPRESSED_RGB565 || format == OutputFormat::COMPRESSED_RGB888 ||
        format == OutputFormat::COMPRESSED_ARGB8888)
    {
        QoiFormat qoi;
        std::vector<uint32_t> pixels;
        for (uint32_t y = 0; y < out.height; y++)
        {
            for (uint32_t x = 0; x < out.width; x++)
            {
                const uint8_t* p = image.pixel(x, y);
                const uint32_t rgb = (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
                switch (format)
                {
                case OutputFormat::COMPRESSED_RGB565:
                    pixels.push_back(toRgb565(p));
                    break;
                case OutputFormat::COMPRESSED_RGB888:
                    pixels.push_back(rgb);
                    break;
                default:
                    // A fully transparent pixel carries no colour.
                    pixels.push_back(p[3] == 0 ? 0 : (uint32_t(p[3]) << 24) | rgb);
                    break;
                }
            }
        }
        if (format == OutputFormat::COMPRESSED_RGB565)
        {
            out.tableFormat = FORMAT_COMPRESSED_RGB565;
            out.tableFormatName = "COMPRESSED_RGB565";
            qoi = QoiFormat::RGB565;
        }
        else if (format == OutputFormat::COMPRESSED_RGB888)
        {
            out.tableFormat = FORMAT_COMPRESSED_RGB888;
            out.tableFormatName = "COMPRESSED_RGB888";
            qoi = QoiFormat::RGB888;
        }
        else
        {
            out.tableFormat = FORMAT_COMPRESSED_ARGB8888;
            out.tableFormatName = "COMPRESSED_ARGB8888";
            qoi = QoiFormat::ARGB8888;
        }
        out.data = BitmapCompressor::compressQoi(pixels, out.width, out.height, qoi);
        padTo4(out.data);
        return true;
    }

    for (uint32_t y = 0; y < out.height; y++)
    {
        for (uint32_t x = 0; x < out.width; x++)
        {
            const uint8_t* p = image.pixel(x, y);
            switch (format)
            {
            case OutputFormat::ARGB8888:
                if (p[3] == 0)
                {
                    // A fully transparent pixel carries no colour.
                    out.data.insert(out.data.end(), 4, 0);
                    break;
                }
                out.data.push_back(p[2]);
                out.data.push_back(p[1]);
                out.data.push_back(p[0]);
                out.data.push_back(p[3]);
                break;
            case OutputFormat::RGB888:
                out.data.push_back(p[2]);
                out.data.push_back(p[1]);
                out.data.push_back(p[0]);
                break;
            default: // RGB565, RGB565A8
                toolkit::put16(out.data, toRgb565(p));
                if (format == OutputFormat::RGB565A8)
                {
                    out.extraData.push_back(p[3]);
                }
                break;
            }
        }
    }
    padTo4(out.data);
    padTo4(out.extraData);
    return true;
}

} // namespace imageconvert
