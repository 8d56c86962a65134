#ifndef HMI_GENERATEDVECTORFONT_HPP
#define HMI_GENERATEDVECTORFONT_HPP

// A font of outlines drawn by the display driver's vector font renderer at any scale.
//
// The tables hold metrics at the design size; the font scales them by scaleFactor. A
// looked-up glyph is answered with one shared GlyphNode holding the scaled metrics (valid
// until the next lookup in any vector font) and with the glyph's outline data, marked by
// 255 bits per pixel.

#include <hmi/Font.hpp>

namespace hmi
{
/// One glyph of a vector font table (20 bytes).
struct VectorFontNode
{
    uint32_t dataOffset; ///< offset of the outline data in its page, in 16-bit units
    UnicodeChar unicode;
    uint16_t width;
    uint16_t height;
    int16_t top;
    int16_t left;
    uint16_t advance;
    uint16_t kerningTablePos;
    uint8_t kerningTableSize;
    uint8_t filler;
};

/// The vector font's metrics at the design size (16 bytes).
struct VectorFontData
{
    uint16_t numberOfGlyphs;
    uint16_t baselineHeight;
    uint16_t maxLeft;
    uint16_t maxRight;
    uint16_t maxAboveTop;
    uint16_t maxBelowBottom;
    UnicodeChar fallbackChar;
    UnicodeChar ellipsisChar;
};

/// One kerning pair of a vector font (4 bytes), distance at the design size.
struct VectorKerningNode
{
    UnicodeChar unicodePrevChar;
    int16_t distance;
};

static_assert(sizeof(VectorFontNode) == 20, "VectorFontNode is a 20-byte record");
static_assert(sizeof(VectorFontData) == 16, "VectorFontData is a 16-byte record");
static_assert(sizeof(VectorKerningNode) == 4, "VectorKerningNode is a 4-byte record");

class GeneratedVectorFont : public Font
{
public:
    GeneratedVectorFont(const VectorFontData* data, const VectorFontNode* nodes, const uint16_t* const* table,
                        const VectorKerningNode* kerning, float scale, const uint16_t* gsubData,
                        const FontContextualFormsTable* formsTable);

    using Font::getGlyph;
    /// The scaled glyph (shared node) with its outline data and 255 bits per pixel.
    virtual const GlyphNode* getGlyph(UnicodeChar unicode, const uint8_t*& pixelData,
                                      uint8_t& bitsPerPixel) const;
    /// The design-size distance times the scale, rounded half away from zero.
    virtual int8_t getKerning(UnicodeChar prevChar, const GlyphNode* glyph) const;
    virtual const uint16_t* getGSUBTable() const { return gsubTable; }
    virtual const FontContextualFormsTable* getContextualFormsTable() const { return arabicTable; }
    virtual bool isVectorBasedFont() const { return true; }
    virtual float getScaleFactor() const { return scaleFactor; }

    /// The vector node of unicode, or null.
    const VectorFontNode* find(UnicodeChar unicode) const;

private:
    float scaleFactor;
    const VectorFontNode* vectorNodes;
    const uint16_t* const* vectorTable;
    const VectorKerningNode* kerningTable;
    const uint16_t* gsubTable;
    const FontContextualFormsTable* arabicTable;
    uint16_t numberOfGlyphs;

    static GlyphNode glyphNode;
};
} // namespace hmi

#endif
