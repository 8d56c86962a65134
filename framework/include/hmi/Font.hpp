#ifndef HMI_FONT_HPP
#define HMI_FONT_HPP

// The records of the generated font tables and the abstract font every text is drawn with.
//
// A glyph is described by a 14-byte GlyphNode; its pixel data is height() rows of width()
// alpha values of the font's bits per pixel (1, 2, 4 or 8), top row first, the leftmost pixel
// of a byte in its least significant bits. With byte-aligned rows each row starts on a new
// byte. Fields too narrow for their range keep their high bits in the node's flags.

#include <hmi/hal/Types.hpp>

namespace hmi
{
/// Horizontal placement of a text inside its area.
typedef uint8_t Alignment;
static const Alignment LEFT = 0;
static const Alignment CENTER = 1;
static const Alignment RIGHT = 2;

/// Reading direction of a text.
typedef uint8_t TextDirection;
static const TextDirection TEXT_DIRECTION_LTR = 0;
static const TextDirection TEXT_DIRECTION_RTL = 1;

/// Flag bits of GlyphNode::flags: the high bits of the narrow fields.
enum GlyphFlags
{
    GLYPH_DATA_KERNINGTABLEPOS_BIT8_10 = 7, ///< bits 8-10 of the first kerning pair's index
    GLYPH_DATA_WIDTH_BIT8 = 8,
    GLYPH_DATA_HEIGHT_BIT8 = 16,
    GLYPH_DATA_TOP_BIT8 = 32,
    GLYPH_DATA_TOP_BIT9 = 64, ///< sign bit of the 10-bit top
    GLYPH_DATA_ADVANCE_BIT8 = 128
};

#pragma pack(push, 2)
/// One glyph of a font table (14 bytes, little-endian). Tables are sorted by unicode. Packed
/// to 2-byte alignment: generated tables are only guaranteed that much.
struct GlyphNode
{
    uint32_t dataOffset;      ///< byte offset of the pixel data in its page (compressed: low 30 bits)
    UnicodeChar unicode;      ///< code point
    uint8_t _width;           ///< low 8 bits of the width in pixels
    uint8_t _height;          ///< low 8 bits of the height in pixels
    uint8_t _top;             ///< low 8 bits of the distance from the baseline up to the top row
    int8_t left;              ///< horizontal offset of the image from the pen position
    uint8_t _advance;         ///< low 8 bits of the pen advance
    uint8_t _kerningTablePos; ///< low 8 bits of the index of the first kerning pair
    uint8_t kerningTableSize; ///< number of kerning pairs of this glyph
    uint8_t flags;            ///< GlyphFlags

    uint16_t width() const
    {
        return static_cast<uint16_t>(_width | ((flags & GLYPH_DATA_WIDTH_BIT8) ? 0x100 : 0));
    }
    uint16_t height() const
    {
        return static_cast<uint16_t>(_height | ((flags & GLYPH_DATA_HEIGHT_BIT8) ? 0x100 : 0));
    }
    uint16_t advance() const
    {
        return static_cast<uint16_t>(_advance | ((flags & GLYPH_DATA_ADVANCE_BIT8) ? 0x100 : 0));
    }
    /// An 11-bit index into the font's kerning table.
    uint16_t kerningTablePos() const
    {
        return static_cast<uint16_t>(_kerningTablePos | ((flags & GLYPH_DATA_KERNINGTABLEPOS_BIT8_10) << 8));
    }
    /// A 10-bit two's-complement value, -512 to 511.
    int16_t top() const
    {
        int value = _top;
        if (flags & GLYPH_DATA_TOP_BIT8)
        {
            value += 256;
        }
        if (flags & GLYPH_DATA_TOP_BIT9)
        {
            value -= 512;
        }
        return static_cast<int16_t>(value);
    }
    /// Stores the low 10 bits of newTop; the other flags stay as they are.
    void setTop(int16_t newTop)
    {
        _top = static_cast<uint8_t>(newTop & 0xFF);
        flags = static_cast<uint8_t>(flags & ~(GLYPH_DATA_TOP_BIT8 | GLYPH_DATA_TOP_BIT9));
        if (newTop & 0x100)
        {
            flags |= GLYPH_DATA_TOP_BIT8;
        }
        if (newTop & 0x200)
        {
            flags |= GLYPH_DATA_TOP_BIT9;
        }
    }
};

/// One kerning pair (4 bytes). The pairs of a glyph are consecutive and sorted by
/// unicodePrevChar; distance is added to the pen when the glyph follows unicodePrevChar.
struct KerningNode
{
    UnicodeChar unicodePrevChar;
    int8_t distance;
    uint8_t filler;
};
#pragma pack(pop)

static_assert(sizeof(GlyphNode) == 14, "GlyphNode is a 14-byte table record");
static_assert(sizeof(KerningNode) == 4, "KerningNode is a 4-byte table record");

/// Header of a font held as one contiguous blob (a font file loaded into a FontCache). 44
/// bytes, little-endian; every offset counts from the start of the blob.
struct BinaryFontData
{
    uint32_t fontIndex;
    uint32_t sizeOfFontData;
    uint32_t offsetToTable;
    uint32_t offsetToKerning;
    uint32_t offsetToGlyphs;
    uint32_t offsetToGSUB;
    uint32_t offsetToArabicTable;
    uint16_t numberOfGlyphs;
    uint16_t fontHeight;
    uint16_t baseline;
    uint8_t pixAboveTop;
    uint8_t pixBelowBottom;
    uint8_t bitsPerPixel;
    uint8_t byteAlignRow;
    uint8_t maxLeft;
    uint8_t maxRight;
    UnicodeChar fallbackChar;
    UnicodeChar ellipsisChar;
};

static_assert(sizeof(BinaryFontData) == 44, "BinaryFontData is a 44-byte header");

/// The Arabic contextual-form tables a font may carry. Text layout passes them along; cached
/// fonts load them from the font file.
struct FontContextualFormsTable
{
    const UnicodeChar (*contextualForms4Long)[5];
    const UnicodeChar (*contextualForms3Long)[5];
    const UnicodeChar (*contextualForms2Long)[5];
    const UnicodeChar (*contextualForms0621_063a)[4];
    const UnicodeChar (*contextualForms0641_064a)[4];
    const UnicodeChar (*contextualForms06XX)[5];
    uint16_t contextualForms4LongSize;
    uint16_t contextualForms3LongSize;
    uint16_t contextualForms2LongSize;
    uint16_t contextualForms06XXSize;
};

class GeneratedFont;

/// A font: vertical metrics, pixel depth and glyph access. Glyph lookup is the concrete
/// class's; measuring is shared and works on any glyph source.
///
/// The measuring operations take a format text with up to two further UnicodeChar* texts
/// that replace its wildcard markers (U+0002), like the texts drawn with it.
class Font
{
public:
    // Virtual operations, in the order of the table of virtual operations.

    virtual ~Font() {}

    /// The glyph of unicode with its pixel data and bit depth, or null when there is none.
    virtual const GlyphNode* getGlyph(UnicodeChar unicode, const uint8_t*& pixelData,
                                      uint8_t& bitsPerPixel) const = 0;
    /// The glyph alone; null for code 0.
    virtual const GlyphNode* getGlyph(UnicodeChar unicode) const;
    virtual UnicodeChar getFallbackChar() const { return fallbackCharacter; }
    virtual UnicodeChar getEllipsisChar() const { return ellipsisCharacter; }
    /// Width of the widest line: per line the sum of advances and kerning.
    virtual uint16_t getStringWidth(const UnicodeChar* text, ...) const;
    virtual uint16_t getStringWidth(TextDirection textDirection, const UnicodeChar* text, ...) const;
    /// Advance of the glyph of c, 0 when it has none.
    virtual uint16_t getCharWidth(const UnicodeChar c) const;
    /// Smallest baseline - top over the glyphs of the text, 0x7FFF without glyphs.
    virtual int16_t getSpacingAbove(const UnicodeChar* text, ...) const;
    /// Largest baseline + height - top over the glyphs of the text.
    virtual uint16_t getMaxTextHeight(const UnicodeChar* text, ...) const;
    virtual uint16_t getFontHeight() const { return getBaseline(); }
    virtual uint16_t getBaseline() const { return baselineHeight; }
    virtual uint16_t getMinimumTextHeight() const
    {
        return static_cast<uint16_t>(fontHeight + pixelsBelowBottom);
    }
    virtual uint16_t getHeight() const { return fontHeight; }
    virtual uint8_t getBitsPerPixel() const { return bPerPixel; }
    virtual uint8_t getByteAlignRow() const { return bAlignRow; }
    /// Pen adjustment when glyph follows prevChar; 0 for fonts without kerning.
    virtual int8_t getKerning(UnicodeChar prevChar, const GlyphNode* glyph) const;
    /// 1 + the number of line feeds of the text.
    virtual uint16_t getNumberOfLines(const UnicodeChar* text, ...) const;
    virtual const uint16_t* getGSUBTable() const { return 0; }
    virtual const FontContextualFormsTable* getContextualFormsTable() const { return 0; }
    virtual bool isVectorBasedFont() const { return false; }
    virtual float getScaleFactor() const { return 1.0f; }
    /// This font as a font compiled into the program, or null when it is another kind: the
    /// font caches read a compiled font's tables without run-time type information.
    virtual const GeneratedFont* asGeneratedFont() const { return 0; }

    uint8_t getPixelsAboveTop() const { return pixelsAboveTop; }
    uint8_t getPixelsBelowBottom() const { return pixelsBelowBottom; }
    uint8_t getMaxPixelsLeft() const { return maxPixelsLeft; }
    uint8_t getMaxPixelsRight() const { return maxPixelsRight; }

    /// The zero-width characters that are never drawn: U+200B and U+FEFF.
    static bool isInvisibleZeroWidth(UnicodeChar c) { return c == 0x200B || c == 0xFEFF; }

protected:
    Font(uint16_t height, uint16_t baseline, uint8_t pixAboveTop, uint8_t pixBelowBottom,
         uint8_t bitsPerPixel, uint8_t byteAlignRow, uint8_t maxLeft, uint8_t maxRight,
         UnicodeChar fallbackChar, UnicodeChar ellipsisChar)
        : fontHeight(height), baselineHeight(baseline), pixelsAboveTop(pixAboveTop),
          pixelsBelowBottom(pixBelowBottom), bPerPixel(static_cast<uint8_t>(bitsPerPixel & 0x7F)),
          bAlignRow(static_cast<uint8_t>(byteAlignRow & 1)), maxPixelsLeft(maxLeft), maxPixelsRight(maxRight),
          fallbackCharacter(fallbackChar), ellipsisCharacter(ellipsisChar)
    {
    }

    /// Distance of the pair (prevChar, glyph) in the glyph's sorted run of pairs in table;
    /// 0 without glyph, table or pair.
    static int8_t findKerning(const KerningNode* table, UnicodeChar prevChar, const GlyphNode* glyph);

    uint16_t fontHeight;
    uint16_t baselineHeight;
    uint8_t pixelsAboveTop;
    uint8_t pixelsBelowBottom;
    uint8_t bPerPixel : 7;
    uint8_t bAlignRow : 1;
    uint8_t maxPixelsLeft;
    uint8_t maxPixelsRight;
    UnicodeChar fallbackCharacter;
    UnicodeChar ellipsisCharacter;
};
} // namespace hmi

#endif
