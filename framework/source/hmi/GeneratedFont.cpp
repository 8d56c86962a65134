/*
 * Finds a glyph's pixels at dataOffset within the page for its code, giving null when glyph, table
 * or page is missing.
 */
#include <hmi/GeneratedFont.hpp>

namespace hmi
{
const uint8_t* GeneratedFont::getPixelData(const GlyphNode* glyph) const
{
    if (glyph == 0 || glyphData == 0)
    {
        return 0;
    }
    const uint8_t* page = glyphData[glyph->unicode / CODES_PER_PAGE];
    return page == 0 ? 0 : page + glyph->dataOffset;
}

int8_t GeneratedFont::getKerning(UnicodeChar prevChar, const GlyphNode* glyph) const
{
    return findKerning(kerningData, prevChar, glyph);
}
} // namespace hmi
