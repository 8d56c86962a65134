#ifndef FONTCONVERT_FONTMODEL_HPP
#define FONTCONVERT_FONTMODEL_HPP

// The converter's picture of one font before it is written: glyph metrics, 8-bit coverage
// per pixel and the packed pixel data at the font's depth.

#include <cstdint>
#include <string>
#include <vector>

namespace fontconvert
{
/// Which font class the tables are written for.
enum FontClass
{
    CLASS_GENERATED,          ///< directly addressable tables
    CLASS_UNMAPPED,           ///< glyph records read through the flash reader
    CLASS_COMPRESSED,         ///< addressable, images compressed
    CLASS_COMPRESSED_UNMAPPED ///< records through the reader, images compressed
};

struct KerningPair
{
    uint16_t prevChar;
    int8_t distance;
};

struct Glyph
{
    uint16_t code = 0;
    int width = 0;
    int height = 0;
    int top = 0; ///< baseline to top row, up is positive
    int left = 0;
    int advance = 0;
    std::vector<uint8_t> data;        ///< packed pixel data as stored (after compression)
    uint32_t algorithm = 0;           ///< compression algorithm of data (0: none)
    std::vector<KerningPair> kerning; ///< sorted by prevChar
};

struct Font
{
    std::string name;
    FontClass fontClass = CLASS_UNMAPPED;
    int bitsPerPixel = 4;
    bool byteAlignRow = true;
    int height = 0;
    int baseline = 0;
    int pixAboveTop = 0;
    int pixBelowBottom = 0;
    int maxLeft = 0;
    int maxRight = 0;
    uint16_t fallbackChar = 0x3F;
    uint16_t ellipsisChar = 0;
    uint32_t fontIndex = 0;
    std::vector<Glyph> glyphs; ///< sorted by code
};

/// Bytes of a glyph image of width x height at bitsPerPixel.
inline uint32_t packedSize(int width, int height, int bitsPerPixel, bool byteAlignRow)
{
    if (byteAlignRow)
    {
        return static_cast<uint32_t>((width * bitsPerPixel + 7) / 8) * static_cast<uint32_t>(height);
    }
    return (static_cast<uint32_t>(width) * height * bitsPerPixel + 7) / 8;
}

/// Packs 8-bit coverage (width x height, row by row) into alpha values of bitsPerPixel bits,
/// leftmost pixel in the least significant bits, rounding each value to the nearest level.
std::vector<uint8_t> packCoverage(const std::vector<uint8_t>& coverage, int width, int height,
                                  int bitsPerPixel, bool byteAlignRow);
} // namespace fontconvert

#endif
