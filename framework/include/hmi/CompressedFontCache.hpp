#ifndef HMI_COMPRESSEDFONTCACHE_HPP
#define HMI_COMPRESSEDFONTCACHE_HPP

// A fixed 4096-byte cache of decompressed glyph images of compressed mapped fonts.
//
// Pixel data grows upward from the start of the array; the keys {glyph, pixels} grow
// downward from its end, key i ending i keys before the end. When a new image does not fit
// the free space between the two, the whole cache is cleared: every pointer handed out
// before a clear is invalid after it.
//
// Compressed glyph images are 4 bits per pixel with byte-aligned rows, so an image takes
// (width + 1) / 2 * height bytes. The top two bits of the glyph's dataOffset name the
// algorithm (GlyphCompression below); nibbles are read and written low nibble first.

#include <hmi/Font.hpp>
#include <hmi/hal/FlashDataReader.hpp>

namespace hmi
{
/// Compression algorithms of glyph images, stored in the top two bits of dataOffset.
enum GlyphCompression
{
    GLYPH_UNCOMPRESSED = 0,      ///< bytes as stored (3 is read the same way)
    GLYPH_ZERO_RUNS = 1,         ///< nibble 0 is followed by a count c: c + 1 zeros
    GLYPH_ZERO_AND_FULL_RUNS = 2 ///< nibbles 0 and 15 are followed by a count c: c + 1 times
};

class CompressedFontCache
{
public:
    struct BitmapFontCacheKey
    {
        const void* glyphNode;
        const uint8_t* pixels;
    };

    static constexpr int cacheSizeBytes = 4096;
    static constexpr int cacheWords = cacheSizeBytes / 4;
    /// The largest image that can ever be cached: the cache less one key.
    static constexpr int maxGlyphBytes = cacheSizeBytes - static_cast<int>(sizeof(BitmapFontCacheKey));

    /// The cached image of glyph, or null.
    static const uint8_t* hasCachedGlyph(const GlyphNode* glyph);
    /// Decompresses the image of glyph from compressedData into the cache (clearing it when
    /// full) and returns it; null when the image can never fit (reported to unableToCache).
    static const uint8_t* cacheGlyph(const GlyphNode* glyph, const uint8_t* compressedData);
    /// Empties the cache once no frame-buffer transfer can still read from it.
    static void clearCache();
    /// Writes the decompressed image of glyph at pixelsTop; returns the end of what it wrote.
    static uint8_t* decompressGlyph(uint8_t* pixelsTop, const GlyphNode* glyph,
                                    const uint8_t* compressedData);
    /// Reports a glyph too large for the cache; it is then drawn without pixels.
    static void unableToCache(const GlyphNode* glyph, int byteSize);

    /// Bytes of a glyph's decompressed image.
    static uint32_t decompressedSize(const GlyphNode* glyph)
    {
        return static_cast<uint32_t>((glyph->width() + 1) / 2) * glyph->height();
    }
    /// Number of clears so far.
    static int getClearCounter() { return cacheClearCounter; }
    static int getGlyphsAllocated() { return glyphsAllocated; }
    /// Free bytes between the pixel data and the keys.
    static int freeBytes();

private:
    static BitmapFontCacheKey* keyAt(int index);

    alignas(8) static uint32_t bitmapFontCache[cacheWords];
    static uint8_t* pixelsTop;
    static int glyphsAllocated;
    static int cacheClearCounter;
};
} // namespace hmi

#endif
