/*
 * Keeps decompressed glyph images in one static array. Pixels grow upwards from the start while
 * keys grow downwards from the end, and the gap between them is the free space. When a glyph no
 * longer fits, the whole cache is emptied, so a pixel pointer is good only until the next clear.
 * hasCachedGlyph has to be asked before cacheGlyph, which adds a key without looking for an
 * existing one.
 */
#include <hmi/CompressedFontCache.hpp>
#include <hmi/GlyphDecompressor.hpp>
#include <hmi/Utils.hpp>
#include <hmi/hal/HAL.hpp>
#include <hmi/lcd/Paint.hpp>

#include <cstring>

namespace hmi
{
alignas(8) uint32_t CompressedFontCache::bitmapFontCache[CompressedFontCache::cacheWords];
uint8_t* CompressedFontCache::pixelsTop = reinterpret_cast<uint8_t*>(CompressedFontCache::bitmapFontCache);
int CompressedFontCache::glyphsAllocated = 0;
int CompressedFontCache::cacheClearCounter = 0;

CompressedFontCache::BitmapFontCacheKey* CompressedFontCache::keyAt(int index)
{
    // Key 0 ends at the array's end and key 1 lies just below it; index -1 gives the end itself,
    // which freeBytes relies on when the cache is empty.
    uint8_t* const end = reinterpret_cast<uint8_t*>(bitmapFontCache) + cacheSizeBytes;
    return reinterpret_cast<BitmapFontCacheKey*>(end - sizeof(BitmapFontCacheKey) * (index + 1));
}

int CompressedFontCache::freeBytes()
{
    // keyAt(glyphsAllocated - 1) is the lowest key, or the end of the array without keys.
    return static_cast<int>(reinterpret_cast<uint8_t*>(keyAt(glyphsAllocated - 1)) - pixelsTop);
}

const uint8_t* CompressedFontCache::hasCachedGlyph(const GlyphNode* glyph)
{
    for (int i = 0; i < glyphsAllocated; ++i)
    {
        const BitmapFontCacheKey* key = keyAt(i);
        if (key->glyphNode == glyph)
        {
            return key->pixels;
        }
    }
    return 0;
}

const uint8_t* CompressedFontCache::cacheGlyph(const GlyphNode* glyph, const uint8_t* compressedData)
{
    if (glyph == 0 || compressedData == 0)
    {
        return 0;
    }
    const int size = static_cast<int>(decompressedSize(glyph));
    // Refused before any clearing, so an oversized glyph does not cost the glyphs already cached.
    if (size > maxGlyphBytes)
    {
        unableToCache(glyph, size);
        return 0;
    }
    // The new key takes room from the same gap, so its size counts as well.
    if (freeBytes() < size + static_cast<int>(sizeof(BitmapFontCacheKey)))
    {
        clearCache();
    }
    uint8_t* const pixels = pixelsTop;
    pixelsTop = decompressGlyph(pixelsTop, glyph, compressedData);
    // The address may have held another glyph before a clear, so the written bytes are flushed and
    // the texture cache invalidated before the pointer is handed out.
    paint::flushLine(reinterpret_cast<uint32_t*>(pixels), size);
    paint::invalidateTextureCache();
    BitmapFontCacheKey* key = keyAt(glyphsAllocated++);
    key->glyphNode = glyph;
    key->pixels = pixels;
    return pixels;
}

void CompressedFontCache::clearCache()
{
    if (HAL::getInstance() != 0)
    {
        HAL::getInstance()->lockUnlockFrameBuffer();
    }
    glyphsAllocated = 0;
    cacheClearCounter++;
    pixelsTop = reinterpret_cast<uint8_t*>(bitmapFontCache);
}

uint8_t* CompressedFontCache::decompressGlyph(uint8_t* top, const GlyphNode* glyph,
                                              const uint8_t* compressedData)
{
    const uint32_t size = decompressedSize(glyph);
    // The top two bits of dataOffset select the coding; values other than the two run codings mean
    // size bytes stored as they are.
    switch (glyph->dataOffset >> 30)
    {
    case GLYPH_ZERO_RUNS:
    case GLYPH_ZERO_AND_FULL_RUNS:
    {
        const uint8_t* src = compressedData;
        decodeGlyphRuns(top, size, (glyph->dataOffset >> 30) == GLYPH_ZERO_AND_FULL_RUNS,
                        [&src]() { return *src++; });
        break;
    }
    default:
        std::memcpy(top, compressedData, size);
        break;
    }
    return top + size;
}

void CompressedFontCache::unableToCache(const GlyphNode* glyph, int byteSize)
{
    hmi_printf("Glyph 0x%04X needs %d bytes, more than the compressed font cache holds\n",
               glyph ? glyph->unicode : 0, byteSize);
}
} // namespace hmi
