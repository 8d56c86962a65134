/*
 * Finds a glyph in the font's list by interpolation search and turns to the font's fallback
 * character when the code has none.
 */
#include <hmi/ConstFont.hpp>
#include <hmi/UnicodeSearch.hpp>

namespace hmi
{
const GlyphNode* ConstFont::getGlyph(UnicodeChar unicode, const uint8_t*& pixelData,
                                     uint8_t& bitsPerPixel) const
{
    // These codes must not show the fallback glyph; the output arguments stay untouched.
    if (unicode == 0 || unicode == 0x000A || isInvisibleZeroWidth(unicode))
    {
        return 0;
    }
    const GlyphNode* glyph = find(unicode);
    if (glyph == 0)
    {
        glyph = find(getFallbackChar());
        if (glyph == 0)
        {
            return 0;
        }
    }
    pixelData = getPixelData(glyph);
    bitsPerPixel = getBitsPerPixel();
    return glyph;
}

const GlyphNode* ConstFont::find(UnicodeChar unicode) const
{
    if (glyphList == 0)
    {
        return 0;
    }
    const GlyphNode* const list = glyphList;
    // The search relies on the list being sorted by ascending unicode.
    const int index = interpolationSearch(listSize, unicode, [list](int i) { return list[i].unicode; });
    return index < 0 ? 0 : &glyphList[index];
}
} // namespace hmi
