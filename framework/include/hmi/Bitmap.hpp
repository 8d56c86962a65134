#ifndef HMI_BITMAP_HPP
#define HMI_BITMAP_HPP

#include <hmi/hal/Types.hpp>

namespace hmi
{
/// A bitmap is a 16-bit id into the generated, read-only bitmap table, plus the class-wide
/// state that answers every lookup: the registered table and, once memory is given for it,
/// the cache and the dynamic bitmaps whose ids follow the generated ones.
///
/// Id ranges: 0 .. numberOfBitmaps - 1 are generated bitmaps; numberOfBitmaps ..
/// numberOfBitmaps + numberOfDynamicBitmaps - 1 are dynamic bitmaps; BITMAP_ANIMATION_STORAGE
/// is the HAL's animation storage; anything else names no bitmap and reads as an empty,
/// 0 x 0 RGB565 bitmap without data.
///
/// All state is class-wide, unguarded and used from the GUI thread only.
class Bitmap
{
public:
    /// Pixel formats. The values are stored in 5 bits of the generated table.
    enum BitmapFormat
    {
        RGB565 = 0,              ///< 16 bits per pixel; optional alpha plane of one byte per pixel
        RGB888 = 1,              ///< 3 bytes per pixel: blue, green, red
        ARGB8888 = 2,            ///< 32-bit 0xAARRGGBB per pixel, little-endian
        BW = 3,                  ///< 1 bit per pixel, lines padded to whole bytes
        BW_RLE = 4,              ///< run-length coded 1-bit data
        GRAY2 = 5,               ///< 2 bits per pixel, lines padded to whole bytes
        GRAY4 = 6,               ///< 4 bits per pixel, lines padded to whole bytes
        ARGB2222 = 7,            ///< 1 byte per pixel
        ABGR2222 = 8,            ///< 1 byte per pixel
        RGBA2222 = 9,            ///< 1 byte per pixel
        BGRA2222 = 10,           ///< 1 byte per pixel
        L8 = 11,                 ///< 1-byte palette index per pixel; the palette is the extra data
        A4 = 12,                 ///< 4-bit alpha per pixel, lines padded to whole bytes
        CUSTOM = 13,             ///< opaque data of a caller-defined size (dynamic bitmaps only)
        COMPRESSED_RGB565 = 14,  ///< compressed; reads as RGB565 once cached
        COMPRESSED_RGB888 = 15,  ///< compressed; reads as RGB888 once cached
        COMPRESSED_ARGB8888 = 16 ///< compressed; reads as ARGB8888 once cached
    };

    /// Format of the entries of an L8 palette (byte 0 of the palette).
    enum ClutFormat
    {
        CLUT_FORMAT_L8_ARGB8888 = 0, ///< 4 bytes per entry, 0xAARRGGBB little-endian
        CLUT_FORMAT_L8_RGB888 = 1,   ///< 3 bytes per entry: blue, green, red
        CLUT_FORMAT_L8_RGB565 = 2    ///< 2 bytes per entry: an RGB565 value
    };

    /// Compression of the index data of an L8 bitmap (byte 1 of the palette).
    enum Compression
    {
        COMPRESSION_L8_NONE = 0,
        COMPRESSION_L8_L4 = 1,
        COMPRESSION_L8_RLE = 2,
        COMPRESSION_L8_LZW9 = 3
    };

    /// One entry of the generated bitmap table.
    ///
    /// The 5-bit format is split over the top three bits of the two words that hold the
    /// 13-bit solid rectangle width and height: format = format_hi * 8 + format_lo.
    struct BitmapData
    {
        const uint8_t* data;      ///< pixel data (or compressed data)
        const uint8_t* extraData; ///< alpha plane for RGB565, palette for L8; null when absent
        uint16_t width;
        uint16_t height;
        uint16_t solidRect_x; ///< largest known fully opaque rectangle, relative to the bitmap
        uint16_t solidRect_y;
        uint16_t solidRect_width : 13;
        uint16_t format_hi : 3;
        uint16_t solidRect_height : 13;
        uint16_t format_lo : 3;

        BitmapFormat getFormat() const { return static_cast<BitmapFormat>((format_hi << 3) | format_lo); }
    };

    /// The record of one dynamic bitmap slot.
    struct DynamicBitmapData
    {
        Rect solid;
        uint16_t width;
        uint16_t height;
        uint8_t format : 5;
        uint8_t inuse : 1;
        uint8_t extra : 2;       ///< ClutFormat of an L8 dynamic bitmap
        uint8_t customSubformat; ///< palette size - 1 for L8, caller-defined for CUSTOM
    };

    /// Where an id's data lives in the cache block, or null.
    struct CacheTableEntry
    {
        uint8_t* data;
    };

    /// Block length of the RLE-compressed formats.
    static const uint16_t RLE_BLOCK_SIZE = 1024;

    Bitmap(const BitmapId id = BITMAP_INVALID) : bitmapId(id) {}

    operator BitmapId() const { return bitmapId; }

    BitmapId getId() const { return bitmapId; }

    // Lookups. Each one first asserts that a table is registered; an id that names no bitmap
    // is no error and reads as an empty RGB565 bitmap without data.

    uint16_t getWidth() const;
    uint16_t getHeight() const;
    /// (0, 0, getWidth(), getHeight()).
    Rect getRect() const;
    /// The largest known fully opaque rectangle, relative to the bitmap's top-left corner.
    Rect getSolidRect() const;
    /// False exactly when the solid rectangle covers the whole bitmap.
    bool hasTransparentPixels() const;
    /// A cached compressed bitmap reads as its uncompressed format.
    BitmapFormat getFormat() const;
    /// The cache copy when cached, else the generated data.
    const uint8_t* getData() const;
    /// Alpha plane (RGB565) or palette (L8); null when there is none.
    const uint8_t* getExtraData() const;

    /// Registers the generated table once; later calls are ignored. The cache memory and the
    /// dynamic bitmap count are handed to setCache().
    static void registerBitmapDatabase(const BitmapData* data, const uint16_t n, uint16_t* cachep = 0,
                                       uint32_t csize = 0, uint32_t numberOfDynamicBitmaps = 0);

    // Size queries in bytes, as the data is laid out in the cache (every size a multiple of 4).

    /// Pixel data plus extra data.
    static uint32_t getSizeOfBitmap(BitmapId id);
    /// Pixel data only.
    static uint32_t getSizeOfBitmapData(BitmapId id);
    /// Alpha plane or palette only.
    static uint32_t getSizeOfBitmapExtraData(BitmapId id);

    // The cache and the dynamic bitmaps share one caller-supplied block: cache table (one
    // pointer per id), allocation table (ids in placement order), dynamic bitmap records, then
    // the data area, every block in it word aligned. Without cache memory every operation
    // answers false, null or BITMAP_INVALID.

    /// Takes `size` bytes at `memory` for the cache and `numberOfDynamicBitmaps` slots. Does
    /// nothing when a cache is already set or size is 0.
    static void setCache(uint16_t* memory, uint32_t size, uint32_t numberOfDynamicBitmaps = 0);
    /// Drops every reference to cache memory; the registered table stays.
    static void removeCache();
    /// Empties the cache: no bitmap cached, no dynamic bitmap in use.
    static void clearCache();
    /// Copies a generated bitmap (or reserves a dynamic one's space) into the cache.
    static bool cache(BitmapId id);
    /// Caches every generated bitmap; asserts that each one fits.
    static bool cacheAll();
    /// Gives the cache block of the cached `out` to the uncached generated `in` of equal size.
    static bool cacheReplaceBitmap(BitmapId out, BitmapId in);
    /// Removes a bitmap from the cache. Memory at the end of the data area is freed at once; a
    /// hole in the middle is reclaimed by the compaction before the next allocation.
    static bool cacheRemoveBitmap(BitmapId id);
    static const uint8_t* cacheGetAddress(BitmapId id);
    static bool cacheIsCached(BitmapId id);
    /// Moves the cached blocks down over the holes left by removals.
    static void compactCache();

    // Decompression into the cache: afterwards the bitmap reads as its uncompressed format.

    /// False for a dynamic, unknown or already cached id, for a bitmap that is not compressed,
    /// when the cache cannot hold it and when its data turns out to be corrupt (nothing stays
    /// cached then). `buffer` is the LZW9 dictionary, 512 entries of 4 bytes (2048 bytes); it
    /// may be null for the other methods.
    static bool decompress(BitmapId id, uint16_t* buffer = 0);
    static bool decompressRGB(BitmapId id);
    static bool decompressL8(BitmapId id, uint16_t* buffer);
    // The whole bitmap into dst (which holds getSizeOfBitmap(id) bytes); false on corrupt data.
    static bool decompressRGB565(uint16_t* dst, BitmapId id);
    static bool decompressRGB888(uint8_t* dst, BitmapId id);
    static bool decompressARGB8888(uint8_t* dst, BitmapId id);
    /// Returned by the L8 decoders below when the data is corrupt.
    static const uint32_t DECOMPRESSION_FAILED = 0xFFFFFFFF;
    // The indices into dst; each returns the size of the block table in front of the palette
    // entries (0, 4 x blocks, 4 x (blocks + 1)) or DECOMPRESSION_FAILED.
    static uint32_t decompressL8_L4(uint8_t* dst, BitmapId id);
    static uint32_t decompressL8_RLE(uint8_t* dst, BitmapId id);
    static uint32_t decompressL8_LZW9(uint8_t* dst, BitmapId id, uint16_t* dictionary);

    // Dynamic bitmaps: created at run time with ids numberOfBitmaps + slot.

    /// L8 becomes an L8 bitmap with 256 palette entries; CUSTOM and the compressed formats are
    /// not supported.
    static BitmapId dynamicBitmapCreate(const uint16_t width, const uint16_t height, BitmapFormat format,
                                        ClutFormat clutFormat = CLUT_FORMAT_L8_ARGB8888);
    /// Indices followed by a palette of clutSize (1 .. 256) entries, its header written.
    static BitmapId dynamicBitmapCreateL8(const uint16_t width, const uint16_t height, ClutFormat clutFormat,
                                          uint16_t clutSize = 256);
    /// `size` bytes of caller-defined data.
    static BitmapId dynamicBitmapCreateCustom(const uint16_t width, const uint16_t height,
                                              uint8_t customSubformat, uint32_t size);
    /// Pixels in the caller's memory; nothing is taken from the cache.
    static BitmapId dynamicBitmapCreateExternal(const uint16_t width, const uint16_t height,
                                                const void* pixels, BitmapFormat format,
                                                uint8_t customSubformat = 0);
    /// A dynamic copy of a generated or dynamic bitmap.
    static BitmapId dynamicBitmapCreateCopy(const BitmapId id);
    /// Fills a dynamic bitmap of the frame-buffer format.
    static void dynamicBitmapFill(const BitmapId id, const colortype color, const uint8_t alpha = 255);
    static void dynamicBitmapFillRect(const BitmapId id, const Rect& rect, const colortype color,
                                      const uint8_t alpha = 255);
    static bool dynamicBitmapDelete(BitmapId id);
    static bool dynamicBitmapSetSolidRect(BitmapId id, const Rect& solidRect);
    /// Grows the solid rectangle by `rect` (which must be fully opaque) where the result is
    /// still covered by opaque pixels; false when the rectangle is not taken.
    static bool dynamicBitmapAddSolidRect(BitmapId id, const Rect& rect);
    static bool isDynamicBitmap(BitmapId id);
    static bool isCustomDynamicBitmap(BitmapId id);
    /// The pixel address of a dynamic bitmap, else null.
    static void* dynamicBitmapGetAddress(BitmapId id);
    static uint8_t dynamicBitmapGetCustomSubformat(BitmapId id);
    static uint16_t dynamicBitmapGetNumberOfBitmaps();
    /// The first slot not in use; numberOfDynamicBitmaps when all are.
    static uint16_t firstFreeDynamicBitmapId();

private:
    static uint32_t align4(uint32_t size) { return (size + 3) & ~3U; }
    static uint32_t paletteSize(uint8_t clutFormat, uint32_t entries);
    static uint32_t generatedPaletteSize(const uint8_t* palette);
    static bool isGeneratedBitmap(BitmapId id) { return id < numberOfBitmaps; }
    static bool cacheInternal(BitmapId id, uint32_t size, bool copy = true);
    static bool copyBitmapToCache(BitmapId id, uint8_t* const dst);
    static uint8_t* dataAreaStart();
    static uint32_t headerSize();
    static bool isInsideCache(const uint8_t* p);
    static uint32_t blockSizeInCache(BitmapId id);
    static bool hasAlphaChannel(BitmapFormat format, uint8_t clutFormat);
    static BitmapId createDynamic(uint16_t width, uint16_t height, BitmapFormat format, uint8_t extra,
                                  uint8_t customSubformat, bool solid, uint16_t& slot);

    BitmapId bitmapId;

    static const BitmapData* bitmaps;
    static uint16_t numberOfBitmaps;
    static DynamicBitmapData* dynBitmaps;
    static uint16_t numberOfDynamicBitmaps;
    static CacheTableEntry* cacheTable;
    static BitmapId* allocationTable;
    static uint8_t* nextFreeData;
    static uint16_t nextAllocationIndex;
    static uint32_t memoryRemaining;
    static uint32_t totalMemory;
    static uint16_t uncachedCount;

    // Tests reset the class-wide state between tables.
    friend class BitmapTestAccess;
};

} // namespace hmi

#endif
