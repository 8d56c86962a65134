/*
 * Looks up glyphs whose tables sit in flash that is read through the installed reader. getGlyph
 * finds the index, copies that node to RAM, then resolves its pixel pointer from the copy.
 */
#include <hmi/UnicodeSearch.hpp>
#include <hmi/UnmappedDataFont.hpp>

#include <hmi/hal/FlashDataReader.hpp>
#include <hmi/hal/HAL.hpp>

namespace hmi
{
// Shared by all instances: each successful getGlyph overwrites it, so a returned node is valid
// only until the next one.
GlyphNode UnmappedDataFont::glyphNodeBuffer;

const GlyphNode* UnmappedDataFont::getGlyph(UnicodeChar unicode, const uint8_t*& pixelData,
                                            uint8_t& bitsPerPixel) const
{
    const int index = lookupUnicode(unicode);
    FlashDataReader* const reader = HAL::getInstalledFlashDataReader();
    if (index < 0 || reader == 0 || glyphList == 0)
    {
        return 0;
    }
    reader->copyData(glyphList + index, &glyphNodeBuffer, sizeof(GlyphNode));
    pixelData = getPixelData(&glyphNodeBuffer);
    bitsPerPixel = getBitsPerPixel();
    return &glyphNodeBuffer;
}

int8_t UnmappedDataFont::getKerning(UnicodeChar prevChar, const GlyphNode* glyph) const
{
    return findKerning(kerningData, prevChar, glyph);
}

const uint8_t* UnmappedDataFont::getPixelData(const GlyphNode* glyph) const
{
    if (glyph == 0 || glyphDataList == 0)
    {
        return 0;
    }
    // One page pointer covers 2048 code points: unicode 5000 uses page 2, and dataOffset counts
    // from that page's start.
    const uint8_t* page = glyphDataList[glyph->unicode / 2048];
    return page == 0 ? 0 : page + glyph->dataOffset;
}

int UnmappedDataFont::lookupUnicode(uint16_t unicode) const
{
    if (unicodes == 0)
    {
        return -1;
    }
    const uint16_t* const codes = unicodes;
    return interpolationSearch(listSize, unicode, [codes](int i) { return codes[i]; });
}
} // namespace hmi
