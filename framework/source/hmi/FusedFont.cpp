/*
 * Passes every character except Hangul syllables to GeneratedFont; a Hangul syllable gets the
 * reused fusedNode and null pixel data instead.
 */
#include <hmi/FusedFont.hpp>

namespace hmi
{
const GlyphNode* FusedFont::getGlyph(UnicodeChar unicode, const uint8_t*& pixelData,
                                     uint8_t& bitsPerPixel) const
{
    if (!isHangulSyllable(unicode))
    {
        return GeneratedFont::getGlyph(unicode, pixelData, bitsPerPixel);
    }
    fusedNode.unicode = unicode;
    bitsPerPixel = 1;
    pixelData = 0;
    return &fusedNode;
}
} // namespace hmi
