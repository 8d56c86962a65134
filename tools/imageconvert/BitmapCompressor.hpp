#ifndef IMAGECONVERT_BITMAPCOMPRESSOR_HPP
#define IMAGECONVERT_BITMAPCOMPRESSOR_HPP

#include <cstdint>
#include <string>
#include <vector>

namespace imageconvert
{
/// Compression methods of L8 index data (the palette's byte 1).
enum class L8Compression
{
    NONE = 0,
    L4 = 1,
    RLE = 2,
    LZW9 = 3
};

/// Channel layouts of the QOI-family formats.
enum class QoiFormat
{
    RGB565,  ///< pixels are 16-bit RGB565 values
    RGB888,  ///< pixels are 0x00RRGGBB
    ARGB8888 ///< pixels are 0xAARRGGBB
};

/// Compressed L8 index data and the block table that goes between the palette header and the
/// palette entries (empty for L4).
struct CompressedIndices
{
    std::vector<uint8_t> data;
    std::vector<uint8_t> blockTable;
};

/// Encoders of the compressed bitmap formats. Every stream is cut into blocks of whole lines
/// (one line when a line is longer than BLOCK_SIZE pixels, else BLOCK_SIZE / width lines);
/// each block starts on a byte boundary with fresh encoder state, and no run, literal or code
/// crosses a block end, so a decoder may start at any block.
class BitmapCompressor
{
public:
    static const uint32_t BLOCK_SIZE = 1024;

    static uint32_t linesPerBlock(uint32_t width);
    static uint32_t numberOfBlocks(uint32_t width, uint32_t height);

    /// Compresses width x height palette indices. False with `error` set when an index is out
    /// of the method's range (0-15 for L4, 0-63 for RLE).
    static bool compressIndices(const std::vector<uint8_t>& indices, uint32_t width, uint32_t height,
                                L8Compression method, CompressedIndices& out, std::string& error);

    /// The whole data of a COMPRESSED_RGB565, _RGB888 or _ARGB8888 bitmap: header, block table
    /// and operation stream. `reducedPrecision` (ARGB8888 only) quantises the colour to RGB565
    /// precision and marks the data (5, 6, 5), which lets the deltas span 8 times as far.
    static std::vector<uint8_t> compressQoi(const std::vector<uint32_t>& pixels, uint32_t width,
                                            uint32_t height, QoiFormat format, bool reducedPrecision = false);

    /// The pixel that reduced-precision ARGB8888 data reproduces for `argb`.
    static uint32_t reducePrecision(uint32_t argb);
};

} // namespace imageconvert

#endif
