#ifndef HMI_CONSTFONT_HPP
#define HMI_CONSTFONT_HPP

#include <hmi/Font.hpp>

namespace hmi
{
/// A font whose sorted glyph table is directly addressable.
class ConstFont : public Font
{
public:
    ConstFont(const GlyphNode* list, uint16_t size, uint16_t height, uint16_t baseline, uint8_t pixAboveTop,
              uint8_t pixBelowBottom, uint8_t bitsPerPixel, uint8_t byteAlignRow, uint8_t maxLeft,
              uint8_t maxRight, UnicodeChar fallbackChar, UnicodeChar ellipsisChar)
        : Font(height, baseline, pixAboveTop, pixBelowBottom, bitsPerPixel, byteAlignRow, maxLeft, maxRight,
               fallbackChar, ellipsisChar),
          glyphList(list), listSize(size)
    {
    }

    using Font::getGlyph;
    /// Null for code 0, line feed and the invisible zero-width characters; a missing glyph is
    /// replaced by the fallback character's.
    virtual const GlyphNode* getGlyph(UnicodeChar unicode, const uint8_t*& pixelData,
                                      uint8_t& bitsPerPixel) const;

    /// Pixel data of a glyph of this font.
    virtual const uint8_t* getPixelData(const GlyphNode* glyph) const = 0;

    /// The glyph of unicode in the table, without fallback; null if absent.
    const GlyphNode* find(UnicodeChar unicode) const;

    const GlyphNode* getGlyphList() const { return glyphList; }
    uint16_t getNumberOfGlyphs() const { return listSize; }

protected:
    const GlyphNode* glyphList;
    uint16_t listSize;
};
} // namespace hmi

#endif
