/*
 * Caches glyph records and decompressed images for fonts whose data is read through a
 * FlashDataReader. One static array holds both: images grow upwards from its start, keys with a
 * copy of the glyph record grow downwards from its end. A glyph enters in two steps, first
 * cacheGlyphNode for the key and record, then cacheGlyphData for the image, which needs that key.
 * When space runs out everything is dropped at once, so pointers to records and pixels end with
 * the next clear.
 */
#include <hmi/CompressedUnmappedFontCache.hpp>
#include <hmi/GlyphDecompressor.hpp>
#include <hmi/Utils.hpp>
#include <hmi/hal/HAL.hpp>
#include <hmi/lcd/Paint.hpp>

namespace hmi
{
alignas(8) uint32_t CompressedUnmappedFontCache::bitmapFontCache[CompressedUnmappedFontCache::cacheWords];
uint8_t* CompressedUnmappedFontCache::pixelsTop =
    reinterpret_cast<uint8_t*>(CompressedUnmappedFontCache::bitmapFontCache);
int CompressedUnmappedFontCache::glyphsAllocated = 0;
int CompressedUnmappedFontCache::cacheClearCounter = 0;

CompressedUnmappedFontCache::BitmapFontCacheKey* CompressedUnmappedFontCache::keyAt(int index)
{
    uint8_t* const end = reinterpret_cast<uint8_t*>(bitmapFontCache) + cacheSizeBytes;
    return reinterpret_cast<BitmapFontCacheKey*>(end - sizeof(BitmapFontCacheKey) * (index + 1));
}

int CompressedUnmappedFontCache::freeBytes()
{
    // keyAt(glyphsAllocated - 1) is the lowest key, or the end of the array without keys.
    return static_cast<int>(reinterpret_cast<uint8_t*>(keyAt(glyphsAllocated - 1)) - pixelsTop);
}

CompressedUnmappedFontCache::BitmapFontCacheKey* CompressedUnmappedFontCache::findKey(const GlyphNode* src)
{
    for (int i = 0; i < glyphsAllocated; ++i)
    {
        BitmapFontCacheKey* key = keyAt(i);
        if (key->glyphNodeSrc == src)
        {
            return key;
        }
    }
    return 0;
}

GlyphNode* CompressedUnmappedFontCache::hasCachedGlyphNode(const GlyphNode* src)
{
    BitmapFontCacheKey* key = findKey(src);
    return key ? &key->glyphNodeCopy : 0;
}

GlyphNode* CompressedUnmappedFontCache::hasCachedGlyphData(const GlyphNode* src, const uint8_t*& pixelData)
{
    BitmapFontCacheKey* key = findKey(src);
    if (key == 0)
    {
        return 0;
    }
    // Null when only the record has been cached so far.
    pixelData = key->pixels;
    return &key->glyphNodeCopy;
}

GlyphNode* CompressedUnmappedFontCache::cacheGlyphNode(const GlyphNode* src)
{
    // Only the key is needed here; room for the image is checked by cacheGlyphData.
    if (freeBytes() < static_cast<int>(sizeof(BitmapFontCacheKey)))
    {
        clearCache();
    }
    BitmapFontCacheKey* key = keyAt(glyphsAllocated++);
    key->glyphNodeSrc = src;
    // The record starts empty; the caller fills it through the returned pointer.
    key->glyphNodeCopy = GlyphNode();
    key->pixels = 0;
    return &key->glyphNodeCopy;
}

const uint8_t* CompressedUnmappedFontCache::cacheGlyphData(const GlyphNode* src,
                                                           const uint8_t* compressedData,
                                                           FlashDataReader* reader)
{
    BitmapFontCacheKey* key = findKey(src);
    if (key == 0 || reader == 0)
    {
        return 0;
    }
    const int size = static_cast<int>(CompressedFontCache::decompressedSize(&key->glyphNodeCopy));
    // The key is already counted, so only the image has to fit in the gap.
    if (freeBytes() < size)
    {
        // Checked before clearing, so an oversized glyph leaves the other entries in place.
        if (size > maxGlyphBytes)
        {
            unableToCache(&key->glyphNodeCopy, size);
            return 0;
        }
        // Start over with this glyph's key as the only one.
        const GlyphNode copy = key->glyphNodeCopy;
        // The record was saved first because the key moves: one at index 5 goes to index 0, and
        // its old place becomes free space that pixels may overwrite.
        clearCache();
        key = keyAt(glyphsAllocated++);
        key->glyphNodeSrc = src;
        key->glyphNodeCopy = copy;
    }
    uint8_t* const pixels = pixelsTop;
    pixelsTop = decompressGlyph(pixelsTop, &key->glyphNodeCopy, compressedData, reader);
    paint::flushLine(reinterpret_cast<uint32_t*>(pixels), size);
    paint::invalidateTextureCache();
    key->pixels = pixels;
    return pixels;
}

void CompressedUnmappedFontCache::clearCache()
{
    if (HAL::getInstance() != 0)
    {
        // Called before the reset because later glyphs overwrite pixels that were handed out
        // earlier.
        HAL::getInstance()->lockUnlockFrameBuffer();
    }
    glyphsAllocated = 0;
    cacheClearCounter++;
    pixelsTop = reinterpret_cast<uint8_t*>(bitmapFontCache);
}

uint8_t* CompressedUnmappedFontCache::decompressGlyph(uint8_t* top, const GlyphNode* glyph,
                                                      const uint8_t* compressedData, FlashDataReader* reader)
{
    const uint32_t size = CompressedFontCache::decompressedSize(glyph);
    const uint32_t algorithm = glyph->dataOffset >> 30;
    // Any other value means uncompressed pixels, read straight to their place in the cache.
    if (algorithm != GLYPH_ZERO_RUNS && algorithm != GLYPH_ZERO_AND_FULL_RUNS)
    {
        reader->copyData(compressedData, top, size);
        return top + size;
    }
    // A stream never holds more than two bytes per image byte (see decodeGlyphRuns), so no
    // chunk reaches past that bound: the reader is never asked beyond the glyph's worst case.
    const uint32_t maxInput = 2 * size;
    // Compressed input passes through this stack buffer, so the decoder can take single bytes
    // without a reader call for each.
    uint8_t chunk[flashChunkBytes];
    uint32_t chunkUsed = 0;
    uint32_t chunkFilled = 0;
    uint32_t consumed = 0;
    decodeGlyphRuns(top, size, algorithm == GLYPH_ZERO_AND_FULL_RUNS,
                    [&]() -> uint8_t
                    {
                        // Both counters start at 0, so the first byte requested already triggers a
                        // read.
                        if (chunkUsed == chunkFilled)
                        {
                            const uint32_t left = maxInput - consumed;
                            // For an image of 10 bytes maxInput is 20, so once 20 bytes have been
                            // read and used the decoder gets zeros instead of further data.
                            if (left == 0)
                            {
                                return 0;
                            }
                            chunkFilled = left < flashChunkBytes ? left : flashChunkBytes;
                            reader->copyData(compressedData + consumed, chunk, chunkFilled);
                            consumed += chunkFilled;
                            chunkUsed = 0;
                        }
                        return chunk[chunkUsed++];
                    });
    return top + size;
}

void CompressedUnmappedFontCache::unableToCache(const GlyphNode* glyph, int byteSize)
{
    hmi_printf("Glyph 0x%04X needs %d bytes, more than the unmapped font cache holds\n",
               glyph ? glyph->unicode : 0, byteSize);
}
} // namespace hmi
