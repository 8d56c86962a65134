#ifndef HMI_COMPRESSEDUNMAPPEDDATAFONT_HPP
#define HMI_COMPRESSEDUNMAPPEDDATAFONT_HPP

#include <hmi/UnmappedDataFont.hpp>

namespace hmi
{
/// An unmapped font whose glyph images are compressed as well. Both the copied glyph records
/// and the decompressed images live in CompressedUnmappedFontCache; the compressed data is
/// read through the flash reader. Decompressed images are always 4 bits per pixel.
class CompressedUnmappedDataFont : public UnmappedDataFont
{
public:
    CompressedUnmappedDataFont(const GlyphNode* list, const uint16_t* unicodeList, uint16_t size,
                               uint16_t height, uint16_t baseline, uint8_t pixAboveTop,
                               uint8_t pixBelowBottom, uint8_t bitsPerPixel, uint8_t byteAlignRow,
                               uint8_t maxLeft, uint8_t maxRight, const uint8_t* const* dataList,
                               const KerningNode* kerningList, UnicodeChar fallbackChar,
                               UnicodeChar ellipsisChar, const uint16_t* gsubData,
                               const FontContextualFormsTable* formsTable)
        : UnmappedDataFont(list, unicodeList, size, height, baseline, pixAboveTop, pixBelowBottom,
                           bitsPerPixel, byteAlignRow, maxLeft, maxRight, dataList, kerningList, fallbackChar,
                           ellipsisChar, gsubData, formsTable)
    {
    }

    virtual const GlyphNode* getGlyph(UnicodeChar unicode, const uint8_t*& pixelData,
                                      uint8_t& bitsPerPixel) const;
    /// The cached copy of the glyph's record, copying it out of flash first when needed.
    virtual const GlyphNode* getGlyph(UnicodeChar unicode) const;
    /// Always null: the images exist only decompressed, in the cache.
    virtual const uint8_t* getPixelData(const GlyphNode* glyph) const;
};
} // namespace hmi

#endif
