#ifndef HMI_COMPRESSEDMAPPEDFONT_HPP
#define HMI_COMPRESSEDMAPPEDFONT_HPP

#include <hmi/GeneratedFont.hpp>

namespace hmi
{
/// A generated font whose glyph images are compressed (4 bits per pixel, byte-aligned rows).
/// Images are decompressed into CompressedFontCache on first use; the top two bits of a
/// glyph's dataOffset name the algorithm, the low 30 bits locate the data in its page.
class CompressedMappedFont : public GeneratedFont
{
public:
    CompressedMappedFont(const GlyphNode* list, uint16_t size, uint16_t height, uint16_t baseline,
                         uint8_t pixAboveTop, uint8_t pixBelowBottom, uint8_t bitsPerPixel,
                         uint8_t byteAlignRow, uint8_t maxLeft, uint8_t maxRight,
                         const uint8_t* const* glyphDataList, const KerningNode* kerningList,
                         UnicodeChar fallbackChar, UnicodeChar ellipsisChar, const uint16_t* gsubData,
                         const FontContextualFormsTable* formsTable)
        : GeneratedFont(list, size, height, baseline, pixAboveTop, pixBelowBottom, bitsPerPixel, byteAlignRow,
                        maxLeft, maxRight, glyphDataList, kerningList, fallbackChar, ellipsisChar, gsubData,
                        formsTable)
    {
    }

    /// The table lookup alone (no fallback, no filtering).
    virtual const GlyphNode* getGlyph(UnicodeChar unicode) const { return find(unicode); }
    using GeneratedFont::getGlyph;

    /// The decompressed image from the cache; decompresses it first when it is not there.
    /// Valid until the cache is next cleared.
    virtual const uint8_t* getPixelData(const GlyphNode* glyph) const;

    /// Mask of the data location in a compressed glyph's dataOffset.
    static constexpr uint32_t DATA_OFFSET_MASK = 0x3FFFFFFF;
};
} // namespace hmi

#endif
