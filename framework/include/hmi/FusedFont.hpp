#ifndef HMI_FUSEDFONT_HPP
#define HMI_FUSEDFONT_HPP

#include <hmi/GeneratedFont.hpp>

namespace hmi
{
/// A generated font whose Hangul syllables (U+AC00-U+D7A3) have no stored images: they are
/// composed from their parts when drawn. A syllable is answered with one shared node that
/// carries only its code.
class FusedFont : public GeneratedFont
{
public:
    FusedFont(const GlyphNode* list, uint16_t size, uint16_t height, uint16_t baseline, uint8_t pixAboveTop,
              uint8_t pixBelowBottom, uint8_t bitsPerPixel, uint8_t byteAlignRow, uint8_t maxLeft,
              uint8_t maxRight, const uint8_t* const* glyphDataList, const KerningNode* kerningList,
              UnicodeChar fallbackChar, UnicodeChar ellipsisChar, const uint16_t* gsubData,
              const FontContextualFormsTable* formsTable, GlyphNode& fused)
        : GeneratedFont(list, size, height, baseline, pixAboveTop, pixBelowBottom, bitsPerPixel, byteAlignRow,
                        maxLeft, maxRight, glyphDataList, kerningList, fallbackChar, ellipsisChar, gsubData,
                        formsTable),
          fusedNode(fused)
    {
    }

    using GeneratedFont::getGlyph;
    virtual const GlyphNode* getGlyph(UnicodeChar unicode, const uint8_t*& pixelData,
                                      uint8_t& bitsPerPixel) const;

    static bool isHangulSyllable(UnicodeChar c) { return c >= 0xAC00 && c <= 0xD7A3; }

protected:
    GlyphNode& fusedNode;
};
} // namespace hmi

#endif
