// Bitmap lookups and size queries.
//
// Every lookup dispatches on the id range: a generated id reads its entry of the registered
// table (or, once cached, the cache copy of its data), a dynamic id reads its slot record,
// the animation storage reads the HAL's third frame buffer and any other id reads as an
// empty RGB565 bitmap without data. Sizes are those of the data as laid out in the cache:
// every block is rounded up to whole 32-bit words so that copies and compaction move words.
//
// The cache and its allocator are in BitmapCache.cpp, decompression into the cache in
// BitmapDecompression.cpp and the dynamic bitmaps in DynamicBitmap.cpp.

#include <hmi/Bitmap.hpp>
#include <hmi/hal/HAL.hpp>
#include <hmi/lcd/LCD.hpp>

#include <cstring>

namespace hmi
{
// Null until registerBitmapDatabase() runs, which is the state the assertions in the lookups test
// for.
const Bitmap::BitmapData* Bitmap::bitmaps = 0;
// Doubles as the first dynamic id: a dynamic bitmap's record is at `id - numberOfBitmaps` in
// dynBitmaps, so with 100 generated bitmaps id 103 reads record 3.
uint16_t Bitmap::numberOfBitmaps = 0;
// Points into the cache block behind the allocation table. clearCache() sets it and resets every
// record, so the records do not outlive a clearCache() or removeCache().
Bitmap::DynamicBitmapData* Bitmap::dynBitmaps = 0;
uint16_t Bitmap::numberOfDynamicBitmaps = 0;
// Indexed by the whole id, for generated and dynamic bitmaps alike, unlike dynBitmaps, which needs
// the generated count subtracted.
Bitmap::CacheTableEntry* Bitmap::cacheTable = 0;
BitmapId* Bitmap::allocationTable = 0;
// Also serves as the sign that a cache exists: while it is null, caching, removal and compaction
// return without touching the tables.
uint8_t* Bitmap::nextFreeData = 0;
uint16_t Bitmap::nextAllocationIndex = 0;
// Counts only the bytes from nextFreeData to the end of the block. Holes left by removed blocks
// are not included until compaction has closed them.
uint32_t Bitmap::memoryRemaining = 0;
uint32_t Bitmap::totalMemory = 0;
// Removed blocks that still have an entry in allocationTable. A nonzero count makes
// cacheInternal() compact before it allocates.
uint16_t Bitmap::uncachedCount = 0;

namespace
{
// Reads byte by byte, so p needs no alignment and the host's byte order does not matter: the bytes
// 0x00, 0x01 give 256.
uint16_t readLittleEndian16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// Compressed formats read as their uncompressed counterpart once decoded into the cache.
Bitmap::BitmapFormat uncompressedFormat(Bitmap::BitmapFormat format)
{
    switch (format)
    {
    case Bitmap::COMPRESSED_RGB565:
        return Bitmap::RGB565;
    case Bitmap::COMPRESSED_RGB888:
        return Bitmap::RGB888;
    case Bitmap::COMPRESSED_ARGB8888:
        return Bitmap::ARGB8888;
    // Compressed L8 needs no case of its own: its compression is noted in the palette header, and
    // the format is L8 before and after decoding.
    default:
        return format;
    }
}
} // namespace

uint16_t Bitmap::getWidth() const
{
    HMI_ASSERT(bitmaps && "Bitmap database has not been initialized.");
    if (isGeneratedBitmap(bitmapId))
    {
        return bitmaps[bitmapId].width;
    }
    if (isDynamicBitmap(bitmapId))
    {
        return dynBitmaps[bitmapId - numberOfBitmaps].width;
    }
    if (bitmapId == BITMAP_ANIMATION_STORAGE)
    {
        // The frame buffer keeps its own orientation when the display is turned, so the sides swap
        // here and in getHeight(): a 480 x 272 buffer reads as 272 wide and 480 high under
        // rotate90.
        return HAL::DISPLAY_ROTATION == rotate90 ? HAL::FRAME_BUFFER_HEIGHT : HAL::FRAME_BUFFER_WIDTH;
    }
    return 0;
}

uint16_t Bitmap::getHeight() const
{
    HMI_ASSERT(bitmaps && "Bitmap database has not been initialized.");
    if (isGeneratedBitmap(bitmapId))
    {
        return bitmaps[bitmapId].height;
    }
    if (isDynamicBitmap(bitmapId))
    {
        return dynBitmaps[bitmapId - numberOfBitmaps].height;
    }
    if (bitmapId == BITMAP_ANIMATION_STORAGE)
    {
        return HAL::DISPLAY_ROTATION == rotate90 ? HAL::FRAME_BUFFER_WIDTH : HAL::FRAME_BUFFER_HEIGHT;
    }
    return 0;
}

Rect Bitmap::getRect() const
{
    return Rect(0, 0, static_cast<int16>(getWidth()), static_cast<int16>(getHeight()));
}

Rect Bitmap::getSolidRect() const
{
    HMI_ASSERT(bitmaps && "Bitmap database has not been initialized.");
    if (isGeneratedBitmap(bitmapId))
    {
        const BitmapData& bmp = bitmaps[bitmapId];
        return Rect(static_cast<int16>(bmp.solidRect_x), static_cast<int16>(bmp.solidRect_y),
                    static_cast<int16>(bmp.solidRect_width), static_cast<int16>(bmp.solidRect_height));
    }
    if (isDynamicBitmap(bitmapId))
    {
        return dynBitmaps[bitmapId - numberOfBitmaps].solid;
    }
    if (bitmapId == BITMAP_ANIMATION_STORAGE)
    {
        // The whole display counts as solid, in line with hasTransparentPixels(), which returns
        // false for this id.
        return Rect(0, 0, static_cast<int16>(HAL::DISPLAY_WIDTH), static_cast<int16>(HAL::DISPLAY_HEIGHT));
    }
    return Rect();
}

bool Bitmap::hasTransparentPixels() const
{
    HMI_ASSERT(bitmaps && "Bitmap database has not been initialized.");
    if (isGeneratedBitmap(bitmapId))
    {
        const BitmapData& bmp = bitmaps[bitmapId];
        // Judged from the recorded solid rectangle alone, without reading pixels: a 100 x 50
        // bitmap with a 100 x 49 solid part counts as transparent, one with a 100 x 50 part does
        // not.
        return !(bmp.solidRect_width >= bmp.width && bmp.solidRect_height >= bmp.height);
    }
    if (isDynamicBitmap(bitmapId))
    {
        const DynamicBitmapData& dyn = dynBitmaps[bitmapId - numberOfBitmaps];
        return !(dyn.solid.width >= dyn.width && dyn.solid.height >= dyn.height);
    }
    return false;
}

Bitmap::BitmapFormat Bitmap::getFormat() const
{
    HMI_ASSERT(bitmaps && "Bitmap database has not been initialized.");
    if (isGeneratedBitmap(bitmapId))
    {
        const BitmapFormat format = bitmaps[bitmapId].getFormat();
        // Must make the same cached test as getData(): once that returns decoded pixels, the
        // compressed format would make a reader misinterpret them.
        return cacheIsCached(bitmapId) ? uncompressedFormat(format) : format;
    }
    if (isDynamicBitmap(bitmapId))
    {
        return static_cast<BitmapFormat>(dynBitmaps[bitmapId - numberOfBitmaps].format);
    }
    if (bitmapId == BITMAP_ANIMATION_STORAGE)
    {
        return HAL::lcd().framebufferFormat();
    }
    return RGB565;
}

// A pointer into the cache holds only until the cache changes. Caching another bitmap may compact
// first and move this block, so fetch the address again after such a call.
const uint8_t* Bitmap::getData() const
{
    HMI_ASSERT(bitmaps && "Bitmap database has not been initialized.");
    if (isGeneratedBitmap(bitmapId))
    {
        return cacheIsCached(bitmapId) ? cacheTable[bitmapId].data : bitmaps[bitmapId].data;
    }
    if (isDynamicBitmap(bitmapId))
    {
        return cacheTable[bitmapId].data;
    }
    if (bitmapId == BITMAP_ANIMATION_STORAGE)
    {
        return reinterpret_cast<const uint8_t*>(HAL::getInstance()->getAnimationStorage());
    }
    return 0;
}

const uint8_t* Bitmap::getExtraData() const
{
    HMI_ASSERT(bitmaps && "Bitmap database has not been initialized.");
    if (isGeneratedBitmap(bitmapId))
    {
        const BitmapData& bmp = bitmaps[bitmapId];
        if (!bmp.extraData)
        {
            // Without this exit a cached bitmap that has no extra data would get the address just
            // behind its pixels, where the next block may begin.
            return 0;
        }
        if (!cacheIsCached(bitmapId))
        {
            return bmp.extraData;
        }
        // The cache holds the extra data right behind the pixels, word aligned.
        const uint32_t pixels = static_cast<uint32_t>(bmp.width) * bmp.height;
        // Has to match getSizeOfBitmapData(), which gives the offset copyBitmapToCache() writes
        // the extra data at. For 5 x 3 pixels, L8 takes 15 bytes and its palette starts at 16;
        // RGB565 takes 30 and its extra data starts at 32.
        const uint32_t dataSize = bmp.getFormat() == L8 ? pixels : 2 * pixels;
        return cacheTable[bitmapId].data + align4(dataSize);
    }
    if (isDynamicBitmap(bitmapId))
    {
        DynamicBitmapData& dyn = dynBitmaps[bitmapId - numberOfBitmaps];
        const uint8_t* data = cacheTable[bitmapId].data;
        if (dyn.format == L8)
        {
            // The null test comes first because adding the offset to a null pointer would give
            // callers an address that looks valid.
            return data ? data + align4(static_cast<uint32_t>(dyn.width) * dyn.height) : 0;
        }
        if (dyn.format == CUSTOM)
        {
            // For CUSTOM the extra data is this one byte of the record itself, not something
            // stored with the pixels.
            return &dyn.customSubformat;
        }
    }
    return 0;
}

void Bitmap::registerBitmapDatabase(const BitmapData* data, const uint16_t n, uint16_t* cachep,
                                    uint32_t csize, uint32_t dynamicBitmaps)
{
    // Only the first registration counts. A later call is ignored as a whole, including the cache
    // memory it passes.
    if (bitmaps)
    {
        return;
    }
    bitmaps = data;
    numberOfBitmaps = n;
    // Has to follow the assignment of numberOfBitmaps, from which setCache() computes the size of
    // the tables at the start of the block.
    setCache(cachep, csize, dynamicBitmaps);
}

// Returns the unrounded size, a 4-byte header plus the entries; callers round it where whole words
// matter. Five RGB888 entries give 4 + 15 = 19 bytes, which take 20 in the cache.
uint32_t Bitmap::paletteSize(uint8_t clutFormat, uint32_t entries)
{
    switch (clutFormat)
    {
    case CLUT_FORMAT_L8_ARGB8888:
        return 4 + 4 * entries;
    case CLUT_FORMAT_L8_RGB888:
        return 4 + 3 * entries;
    case CLUT_FORMAT_L8_RGB565:
        return 4 + 2 * entries;
    default:
        // An unknown entry format has no entries this code could size: only the header counts.
        return 4;
    }
}

uint32_t Bitmap::generatedPaletteSize(const uint8_t* palette)
{
    if (!palette)
    {
        return 0;
    }
    // Byte 0 of the header is the entry format and bytes 2 and 3 the entry count. Byte 1, the
    // compression, does not affect this size.
    return paletteSize(palette[0], readLittleEndian16(palette + 2));
}

uint32_t Bitmap::getSizeOfBitmapData(BitmapId id)
{
    HMI_ASSERT(bitmaps && "Bitmap database has not been initialized.");
    HMI_ASSERT(id < BITMAP_ANIMATION_STORAGE &&
               "Internal error, attempting to getSizeOfBitmap with invalid id");

    uint32_t width;
    uint32_t height;
    BitmapFormat format;
    if (isGeneratedBitmap(id))
    {
        width = bitmaps[id].width;
        height = bitmaps[id].height;
        format = bitmaps[id].getFormat();
    }
    else if (isDynamicBitmap(id))
    {
        const DynamicBitmapData& dyn = dynBitmaps[id - numberOfBitmaps];
        width = dyn.width;
        height = dyn.height;
        format = static_cast<BitmapFormat>(dyn.format);
    }
    else
    {
        // Past the generated and dynamic ids there is no record to read.
        return 0;
    }

    const uint32_t n = width * height;
    switch (format)
    {
    case RGB565:
        return align4(2 * n);
    case RGB888:
        return align4(3 * n);
    case ARGB8888:
        return 4 * n;
    case BW:
        // Rows are padded to whole bytes before the total is rounded to words. At 10 pixels by 3
        // rows, BW takes 3 * 2 = 6 bytes, rounded to 8; GRAY2 takes 3 * 3 = 9, rounded to 12; the
        // 4-bit formats take 3 * 5 = 15, rounded to 16.
        return align4(height * ((width + 7) / 8));
    case GRAY2:
        return align4(height * ((width + 3) / 4));
    case GRAY4:
    case A4:
        return align4(height * ((width + 1) / 2));
    case ARGB2222:
    case ABGR2222:
    case RGBA2222:
    case BGRA2222:
    case L8:
        return align4(n);
    case CUSTOM:
    {
        // A custom block stores its size in the word in front of its data.
        const uint8_t* data = cacheTable ? cacheTable[id].data : 0;
        HMI_ASSERT(data && "Dynamic bitmap lost pixel pointer");
        if (!data || (totalMemory && !isInsideCache(data - 4)))
        {
            // External custom pixels carry no size word in front of them.
            return 0;
        }
        uint32_t size;
        std::memcpy(&size, data - 4, 4);
        // This is the stored size as it stands, without the size word or padding.
        // blockSizeInCache() adds both, so a stored 10 occupies 4 + 12 = 16 bytes.
        return size;
    }
    case BW_RLE:
    case COMPRESSED_RGB565:
    case COMPRESSED_RGB888:
    case COMPRESSED_ARGB8888:
        HMI_ASSERT(false && "Data size of BW_RLE and COMPRESSED cannot be calculated");
        // The length of encoded data does not follow from width and height. For the compressed RGB
        // formats, getSizeOfBitmap() gives the decoded size instead.
        return 0;
    }
    return 0;
}

uint32_t Bitmap::getSizeOfBitmapExtraData(BitmapId id)
{
    HMI_ASSERT(bitmaps && "Bitmap database has not been initialized.");
    HMI_ASSERT(id < BITMAP_ANIMATION_STORAGE &&
               "Internal error, attempting to getSizeOfBitmap with invalid id");

    if (isGeneratedBitmap(id))
    {
        const BitmapData& bmp = bitmaps[id];
        switch (bmp.getFormat())
        {
        case RGB565:
            // RGB565 extra data is one byte per pixel, so 5 x 3 pixels need 15 bytes, rounded to
            // 16.
            return bmp.extraData ? align4(static_cast<uint32_t>(bmp.width) * bmp.height) : 0;
        case L8:
            // For compressed indices this still counts only the header and entries, not the block
            // table in between, because decompressL8() writes a plain palette into the cache.
            return align4(generatedPaletteSize(bmp.extraData));
        default:
            return 0;
        }
    }
    if (isDynamicBitmap(id))
    {
        const DynamicBitmapData& dyn = dynBitmaps[id - numberOfBitmaps];
        if (dyn.format == L8)
        {
            // For an L8 record `extra` is the palette's entry format and customSubformat the entry
            // count less one, so a byte can express 256 entries: 255 with RGB565 entries gives 4 +
            // 512 = 516 bytes.
            return align4(paletteSize(dyn.extra, static_cast<uint32_t>(dyn.customSubformat) + 1));
        }
    }
    return 0;
}

// The amount cacheInternal() is asked to reserve. Compressed formats count at their decoded size,
// so that the decoder's output fits the reservation.
uint32_t Bitmap::getSizeOfBitmap(BitmapId id)
{
    HMI_ASSERT(bitmaps && "Bitmap database has not been initialized.");
    HMI_ASSERT(id < BITMAP_ANIMATION_STORAGE &&
               "Internal error, attempting to getSizeOfBitmap with invalid id");

    BitmapFormat format;
    uint32_t n;
    if (isGeneratedBitmap(id))
    {
        format = bitmaps[id].getFormat();
        n = static_cast<uint32_t>(bitmaps[id].width) * bitmaps[id].height;
    }
    else if (isDynamicBitmap(id))
    {
        const DynamicBitmapData& dyn = dynBitmaps[id - numberOfBitmaps];
        format = static_cast<BitmapFormat>(dyn.format);
        n = static_cast<uint32_t>(dyn.width) * dyn.height;
    }
    else
    {
        return 0;
    }

    switch (format)
    {
    case BW_RLE:
        HMI_ASSERT(false && "Caching/Dynamic bitmaps not supported for selected bitmap format");
        return 0;
    case COMPRESSED_RGB565:
        return align4(2 * n);
    case COMPRESSED_RGB888:
        return align4(3 * n);
    case COMPRESSED_ARGB8888:
        return 4 * n;
    default:
        // Compressed L8 also ends up here and gets one byte per pixel plus the plain palette, the
        // layout decompressL8() fills.
        return getSizeOfBitmapData(id) + getSizeOfBitmapExtraData(id);
    }
}

} // namespace hmi
