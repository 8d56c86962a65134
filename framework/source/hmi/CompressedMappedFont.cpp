/*
 * Returns a glyph's decompressed pixels from CompressedFontCache, and on a miss locates its
 * compressed data by code page and has the cache decompress it.
 */
#include <hmi/CompressedFontCache.hpp>
#include <hmi/CompressedMappedFont.hpp>

namespace hmi
{
const uint8_t* CompressedMappedFont::getPixelData(const GlyphNode* glyph) const
{
    if (glyph == 0 || glyphData == 0)
    {
        return 0;
    }
    const uint8_t* cached = CompressedFontCache::hasCachedGlyph(glyph);
    if (cached != 0)
    {
        return cached;
    }
    const uint8_t* page = glyphData[glyph->unicode / CODES_PER_PAGE];
    if (page == 0)
    {
        return 0;
    }
    // The offset counts from the start of the page's data, not of the whole font's.
    return CompressedFontCache::cacheGlyph(glyph, page + (glyph->dataOffset & DATA_OFFSET_MASK));
}
} // namespace hmi
