#ifndef FONTCONVERT_FONTWRITER_HPP
#define FONTCONVERT_FONTWRITER_HPP

// Writes a converted font as C++ tables (glyph records, code points for unmapped fonts, pixel
// data pages of 2048 code points, kerning pairs and the font's accessor) or as one binary
// blob with a BinaryFontData header, the form a FontCache loads.
//
// Binary layout: the 44-byte header, the glyph records (14 bytes each, dataOffset relative
// to offsetToGlyphs), the kerning pairs (4 bytes each), then the pixel data. Every number is
// little-endian.

#include "FontModel.hpp"

#include <string>

namespace fontconvert
{
/// Checks that every field fits its record; false with a message naming the glyph.
bool checkRecordLimits(const Font& font, std::string& error);

/// The C++ source of the tables and the accessor getFont_<name>().
std::string writeSource(const Font& font, const std::string& sourceDescription);

/// The binary blob.
std::vector<uint8_t> writeBinary(const Font& font);
} // namespace fontconvert

#endif
