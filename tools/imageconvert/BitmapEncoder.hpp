#ifndef IMAGECONVERT_BITMAPENCODER_HPP
#define IMAGECONVERT_BITMAPENCODER_HPP

#include "BitmapCompressor.hpp"
#include "PngImage.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace imageconvert
{
/// The output formats the converter writes, with the bitmap format value of the table.
enum class OutputFormat
{
    ARGB8888,           ///< 32-bit 0xAARRGGBB little-endian
    RGB888,             ///< blue, green, red; alpha dropped
    RGB565,             ///< 16-bit little-endian; alpha dropped
    RGB565A8,           ///< RGB565 plus an alpha plane of one byte per pixel
    L8_ARGB8888,        ///< palette indices, ARGB8888 palette
    L8_RGB888,          ///< palette indices, RGB888 palette; alpha dropped
    L8_RGB565,          ///< palette indices, RGB565 palette; alpha dropped
    COMPRESSED_RGB565,  ///< QOI-family operation codes on RGB565; alpha dropped
    COMPRESSED_RGB888,  ///< QOI-family operation codes on RGB888; alpha dropped
    COMPRESSED_ARGB8888 ///< QOI-family operation codes on ARGB8888
};

/// Parses an L8 compression name (NONE, L4, RLE, LZW9); false when unknown.
bool parseL8Compression(const std::string& name, L8Compression& compression);

/// Parses a format name as written on the command line; false when unknown.
bool parseOutputFormat(const std::string& name, OutputFormat& format);
/// The names parseOutputFormat() accepts, comma separated.
const char* outputFormatNames();

/// A bitmap ready for the generated table.
struct EncodedBitmap
{
    uint32_t width = 0;
    uint32_t height = 0;
    uint8_t tableFormat = 0;          ///< value of the bitmap format enumeration
    const char* tableFormatName = ""; ///< its enumerator name
    uint32_t solidX = 0, solidY = 0, solidWidth = 0, solidHeight = 0;
    std::vector<uint8_t> data;
    std::vector<uint8_t> extraData; ///< alpha plane or palette; empty when none
    // Pixel statistics of the source image's alpha channel.
    uint32_t opaquePixels = 0;
    uint32_t transparentPixels = 0;
    uint32_t partialPixels = 0;
    bool droppedAlpha = false; ///< the format has no alpha but the image is not fully opaque
};

/// Turns decoded images into the pixel layouts of the bitmap table.
class BitmapEncoder
{
public:
    /// Encodes `image` as `format`, the indices of the L8 formats compressed with `compression`.
    /// False with `error` set when the image does not fit the format (more than 256 colours
    /// for L8, 16 for L4, 64 for RLE) or a compression is asked of a format that is not L8.
    static bool encode(const PngImage& image, OutputFormat format, EncodedBitmap& out, std::string& error,
                       L8Compression compression = L8Compression::NONE);

    /// The largest rectangle (by area) whose pixels all have alpha 255; among rectangles of
    /// equal area the first one found scanning bottom edges from the top wins. All zero when
    /// no pixel is opaque.
    static void largestOpaqueRect(const PngImage& image, uint32_t& x, uint32_t& y, uint32_t& width,
                                  uint32_t& height);
};

} // namespace imageconvert

#endif
