#ifndef HMI_COMPRESSEDUNMAPPEDFONTCACHE_HPP
#define HMI_COMPRESSEDUNMAPPEDFONTCACHE_HPP

// A fixed 4096-byte cache for compressed fonts whose glyph records live in external flash.
// Laid out like CompressedFontCache: decompressed images grow upward from the start, keys
// downward from the end. A key holds the flash address of the record, the record copied out
// of flash and, once decompressed, the image. The compressed data is read through the flash
// reader in 16-byte chunks. A clear invalidates every record and image handed out before.

#include <hmi/CompressedFontCache.hpp>
#include <hmi/Font.hpp>
#include <hmi/hal/FlashDataReader.hpp>

namespace hmi
{
class CompressedUnmappedFontCache
{
public:
    struct BitmapFontCacheKey
    {
        const GlyphNode* glyphNodeSrc; ///< the record's address in flash
        GlyphNode glyphNodeCopy;       ///< the record copied out of flash
        const uint8_t* pixels;         ///< null until the image is decompressed
    };

    static constexpr int cacheSizeBytes = 4096;
    static constexpr int cacheWords = cacheSizeBytes / 4;
    /// The largest image that can ever be cached: the cache less one key.
    static constexpr int maxGlyphBytes = cacheSizeBytes - static_cast<int>(sizeof(BitmapFontCacheKey));
    /// Bytes read from flash at a time while decompressing.
    static constexpr uint32_t flashChunkBytes = 16;

    /// The cached copy of the record at src, or null.
    static GlyphNode* hasCachedGlyphNode(const GlyphNode* src);
    /// The cached copy of the record at src (null if none) and its image (null if none yet).
    static GlyphNode* hasCachedGlyphData(const GlyphNode* src, const uint8_t*& pixelData);
    /// A new key for src; returns its record slot for the caller to fill.
    static GlyphNode* cacheGlyphNode(const GlyphNode* src);
    /// Decompresses the image of the record cached for src, reading compressedData through
    /// reader; null when src has no key or the image can never fit.
    static const uint8_t* cacheGlyphData(const GlyphNode* src, const uint8_t* compressedData,
                                         FlashDataReader* reader);
    static void clearCache();
    /// Writes the decompressed image of glyph at pixelsTop; returns the end of what it wrote.
    static uint8_t* decompressGlyph(uint8_t* pixelsTop, const GlyphNode* glyph, const uint8_t* compressedData,
                                    FlashDataReader* reader);
    static void unableToCache(const GlyphNode* glyph, int byteSize);

    static int getClearCounter() { return cacheClearCounter; }
    static int getGlyphsAllocated() { return glyphsAllocated; }
    static int freeBytes();

private:
    static BitmapFontCacheKey* keyAt(int index);
    static BitmapFontCacheKey* findKey(const GlyphNode* src);

    alignas(8) static uint32_t bitmapFontCache[cacheWords];
    static uint8_t* pixelsTop;
    static int glyphsAllocated;
    static int cacheClearCounter;
};
} // namespace hmi

#endif
