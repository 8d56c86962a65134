/*
 * Serves glyphs from a font whose records and images are read through the installed
 * FlashDataReader. The address of a record in glyphList serves as the cache key and as the read
 * source, and is not dereferenced here. The single-argument getGlyph brings the record into
 * CompressedUnmappedFontCache, and the overload with pixelData then adds the decompressed image to
 * the same cache entry.
 */
#include <hmi/CompressedUnmappedDataFont.hpp>
#include <hmi/CompressedUnmappedFontCache.hpp>

#include <hmi/hal/HAL.hpp>

namespace hmi
{
namespace
{
/// Mask of the data location in a compressed glyph's dataOffset.
const uint32_t DATA_OFFSET_MASK = 0x3FFFFFFF;
} // namespace

const GlyphNode* CompressedUnmappedDataFont::getGlyph(UnicodeChar unicode) const
{
    const int index = lookupUnicode(unicode);
    if (index < 0 || glyphList == 0)
    {
        return 0;
    }
    const GlyphNode* const src = glyphList + index;
    GlyphNode* node = CompressedUnmappedFontCache::hasCachedGlyphNode(src);
    if (node != 0)
    {
        return node;
    }
    FlashDataReader* const reader = HAL::getInstalledFlashDataReader();
    // Without a reader no key is allocated, since its record could not be filled.
    if (reader == 0)
    {
        return 0;
    }
    node = CompressedUnmappedFontCache::cacheGlyphNode(src);
    reader->copyData(src, node, sizeof(GlyphNode));
    return node;
}

const GlyphNode* CompressedUnmappedDataFont::getGlyph(UnicodeChar unicode, const uint8_t*& pixelData,
                                                      uint8_t& bitsPerPixel) const
{
    const int index = lookupUnicode(unicode);
    if (index < 0 || glyphList == 0)
    {
        return 0;
    }
    const GlyphNode* const src = glyphList + index;
    const uint8_t* cachedPixels = 0;
    const GlyphNode* node = CompressedUnmappedFontCache::hasCachedGlyphData(src, cachedPixels);
    bitsPerPixel = 4;
    if (node != 0 && cachedPixels != 0)
    {
        pixelData = cachedPixels;
        return node;
    }
    node = getGlyph(unicode);
    if (node == 0)
    {
        return 0;
    }
    pixelData = 0;
    FlashDataReader* const reader = HAL::getInstalledFlashDataReader();
    // A glyph without width, such as a space, is valid with null pixels.
    if (node->width() == 0 || reader == 0 || glyphDataList == 0)
    {
        return node;
    }
    // Each page covers 2048 codes: 0x0905 is 2309, which falls in page 1.
    const uint8_t* page = glyphDataList[unicode / 2048];
    if (page == 0)
    {
        return node;
    }
    pixelData = CompressedUnmappedFontCache::cacheGlyphData(src, page + (node->dataOffset & DATA_OFFSET_MASK),
                                                            reader);
    // Caching the image may have cleared the cache and moved the record.
    return CompressedUnmappedFontCache::hasCachedGlyphNode(src);
}

// Always null: pixels are handed out only by the getGlyph overload with pixelData.
const uint8_t* CompressedUnmappedDataFont::getPixelData(const GlyphNode* /*glyph*/) const
{
    return 0;
}
} // namespace hmi
