#ifndef FONTCONVERT_GLYPHCOMPRESSOR_HPP
#define FONTCONVERT_GLYPHCOMPRESSOR_HPP

// Run-length coding of 4-bit glyph images, the inverse of the framework's decoder.
//
// The image is read as nibbles, low nibble first. Algorithm 1 codes runs of zeros as the
// nibble 0 and a count nibble c for c + 1 zeros (runs longer than 16 are split); algorithm 2
// codes runs of 15 the same way. Every other nibble stands for itself. The last byte is
// padded with a zero nibble, which the decoder never reads because the image is full by
// then.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fontconvert
{
std::vector<uint8_t> compressGlyph(const std::vector<uint8_t>& image, uint32_t algorithm);
} // namespace fontconvert

#endif
