/*
 * Joins a compiled-in font with glyphs held in a FontCache, asking the compiled font first and the
 * cache second. getGlyph picks the glyph record, then getPixelData decides which of the two owns
 * it and so where its pixels are. The GSUB and contextual forms tables come from this object when
 * set, otherwise from flashFont.
 */
#include <hmi/CachedFont.hpp>
#include <hmi/FontCache.hpp>

namespace hmi
{
CachedFont::CachedFont()
    : GeneratedFont(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), fontId(0), cache(0), flashFont(0)
{
}

CachedFont::CachedFont(const BinaryFontData* data, FontId id, FontCache* fontCache,
                       const GeneratedFont* compiledFont)
    : GeneratedFont(0, data->numberOfGlyphs, data->fontHeight, data->baseline, data->pixAboveTop,
                    data->pixBelowBottom, data->bitsPerPixel, data->byteAlignRow, data->maxLeft,
                    data->maxRight, 0, 0, data->fallbackChar, data->ellipsisChar, 0, 0),
      fontId(id), cache(fontCache), flashFont(compiledFont)
{
}

const GlyphNode* CachedFont::getGlyph(UnicodeChar unicode, const uint8_t*& pixelData,
                                      uint8_t& bitsPerPixel) const
{
    auto lookup = [this](UnicodeChar code) -> const GlyphNode*
    {
        const GlyphNode* glyph = flashFont ? flashFont->find(code) : 0;
        if (glyph == 0 && cache != 0)
        {
            glyph = cache->getGlyph(code, fontId);
        }
        return glyph;
    };
    const GlyphNode* glyph = lookup(unicode);
    // Code 0 and the line feed get no fallback glyph; for other codes the fallback character is
    // looked up, flashFont's own when there is one.
    if (glyph == 0 && unicode != 0 && unicode != 0x000A)
    {
        glyph = lookup(flashFont ? flashFont->getFallbackChar() : getFallbackChar());
    }
    if (glyph == 0)
    {
        return 0;
    }
    pixelData = getPixelData(glyph);
    bitsPerPixel = getBitsPerPixel();
    return glyph;
}

const uint8_t* CachedFont::getPixelData(const GlyphNode* glyph) const
{
    if (glyph == 0)
    {
        return 0;
    }
    // A glyph held by the cache is never passed to flashFont; without cached pixels the result is
    // null, so getGlyph can return a glyph with null pixelData.
    if (cache != 0 && cache->holds(glyph))
    {
        return FontCache::isCached(glyph) ? FontCache::getPixelData(glyph) : 0;
    }
    return flashFont ? flashFont->getPixelData(glyph) : 0;
}

const uint16_t* CachedFont::getGSUBTable() const
{
    if (gsubTable != 0)
    {
        return gsubTable;
    }
    return flashFont ? flashFont->getGSUBTable() : 0;
}

const FontContextualFormsTable* CachedFont::getContextualFormsTable() const
{
    if (arabicTable != 0)
    {
        return arabicTable;
    }
    return flashFont ? flashFont->getContextualFormsTable() : 0;
}
} // namespace hmi
