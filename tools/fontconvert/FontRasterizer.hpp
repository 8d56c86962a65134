#ifndef FONTCONVERT_FONTRASTERIZER_HPP
#define FONTCONVERT_FONTRASTERIZER_HPP

// FreeType's side of the converter: opens a font file at a pixel size and renders glyphs to
// 8-bit coverage, either with the font's own metrics (hinted, as FreeType renders it) or
// fitted into a given box (the unhinted outline scaled to fill exactly width x height).

#include "FontModel.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

namespace fontconvert
{
/// A glyph box given on the command line.
struct GlyphBox
{
    int width;
    int height;
    int top;
    int left;
    int advance;
};

class FontRasterizer
{
public:
    FontRasterizer();
    ~FontRasterizer();
    FontRasterizer(const FontRasterizer&) = delete;
    FontRasterizer& operator=(const FontRasterizer&) = delete;

    /// Opens the font file at pixelSize; false with error() set on failure.
    bool open(const std::string& path, int pixelSize);
    const std::string& error() const { return lastError; }

    /// Ascender and descender (positive down) of the size, in whole pixels.
    int ascender() const;
    int descender() const;

    bool hasGlyph(uint16_t code) const;
    /// Renders code with the font's metrics; coverage gets width x height bytes.
    bool render(uint16_t code, Glyph& glyph, std::vector<uint8_t>& coverage);
    /// Renders the outline of code scaled into box; the glyph takes the box's metrics.
    bool renderIntoBox(uint16_t code, const GlyphBox& box, Glyph& glyph, std::vector<uint8_t>& coverage);
    /// Kerning of the pair (prev, code) in whole pixels.
    int kerning(uint16_t prev, uint16_t code) const;

private:
    FT_Library library;
    FT_Face face;
    std::string lastError;
};
} // namespace fontconvert

#endif
