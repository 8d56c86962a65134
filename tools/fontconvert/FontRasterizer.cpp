/*
 * Wraps one FreeType library and one face, and turns characters into glyph metrics plus 8-bit
 * coverage. A successful open has to come first, because the other queries and both render methods
 * use the face without checking it. Loading a character overwrites the face's single glyph slot,
 * so each render copies its results out before returning. Failures in open and the render methods
 * return false and leave a message in lastError.
 */
#include "FontRasterizer.hpp"

#include FT_BITMAP_H
#include FT_OUTLINE_H

#include <cstring>

namespace fontconvert
{
namespace
{
/// FreeType's 26.6 fixed point: 64 units per pixel.
const int F26_ONE = 64;

// Halves round upward: 96 units (1.5 pixels) give 2, and -96 give -1.
int roundToPixels(FT_Pos v)
{
    return static_cast<int>((v + F26_ONE / 2) >> 6);
}
} // namespace

FontRasterizer::FontRasterizer() : library(0), face(0)
{
    if (FT_Init_FreeType(&library) != 0)
    {
        library = 0;
    }
}

// The face goes first, since FT_Done_FreeType also destroys the library's faces and would leave
// the handle dangling.
FontRasterizer::~FontRasterizer()
{
    if (face)
    {
        FT_Done_Face(face);
    }
    if (library)
    {
        FT_Done_FreeType(library);
    }
}

bool FontRasterizer::open(const std::string& path, int pixelSize)
{
    if (library == 0)
    {
        lastError = "FreeType could not be initialised";
        return false;
    }
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0)
    {
        face = 0;
        lastError = "cannot open font file " + path;
        return false;
    }
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0)
    {
        // The face stays set here, and the destructor releases it.
        lastError = "the font has no size " + std::to_string(pixelSize);
        return false;
    }
    return true;
}

int FontRasterizer::ascender() const
{
    return roundToPixels(face->size->metrics.ascender);
}

int FontRasterizer::descender() const
{
    // FreeType's descender is negative below the baseline, so -320 units become 5.
    return -roundToPixels(face->size->metrics.descender);
}

bool FontRasterizer::hasGlyph(uint16_t code) const
{
    // Index 0 is the font's missing-glyph entry, so it means the character is not mapped.
    return FT_Get_Char_Index(face, code) != 0;
}

bool FontRasterizer::render(uint16_t code, Glyph& glyph, std::vector<uint8_t>& coverage)
{
    if (FT_Load_Char(face, code, FT_LOAD_RENDER) != 0)
    {
        lastError = "cannot render character " + std::to_string(code);
        return false;
    }
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // An image without rows, such as a space, passes whatever its pixel mode and yields empty
    // coverage with a valid advance.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.rows > 0)
    {
        lastError = "character " + std::to_string(code) + " does not render as a grey image";
        return false;
    }
    glyph.code = code;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.top = slot->bitmap_top;
    glyph.left = slot->bitmap_left;
    glyph.advance = roundToPixels(slot->advance.x);
    coverage.assign(static_cast<size_t>(glyph.width) * glyph.height, 0);
    for (int y = 0; y < glyph.height; ++y)
    {
        // Copied row by row because pitch, the distance between rows in FreeType's buffer, may
        // exceed the width.
        std::memcpy(&coverage[static_cast<size_t>(y) * glyph.width], bitmap.buffer + y * bitmap.pitch,
                    static_cast<size_t>(glyph.width));
    }
    return true;
}

bool FontRasterizer::renderIntoBox(uint16_t code, const GlyphBox& box, Glyph& glyph,
                                   std::vector<uint8_t>& coverage)
{
    // Embedded bitmaps have no outline to scale, and hinting would fit the shape to the opened
    // size's pixel grid, not to the box.
    if (FT_Load_Char(face, code, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0 ||
        face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
    {
        lastError = "character " + std::to_string(code) + " has no outline";
        return false;
    }
    FT_Outline& outline = face->glyph->outline;
    FT_BBox bounds;
    // The control box encloses off-curve points too, so the scaled shape cannot leave the target
    // box.
    FT_Outline_Get_CBox(&outline, &bounds);
    const FT_Pos boundsWidth = bounds.xMax - bounds.xMin;
    const FT_Pos boundsHeight = bounds.yMax - bounds.yMin;
    // Rejects characters such as a space, and keeps the scale divisions below from dividing by
    // zero.
    if (boundsWidth <= 0 || boundsHeight <= 0)
    {
        lastError = "character " + std::to_string(code) + " has an empty outline";
        return false;
    }
    // Move the outline's lower left corner to the origin, then scale it to the box; the
    // matrix is 16.16 fixed point.
    FT_Outline_Translate(&outline, -bounds.xMin, -bounds.yMin);
    FT_Matrix scale;
    // A box 10 pixels wide and bounds of 1280 units give 640 / 1280 = 0.5, stored as 32768. Width
    // and height scale independently, so proportions may change.
    scale.xx = static_cast<FT_Fixed>((static_cast<double>(box.width) * F26_ONE / boundsWidth) * 65536.0);
    scale.yy = static_cast<FT_Fixed>((static_cast<double>(box.height) * F26_ONE / boundsHeight) * 65536.0);
    scale.xy = scale.yx = 0;
    FT_Outline_Transform(&outline, &scale);

    // FreeType draws into this buffer without clearing it, so it must start at zero. The target
    // only borrows the memory: coverage must not be resized before drawing ends.
    coverage.assign(static_cast<size_t>(box.width) * box.height, 0);
    FT_Bitmap target;
    FT_Bitmap_Init(&target);
    target.width = static_cast<unsigned>(box.width);
    target.rows = static_cast<unsigned>(box.height);
    target.pitch = box.width;
    target.buffer = coverage.data();
    target.pixel_mode = FT_PIXEL_MODE_GRAY;
    target.num_grays = 256;
    // FreeType's bitmaps grow downward from the top row; the outline's y grows upward, with
    // the box's bottom at 0, which is what FT_Outline_Get_Bitmap expects.
    if (FT_Outline_Get_Bitmap(library, &outline, &target) != 0)
    {
        lastError = "cannot render the outline of character " + std::to_string(code);
        return false;
    }
    glyph.code = code;
    glyph.width = box.width;
    glyph.height = box.height;
    glyph.top = box.top;
    glyph.left = box.left;
    glyph.advance = box.advance;
    return true;
}

// Returns 0 both for a pair without kerning and when the lookup fails; neither sets lastError.
int FontRasterizer::kerning(uint16_t prev, uint16_t code) const
{
    if (!FT_HAS_KERNING(face))
    {
        return 0;
    }
    FT_Vector delta;
    if (FT_Get_Kerning(face, FT_Get_Char_Index(face, prev), FT_Get_Char_Index(face, code), FT_KERNING_DEFAULT,
                       &delta) != 0)
    {
        return 0;
    }
    return roundToPixels(delta.x);
}
} // namespace fontconvert
