#ifndef HMI_UNMAPPEDDATAFONT_HPP
#define HMI_UNMAPPEDDATAFONT_HPP

#include <hmi/Font.hpp>

namespace hmi
{
/// A font whose glyph table lies in memory the processor cannot address (external flash).
/// Its code points are kept apart in addressable memory for the search; the 14-byte record of
/// a found glyph is copied out through the installed FlashDataReader
/// (HAL::getInstalledFlashDataReader()) into one buffer shared by all unmapped fonts.
/// The pixel data itself must be addressable.
///
/// A returned glyph is valid only until the next glyph request to any unmapped font.
class UnmappedDataFont : public Font
{
public:
    UnmappedDataFont(const GlyphNode* list, const uint16_t* unicodeList, uint16_t size, uint16_t height,
                     uint16_t baseline, uint8_t pixAboveTop, uint8_t pixBelowBottom, uint8_t bitsPerPixel,
                     uint8_t byteAlignRow, uint8_t maxLeft, uint8_t maxRight, const uint8_t* const* dataList,
                     const KerningNode* kerningList, UnicodeChar fallbackChar, UnicodeChar ellipsisChar,
                     const uint16_t* gsubData, const FontContextualFormsTable* formsTable)
        : Font(height, baseline, pixAboveTop, pixBelowBottom, bitsPerPixel, byteAlignRow, maxLeft, maxRight,
               fallbackChar, ellipsisChar),
          glyphList(list), listSize(size), unicodes(unicodeList), glyphDataList(dataList),
          kerningData(kerningList), gsubTable(gsubData), arabicTable(formsTable)
    {
    }

    using Font::getGlyph;
    /// Null when the code has no glyph (no fallback at this level) or no reader is installed.
    virtual const GlyphNode* getGlyph(UnicodeChar unicode, const uint8_t*& pixelData,
                                      uint8_t& bitsPerPixel) const;
    virtual int8_t getKerning(UnicodeChar prevChar, const GlyphNode* glyph) const;
    virtual const uint16_t* getGSUBTable() const { return gsubTable; }
    virtual const FontContextualFormsTable* getContextualFormsTable() const { return arabicTable; }

    /// page[unicode / 2048] + dataOffset.
    virtual const uint8_t* getPixelData(const GlyphNode* glyph) const;

    /// Index of unicode in the table, or -1.
    int lookupUnicode(uint16_t unicode) const;

    uint16_t getNumberOfGlyphs() const { return listSize; }

protected:
    const GlyphNode* glyphList; ///< not addressable: read only through the flash reader
    uint16_t listSize;
    const uint16_t* unicodes;
    const uint8_t* const* glyphDataList;
    const KerningNode* kerningData;
    const uint16_t* gsubTable;
    const FontContextualFormsTable* arabicTable;

    /// The glyph record last copied out of flash, shared by every unmapped font.
    static GlyphNode glyphNodeBuffer;
};
} // namespace hmi

#endif
