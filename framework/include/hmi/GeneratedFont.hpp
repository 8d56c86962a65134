#ifndef HMI_GENERATEDFONT_HPP
#define HMI_GENERATEDFONT_HPP

#include <hmi/ConstFont.hpp>

namespace hmi
{
/// A font compiled into the program: glyph table, pixel data split into pages of 2048 code
/// points, kerning pairs and the optional substitution and contextual-form tables.
class GeneratedFont : public ConstFont
{
public:
    GeneratedFont(const GlyphNode* list, uint16_t size, uint16_t height, uint16_t baseline,
                  uint8_t pixAboveTop, uint8_t pixBelowBottom, uint8_t bitsPerPixel, uint8_t byteAlignRow,
                  uint8_t maxLeft, uint8_t maxRight, const uint8_t* const* glyphDataList,
                  const KerningNode* kerningList, UnicodeChar fallbackChar, UnicodeChar ellipsisChar,
                  const uint16_t* gsubData, const FontContextualFormsTable* formsTable)
        : ConstFont(list, size, height, baseline, pixAboveTop, pixBelowBottom, bitsPerPixel, byteAlignRow,
                    maxLeft, maxRight, fallbackChar, ellipsisChar),
          glyphData(glyphDataList), kerningData(kerningList), gsubTable(gsubData), arabicTable(formsTable)
    {
    }

    /// page[unicode / 2048] + dataOffset.
    virtual const uint8_t* getPixelData(const GlyphNode* glyph) const;
    virtual int8_t getKerning(UnicodeChar prevChar, const GlyphNode* glyph) const;
    virtual const uint16_t* getGSUBTable() const { return gsubTable; }
    virtual const FontContextualFormsTable* getContextualFormsTable() const { return arabicTable; }
    virtual const GeneratedFont* asGeneratedFont() const { return this; }

    /// Number of code points per page of pixel data.
    static constexpr uint32_t CODES_PER_PAGE = 2048;

protected:
    const uint8_t* const* glyphData;
    const KerningNode* kerningData;
    const uint16_t* gsubTable;
    const FontContextualFormsTable* arabicTable;
};
} // namespace hmi

#endif
