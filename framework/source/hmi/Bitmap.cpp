// Bitmap lookups and size queries.
//
// Every lookup dispatches on the id range: a generated id reads its entry of the registered
// table (or, once cached, the cache copy of its data), a dynamic id reads its slot record,
// the animation storage reads the HAL's third frame buffer and any other id reads as an
// empty RGB565 bitmap without data. Sizes are those of the data as laid out in the cache:
// every block is rounded up to whole 32-bit words so that copies and compaction move words.
//
// The cache lives in one caller-supplied block laid out by clearCache():
//
//   cacheTable       one pointer per id (generated and dynamic): where its data lives, or null
//   allocationTable  one 16-bit id per id, rounded up to an even count: the ids in the order
//                    their data was placed, 0xFFFF marking unused entries
//   dynBitmaps       the dynamic bitmap records, rounded up to whole words
//   data area        the blocks, back to back in allocation order, each a multiple of 4 bytes
//
// Allocation takes the next free bytes of the data area. Removing the last block frees its
// bytes at once; removing one in the middle leaves a hole that the compaction before the next
// allocation closes by moving the later blocks down, word by word. A CUSTOM dynamic bitmap's
// block starts with a 32-bit word holding its size, and its data pointer points past it.
//
// Decompression reserves the uncompressed size in the cache and decodes into it with the
// stream decoders the display driver uses (BitmapStreams.hpp); afterwards the bitmap is an
// ordinary cached bitmap of the uncompressed format. Corrupt data releases the reservation.

#include <hmi/Bitmap.hpp>
#include <hmi/hal/HAL.hpp>
#include <hmi/lcd/LCD.hpp>
#include <platform/driver/lcd/BitmapStreams.hpp>

#include <cstring>

namespace hmi
{
const Bitmap::BitmapData* Bitmap::bitmaps = 0;
uint16_t Bitmap::numberOfBitmaps = 0;
Bitmap::DynamicBitmapData* Bitmap::dynBitmaps = 0;
uint16_t Bitmap::numberOfDynamicBitmaps = 0;
Bitmap::CacheTableEntry* Bitmap::cacheTable = 0;
BitmapId* Bitmap::allocationTable = 0;
uint8_t* Bitmap::nextFreeData = 0;
uint16_t Bitmap::nextAllocationIndex = 0;
uint32_t Bitmap::memoryRemaining = 0;
uint32_t Bitmap::totalMemory = 0;
uint16_t Bitmap::uncachedCount = 0;

namespace
{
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
            return 0;
        }
        if (!cacheIsCached(bitmapId))
        {
            return bmp.extraData;
        }
        // The cache holds the extra data right behind the pixels, word aligned.
        const uint32_t pixels = static_cast<uint32_t>(bmp.width) * bmp.height;
        const uint32_t dataSize = bmp.getFormat() == L8 ? pixels : 2 * pixels;
        return cacheTable[bitmapId].data + align4(dataSize);
    }
    if (isDynamicBitmap(bitmapId))
    {
        DynamicBitmapData& dyn = dynBitmaps[bitmapId - numberOfBitmaps];
        const uint8_t* data = cacheTable[bitmapId].data;
        if (dyn.format == L8)
        {
            return data ? data + align4(static_cast<uint32_t>(dyn.width) * dyn.height) : 0;
        }
        if (dyn.format == CUSTOM)
        {
            return &dyn.customSubformat;
        }
    }
    return 0;
}

void Bitmap::registerBitmapDatabase(const BitmapData* data, const uint16_t n, uint16_t* cachep,
                                    uint32_t csize, uint32_t numberOfDynamicBitmaps)
{
    if (bitmaps)
    {
        return;
    }
    bitmaps = data;
    numberOfBitmaps = n;
    setCache(cachep, csize, numberOfDynamicBitmaps);
}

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
        return size;
    }
    case BW_RLE:
    case COMPRESSED_RGB565:
    case COMPRESSED_RGB888:
    case COMPRESSED_ARGB8888:
        HMI_ASSERT(false && "Data size of BW_RLE and COMPRESSED cannot be calculated");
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
            return bmp.extraData ? align4(static_cast<uint32_t>(bmp.width) * bmp.height) : 0;
        case L8:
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
            return align4(paletteSize(dyn.extra, static_cast<uint32_t>(dyn.customSubformat) + 1));
        }
    }
    return 0;
}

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
        return getSizeOfBitmapData(id) + getSizeOfBitmapExtraData(id);
    }
}

// ---------------------------------------------------------------------------------------
// Cache layout

uint32_t Bitmap::headerSize()
{
    const uint32_t ids = static_cast<uint32_t>(numberOfBitmaps) + numberOfDynamicBitmaps;
    return ids * static_cast<uint32_t>(sizeof(CacheTableEntry)) +
           ((ids + 1) & ~1U) * static_cast<uint32_t>(sizeof(BitmapId)) +
           align4(numberOfDynamicBitmaps * static_cast<uint32_t>(sizeof(DynamicBitmapData)));
}

uint8_t* Bitmap::dataAreaStart()
{
    return reinterpret_cast<uint8_t*>(cacheTable) + headerSize();
}

bool Bitmap::isInsideCache(const uint8_t* p)
{
    const uint8_t* const start = reinterpret_cast<const uint8_t*>(cacheTable);
    return cacheTable && p >= start && p < start + totalMemory;
}

uint32_t Bitmap::blockSizeInCache(BitmapId id)
{
    if (isCustomDynamicBitmap(id))
    {
        // The size word in front of the data, and the data rounded up to whole words.
        return 4 + align4(getSizeOfBitmap(id));
    }
    return getSizeOfBitmap(id);
}

void Bitmap::setCache(uint16_t* memory, uint32_t size, uint32_t numberOfDynamicBitmaps_)
{
    if (nextFreeData || size == 0 || !memory)
    {
        return;
    }
    numberOfDynamicBitmaps = static_cast<uint16_t>(numberOfDynamicBitmaps_);
    // The cache table holds pointers: start on a boundary they may be read from.
    const uintptr_t alignment = sizeof(CacheTableEntry) > 4 ? sizeof(CacheTableEntry) : 4;
    const uintptr_t address = reinterpret_cast<uintptr_t>(memory);
    const uint32_t skip = static_cast<uint32_t>((alignment - (address % alignment)) % alignment);
    const uint32_t csize = size > skip ? size - skip : 0;
    const uint32_t ids = static_cast<uint32_t>(numberOfBitmaps) + numberOfDynamicBitmaps;
    const uint32_t size_cache_tables = ids * static_cast<uint32_t>(sizeof(CacheTableEntry)) +
                                       ((ids + 1) & ~1U) * static_cast<uint32_t>(sizeof(BitmapId));
    const uint32_t size_dynamic_bitmap_data =
        align4(numberOfDynamicBitmaps * static_cast<uint32_t>(sizeof(DynamicBitmapData)));
    HMI_ASSERT((csize > (size_cache_tables + size_dynamic_bitmap_data)) && "Insufficient cache storage");
    totalMemory = csize;
    cacheTable = reinterpret_cast<CacheTableEntry*>(reinterpret_cast<uint8_t*>(memory) + skip);
    // clearCache() needs a cache to work on; nextFreeData is set by it.
    nextFreeData = reinterpret_cast<uint8_t*>(cacheTable);
    clearCache();
}

void Bitmap::removeCache()
{
    dynBitmaps = 0;
    cacheTable = 0;
    allocationTable = 0;
    nextFreeData = 0;
    memoryRemaining = 0;
    totalMemory = 0;
    nextAllocationIndex = 0;
    numberOfDynamicBitmaps = 0;
    uncachedCount = 0;
}

void Bitmap::clearCache()
{
    if (!nextFreeData)
    {
        return;
    }
    const uint32_t ids = static_cast<uint32_t>(numberOfBitmaps) + numberOfDynamicBitmaps;
    allocationTable = reinterpret_cast<BitmapId*>(cacheTable + ids);
    dynBitmaps = reinterpret_cast<DynamicBitmapData*>(allocationTable + ((ids + 1) & ~1U));
    nextFreeData = dataAreaStart();
    nextAllocationIndex = 0;
    memoryRemaining = totalMemory - headerSize();
    uncachedCount = 0;
    for (uint32_t i = 0; i < ids; i++)
    {
        cacheTable[i].data = 0;
        allocationTable[i] = BITMAP_INVALID;
    }
    for (uint16_t i = 0; i < numberOfDynamicBitmaps; i++)
    {
        dynBitmaps[i] = DynamicBitmapData();
        dynBitmaps[i].inuse = 0;
    }
}

// ---------------------------------------------------------------------------------------
// Caching

bool Bitmap::cache(BitmapId id)
{
    if (!nextFreeData || id >= numberOfBitmaps + numberOfDynamicBitmaps)
    {
        return false;
    }
    return cacheInternal(id, getSizeOfBitmap(id), true);
}

bool Bitmap::cacheInternal(BitmapId id, uint32_t size, bool copy)
{
    if (!nextFreeData || id >= numberOfBitmaps + numberOfDynamicBitmaps)
    {
        return false;
    }
    if (uncachedCount != 0)
    {
        compactCache();
    }
    if (cacheTable[id].data)
    {
        return true;
    }
    if (memoryRemaining < size || nextAllocationIndex >= numberOfBitmaps + numberOfDynamicBitmaps)
    {
        return false;
    }
    if (copy && isGeneratedBitmap(id) && !copyBitmapToCache(id, nextFreeData))
    {
        return false;
    }
    cacheTable[id].data = nextFreeData;
    memoryRemaining -= size;
    nextFreeData += size;
    allocationTable[nextAllocationIndex++] = id;
    return true;
}

bool Bitmap::copyBitmapToCache(BitmapId id, uint8_t* const dst)
{
    HMI_ASSERT(bitmaps && "Bitmap database has not been initialized.");
    // Only generated bitmaps have data of their own to copy.
    if (id >= BITMAP_ANIMATION_STORAGE || !isGeneratedBitmap(id))
    {
        return false;
    }
    const BitmapData& bmp = bitmaps[id];
    const BitmapFormat format = bmp.getFormat();
    // L8 indices that are compressed are no more copyable than the compressed formats: the
    // plain size would read past their data.
    const bool compressedL8 = format == L8 && bmp.extraData && bmp.extraData[1] != COMPRESSION_L8_NONE;
    if (format == BW_RLE || format == CUSTOM || format == COMPRESSED_RGB565 || format == COMPRESSED_RGB888 ||
        format == COMPRESSED_ARGB8888 || compressedL8)
    {
        HMI_ASSERT(false && "Caching not supported for selected bitmap format");
        return false;
    }
    HAL* const hal = HAL::getInstance();
    const uint32_t dataSize = getSizeOfBitmapData(id);
    hal->blockCopy(dst, bmp.data, dataSize);
    if (bmp.extraData && (format == RGB565 || format == L8))
    {
        hal->blockCopy(dst + dataSize, bmp.extraData, getSizeOfBitmapExtraData(id));
    }
    return true;
}

bool Bitmap::cacheAll()
{
    bool all = true;
    for (uint16_t id = 0; id < numberOfBitmaps; id++)
    {
        const bool res = cache(id);
        HMI_ASSERT(res && "Not all bitmaps could be cached!");
        all = all && res;
    }
    return all;
}

bool Bitmap::cacheReplaceBitmap(BitmapId out, BitmapId in)
{
    if (out == in)
    {
        return cacheIsCached(out);
    }
    if (!nextFreeData || !isGeneratedBitmap(out) || !isGeneratedBitmap(in) || !cacheTable[out].data ||
        cacheTable[in].data || getSizeOfBitmap(out) != getSizeOfBitmap(in))
    {
        return false;
    }
    uint16_t entry = 0;
    while (entry < nextAllocationIndex && allocationTable[entry] != out)
    {
        entry++;
    }
    if (entry == nextAllocationIndex)
    {
        return false;
    }
    uint8_t* const block = cacheTable[out].data;
    if (!copyBitmapToCache(in, block))
    {
        return false;
    }
    cacheTable[in].data = block;
    cacheTable[out].data = 0;
    allocationTable[entry] = in;
    return true;
}

bool Bitmap::cacheRemoveBitmap(BitmapId id)
{
    if (!nextFreeData || id >= numberOfBitmaps + numberOfDynamicBitmaps || !cacheTable[id].data)
    {
        return false;
    }
    const uint8_t* const data = cacheTable[id].data;
    cacheTable[id].data = 0;
    if (!isInsideCache(data))
    {
        return true; // external pixels: nothing was taken from the cache
    }
    uncachedCount++;
    if (nextAllocationIndex == 0 || allocationTable[nextAllocationIndex - 1] != id)
    {
        return true; // a hole, closed by the next compaction
    }
    // Release every uncached block at the end. Their sizes are not needed (a CUSTOM block's
    // size word can no longer be found once its pointer is gone): the free area starts where
    // the last block still cached ends.
    while (nextAllocationIndex > 0 && !cacheTable[allocationTable[nextAllocationIndex - 1]].data)
    {
        allocationTable[--nextAllocationIndex] = BITMAP_INVALID;
        uncachedCount--;
    }
    if (nextAllocationIndex == 0)
    {
        nextFreeData = dataAreaStart();
    }
    else
    {
        const BitmapId last = allocationTable[nextAllocationIndex - 1];
        uint8_t* const lastData = cacheTable[last].data;
        nextFreeData = isCustomDynamicBitmap(last) ? lastData - 4 + blockSizeInCache(last)
                                                   : lastData + blockSizeInCache(last);
    }
    memoryRemaining =
        totalMemory - static_cast<uint32_t>(nextFreeData - reinterpret_cast<uint8_t*>(cacheTable));
    return true;
}

namespace
{
/// Moves `bytes` (a multiple of 4) from src down to dst (dst below src; they may overlap),
/// one 32-bit word at a time from the low end.
void memcopydown4(uint8_t* dst, const uint8_t* src, uint32_t bytes)
{
    for (uint32_t i = 0; i < bytes; i += 4)
    {
        uint32_t word;
        std::memcpy(&word, src + i, 4);
        std::memcpy(dst + i, &word, 4);
    }
}
} // namespace

void Bitmap::compactCache()
{
    if (!nextFreeData)
    {
        return;
    }
    uint8_t* free = dataAreaStart();
    uint16_t kept = 0;
    for (uint16_t i = 0; i < nextAllocationIndex && allocationTable[i] != BITMAP_INVALID; i++)
    {
        const BitmapId id = allocationTable[i];
        allocationTable[i] = BITMAP_INVALID;
        uint8_t* const data = cacheTable[id].data;
        if (!data)
        {
            continue;
        }
        const bool custom = isCustomDynamicBitmap(id);
        uint8_t* const block = custom ? data - 4 : data;
        const uint32_t size = blockSizeInCache(id);
        if (block != free)
        {
            memcopydown4(free, block, size);
        }
        cacheTable[id].data = custom ? free + 4 : free;
        allocationTable[kept++] = id;
        free += size;
    }
    nextFreeData = free;
    nextAllocationIndex = kept;
    memoryRemaining = totalMemory - static_cast<uint32_t>(free - reinterpret_cast<uint8_t*>(cacheTable));
    uncachedCount = 0;
}

bool Bitmap::cacheIsCached(BitmapId id)
{
    return nextFreeData && id < numberOfBitmaps + numberOfDynamicBitmaps && cacheTable[id].data != 0;
}

const uint8_t* Bitmap::cacheGetAddress(BitmapId id)
{
    HMI_ASSERT(id < BITMAP_ANIMATION_STORAGE && "Internal error, attempting to get address of invalid id");
    if (!cacheTable || id >= numberOfBitmaps + numberOfDynamicBitmaps)
    {
        return 0;
    }
    return cacheTable[id].data;
}

// ---------------------------------------------------------------------------------------
// Decompression into the cache

namespace
{
/// Writes decoded L8 indices one after another; refuses an index beyond the palette.
class IndexSink
{
public:
    IndexSink(uint8_t* dst, uint16_t entries) : out(dst), entryCount(entries) {}
    bool emit(uint32_t index, uint32_t count)
    {
        if (index >= entryCount)
        {
            bad = true;
            return false;
        }
        std::memset(out, static_cast<int>(index), count);
        out += count;
        return true;
    }
    bool bad = false;

private:
    uint8_t* out;
    uint16_t entryCount;
};

/// Writes decoded pixels of `bytes` bytes each (2: RGB565, 3: blue, green, red, 4: ARGB8888).
class PixelSink
{
public:
    PixelSink(uint8_t* dst, int bytesPerPixel) : out(dst), bytes(bytesPerPixel) {}
    bool emit(uint32_t pixel, uint32_t count)
    {
        for (uint32_t i = 0; i < count; i++)
        {
            for (int b = 0; b < bytes; b++)
            {
                *out++ = static_cast<uint8_t>(pixel >> (8 * b));
            }
        }
        return true;
    }

private:
    uint8_t* out;
    int bytes;
};

uint16_t paletteEntryCount(const uint8_t* palette)
{
    uint8_t header[4];
    streams::fetch(header, palette, 4);
    return streams::readLittleEndian16(header + 2);
}

// Decodes every block of a QOI-family stream into dst.
bool decodeQoiBitmap(uint8_t* dst, const uint8_t* data, uint32_t width, uint32_t height, int bytesPerPixel,
                     bool reducedPrecisionAllowed)
{
    uint8_t header[8];
    streams::fetch(header, data, 8);
    const uint32_t blocks = streams::numberOfBlocks(width, height);
    const uint32_t lines = streams::linesPerBlock(width);
    const bool reduced = reducedPrecisionAllowed && header[0] == 5 && header[1] == 6 && header[2] == 5;
    BlockDataReader reader(data + 8 + 4 * (blocks - 1), streams::readBigEndian32(header + 4));
    uint32_t table[streams::QOI_TABLE_SIZE];
    PixelSink sink(dst, bytesPerPixel);
    // Blocks follow one another in the stream: decode them in turn, each with fresh state.
    for (uint32_t block = 0; block < blocks; block++)
    {
        const uint32_t blockLines = height - block * lines < lines ? height - block * lines : lines;
        const uint32_t pixels = blockLines * width;
        const streams::DecodeResult result =
            bytesPerPixel == 2
                ? streams::decodeQoi565Block(reader, pixels, table, sink)
                : streams::decodeQoiBlock(reader,
                                          bytesPerPixel == 4 ? streams::QOI_ARGB8888 : streams::QOI_RGB888,
                                          reduced, pixels, table, sink);
        if (result != streams::DECODE_DONE)
        {
            return false;
        }
    }
    return true;
}
} // namespace

bool Bitmap::decompress(BitmapId id, uint16_t* buffer)
{
    if (!isGeneratedBitmap(id) || cacheIsCached(id))
    {
        return false;
    }
    switch (bitmaps[id].getFormat())
    {
    case L8:
        return decompressL8(id, buffer);
    case COMPRESSED_RGB565:
    case COMPRESSED_RGB888:
    case COMPRESSED_ARGB8888:
        return decompressRGB(id);
    default:
        return false;
    }
}

bool Bitmap::decompressRGB(BitmapId id)
{
    if (!isGeneratedBitmap(id) || cacheIsCached(id))
    {
        return false;
    }
    const BitmapFormat format = bitmaps[id].getFormat();
    if (format != COMPRESSED_RGB565 && format != COMPRESSED_RGB888 && format != COMPRESSED_ARGB8888)
    {
        return false;
    }
    if (!cacheInternal(id, getSizeOfBitmap(id), false))
    {
        return false;
    }
    uint8_t* const dst = cacheTable[id].data;
    bool decoded;
    switch (format)
    {
    case COMPRESSED_RGB565:
        decoded = decompressRGB565(reinterpret_cast<uint16_t*>(dst), id);
        break;
    case COMPRESSED_RGB888:
        decoded = decompressRGB888(dst, id);
        break;
    default:
        decoded = decompressARGB8888(dst, id);
        break;
    }
    if (!decoded)
    {
        cacheRemoveBitmap(id);
    }
    return decoded;
}

bool Bitmap::decompressRGB565(uint16_t* dst, BitmapId id)
{
    const BitmapData& bmp = bitmaps[id];
    return decodeQoiBitmap(reinterpret_cast<uint8_t*>(dst), bmp.data, bmp.width, bmp.height, 2, false);
}

bool Bitmap::decompressRGB888(uint8_t* dst, BitmapId id)
{
    const BitmapData& bmp = bitmaps[id];
    return decodeQoiBitmap(dst, bmp.data, bmp.width, bmp.height, 3, false);
}

bool Bitmap::decompressARGB8888(uint8_t* dst, BitmapId id)
{
    const BitmapData& bmp = bitmaps[id];
    return decodeQoiBitmap(dst, bmp.data, bmp.width, bmp.height, 4, true);
}

bool Bitmap::decompressL8(BitmapId id, uint16_t* buffer)
{
    if (!isGeneratedBitmap(id) || cacheIsCached(id))
    {
        return false;
    }
    const BitmapData& bmp = bitmaps[id];
    if (bmp.getFormat() != L8 || !bmp.extraData)
    {
        return false;
    }
    uint8_t header[4];
    streams::fetch(header, bmp.extraData, 4);
    const uint8_t compression = header[1];
    if (compression < COMPRESSION_L8_L4 || compression > COMPRESSION_L8_LZW9 ||
        (compression == COMPRESSION_L8_LZW9 && !buffer))
    {
        return false;
    }
    if (!cacheInternal(id, getSizeOfBitmap(id), false))
    {
        return false;
    }
    uint8_t* const dst = cacheTable[id].data;
    uint32_t tableSize;
    switch (compression)
    {
    case COMPRESSION_L8_L4:
        tableSize = decompressL8_L4(dst, id);
        break;
    case COMPRESSION_L8_RLE:
        tableSize = decompressL8_RLE(dst, id);
        break;
    default:
        tableSize = decompressL8_LZW9(dst, id, buffer);
        break;
    }
    if (tableSize == DECOMPRESSION_FAILED)
    {
        cacheRemoveBitmap(id);
        return false;
    }
    // A plain palette behind the indices: the header with compression 0, then the entries.
    uint8_t* const palette = dst + align4(static_cast<uint32_t>(bmp.width) * bmp.height);
    palette[0] = header[0];
    palette[1] = COMPRESSION_L8_NONE;
    palette[2] = header[2];
    palette[3] = header[3];
    // Only the entries themselves are read, the padding to whole words is written here: the
    // source palette need not be padded.
    const uint32_t entriesSize = paletteSize(header[0], streams::readLittleEndian16(header + 2)) - 4;
    HAL::getInstance()->blockCopy(palette + 4, bmp.extraData + 4 + tableSize, entriesSize);
    for (uint32_t i = entriesSize; i < align4(entriesSize); i++)
    {
        palette[4 + i] = 0;
    }
    return true;
}

uint32_t Bitmap::decompressL8_L4(uint8_t* dst, BitmapId id)
{
    const BitmapData& bmp = bitmaps[id];
    const uint16_t entries = paletteEntryCount(bmp.extraData);
    const uint32_t rowBytes = (bmp.width + 1U) / 2;
    const uint32_t PIECE = 128; // pixels unpacked per fetch
    uint8_t packed[PIECE / 2];
    for (uint32_t y = 0; y < bmp.height; y++)
    {
        for (uint32_t x = 0; x < bmp.width; x += PIECE)
        {
            const uint32_t pixels = bmp.width - x < PIECE ? bmp.width - x : PIECE;
            streams::fetch(packed, bmp.data + y * rowBytes + x / 2, (pixels + 1) / 2);
            for (uint32_t i = 0; i < pixels; i++)
            {
                const uint8_t index = (i & 1) ? (packed[i / 2] & 0x0F) : (packed[i / 2] >> 4);
                if (index >= entries)
                {
                    return DECOMPRESSION_FAILED;
                }
                *dst++ = index;
            }
        }
    }
    return 0;
}

uint32_t Bitmap::decompressL8_RLE(uint8_t* dst, BitmapId id)
{
    const BitmapData& bmp = bitmaps[id];
    const uint32_t blocks = streams::numberOfBlocks(bmp.width, bmp.height);
    uint8_t value[4];
    streams::fetch(value, bmp.extraData + 4 + 4 * (blocks - 1), 4);
    BlockDataReader reader(bmp.data, streams::readBigEndian32(value));
    IndexSink sink(dst, paletteEntryCount(bmp.extraData));
    if (streams::decodeRle(reader, static_cast<uint32_t>(bmp.width) * bmp.height, sink) !=
        streams::DECODE_DONE)
    {
        return DECOMPRESSION_FAILED;
    }
    return 4 * blocks;
}

uint32_t Bitmap::decompressL8_LZW9(uint8_t* dst, BitmapId id, uint16_t* dictionary)
{
    const BitmapData& bmp = bitmaps[id];
    const uint32_t blocks = streams::numberOfBlocks(bmp.width, bmp.height);
    const uint32_t lines = streams::linesPerBlock(bmp.width);
    uint8_t entry[4];
    streams::fetch(entry, bmp.extraData + 4 + 4 * blocks, 4);
    const uint32_t total = streams::readBigEndian32(entry);
    BlockDataReader reader(bmp.data, total);
    IndexSink sink(dst, paletteEntryCount(bmp.extraData));
    uint8_t string[streams::MAX_STRING_LENGTH];
    for (uint32_t block = 0; block < blocks; block++)
    {
        // Each block starts where the table says, as it does for the display: data that puts a
        // block beyond its own end is refused alike.
        streams::fetch(entry, bmp.extraData + 4 + 4 * block, 4);
        const uint32_t offset = streams::readBigEndian24(entry + 1);
        if (offset >= total)
        {
            return DECOMPRESSION_FAILED;
        }
        reader.seek(offset);
        streams::LZW9CodeReader codes(reader);
        const uint32_t blockLines = bmp.height - block * lines < lines ? bmp.height - block * lines : lines;
        if (streams::decodeLzw9Block(codes, entry[0], blockLines * bmp.width,
                                     reinterpret_cast<streams::LZW9Entry*>(dictionary), string,
                                     sink) != streams::DECODE_DONE)
        {
            return DECOMPRESSION_FAILED;
        }
    }
    return 4 * (blocks + 1);
}

// ---------------------------------------------------------------------------------------
// Dynamic bitmaps

bool Bitmap::hasAlphaChannel(BitmapFormat format, uint8_t clutFormat)
{
    switch (format)
    {
    case ARGB8888:
    case ARGB2222:
    case ABGR2222:
    case RGBA2222:
    case BGRA2222:
    case A4:
        return true;
    case L8:
        return clutFormat == CLUT_FORMAT_L8_ARGB8888;
    default:
        return false;
    }
}

uint16_t Bitmap::firstFreeDynamicBitmapId()
{
    for (uint16_t slot = 0; slot < numberOfDynamicBitmaps; slot++)
    {
        if (!dynBitmaps[slot].inuse)
        {
            return slot;
        }
    }
    return numberOfDynamicBitmaps;
}

BitmapId Bitmap::createDynamic(uint16_t width, uint16_t height, BitmapFormat format, uint8_t extra,
                               uint8_t customSubformat, bool solid, uint16_t& slot)
{
    slot = firstFreeDynamicBitmapId();
    if (slot >= numberOfDynamicBitmaps)
    {
        return BITMAP_INVALID;
    }
    DynamicBitmapData& d = dynBitmaps[slot];
    d.width = width;
    d.height = height;
    d.format = format;
    d.extra = extra;
    d.customSubformat = customSubformat;
    d.solid = solid ? Rect(0, 0, static_cast<int16>(width), static_cast<int16>(height)) : Rect();
    d.inuse = 1;
    return static_cast<BitmapId>(numberOfBitmaps + slot);
}

BitmapId Bitmap::dynamicBitmapCreate(const uint16_t width, const uint16_t height, BitmapFormat format,
                                     ClutFormat clutFormat)
{
    if (format == L8)
    {
        return dynamicBitmapCreateL8(width, height, clutFormat, 256);
    }
    if (format == CUSTOM || format == COMPRESSED_RGB565 || format == COMPRESSED_RGB888 ||
        format == COMPRESSED_ARGB8888)
    {
        HMI_ASSERT(false && "Dynamic Bitmap Create not supported for CUSTOM and COMPRESSED bitmap format");
        return BITMAP_INVALID;
    }
    uint16_t slot;
    const BitmapId id = createDynamic(width, height, format, 0, 0, !hasAlphaChannel(format, 0), slot);
    if (id == BITMAP_INVALID)
    {
        return BITMAP_INVALID;
    }
    if (!cache(id))
    {
        dynBitmaps[slot].inuse = 0;
        return BITMAP_INVALID;
    }
    return id;
}

BitmapId Bitmap::dynamicBitmapCreateL8(const uint16_t width, const uint16_t height, ClutFormat clutFormat,
                                       uint16_t clutSize)
{
    HMI_ASSERT(clutSize > 0 && clutSize <= 256 && "Palette size must be between 1 and 256");
    if (clutSize == 0 || clutSize > 256)
    {
        return BITMAP_INVALID;
    }
    uint16_t slot;
    const BitmapId id =
        createDynamic(width, height, L8, static_cast<uint8_t>(clutFormat), static_cast<uint8_t>(clutSize - 1),
                      !hasAlphaChannel(L8, static_cast<uint8_t>(clutFormat)), slot);
    if (id == BITMAP_INVALID)
    {
        return BITMAP_INVALID;
    }
    if (!cache(id))
    {
        dynBitmaps[slot].inuse = 0;
        return BITMAP_INVALID;
    }
    // Palette header: 16-bit format (so the compression byte is 0) and 16-bit entry count.
    uint8_t* const palette = cacheTable[id].data + align4(static_cast<uint32_t>(width) * height);
    const uint16_t header[2] = {static_cast<uint16_t>(clutFormat), clutSize};
    std::memcpy(palette, header, sizeof(header));
    return id;
}

BitmapId Bitmap::dynamicBitmapCreateCustom(const uint16_t width, const uint16_t height,
                                           uint8_t customSubformat, uint32_t size)
{
    uint16_t slot;
    const BitmapId id = createDynamic(width, height, CUSTOM, 0, customSubformat, false, slot);
    if (id == BITMAP_INVALID)
    {
        return BITMAP_INVALID;
    }
    // The size word, then the data rounded up to whole words so compaction can move it.
    if (size > 0xFFFFFFF0u || !cacheInternal(id, 4 + align4(size), true))
    {
        dynBitmaps[slot].inuse = 0;
        return BITMAP_INVALID;
    }
    std::memcpy(cacheTable[id].data, &size, 4);
    cacheTable[id].data += 4;
    return id;
}

BitmapId Bitmap::dynamicBitmapCreateExternal(const uint16_t width, const uint16_t height, const void* pixels,
                                             BitmapFormat format, uint8_t customSubformat)
{
    if (!nextFreeData || !pixels)
    {
        return BITMAP_INVALID;
    }
    uint16_t slot;
    const BitmapId id = createDynamic(width, height, format, 0, customSubformat, false, slot);
    if (id == BITMAP_INVALID)
    {
        return BITMAP_INVALID;
    }
    cacheTable[id].data = static_cast<uint8_t*>(const_cast<void*>(pixels));
    return id;
}

BitmapId Bitmap::dynamicBitmapCreateCopy(const BitmapId id)
{
    HMI_ASSERT(id != BITMAP_INVALID && "Cannot copy BITMAP_INVALID");
    HMI_ASSERT(id < (numberOfBitmaps + numberOfDynamicBitmaps) && "Illegal BitmapId");
    HMI_ASSERT((!isDynamicBitmap(id) || dynBitmaps[id - numberOfBitmaps].inuse) &&
               "Cannot copy from deleted dynamic bitmap");
    if (id >= numberOfBitmaps + numberOfDynamicBitmaps)
    {
        return BITMAP_INVALID;
    }
    const Bitmap bitmap(id);
    const BitmapFormat format = bitmap.getFormat();
    const uint8_t* const sourcePalette = format == L8 ? bitmap.getExtraData() : 0;
    const bool compressedIndices = sourcePalette && sourcePalette[1] != COMPRESSION_L8_NONE;
    if (format == CUSTOM || format == COMPRESSED_RGB565 || format == COMPRESSED_RGB888 ||
        format == COMPRESSED_ARGB8888 || compressedIndices)
    {
        HMI_ASSERT(false &&
                   "Dynamic Bitmap Create Copy not supported for CUSTOM and COMPRESSED bitmap format");
        return BITMAP_INVALID;
    }
    const uint16_t width = bitmap.getWidth();
    const uint16_t height = bitmap.getHeight();
    BitmapId copy;
    if (format == L8)
    {
        if (!sourcePalette)
        {
            return BITMAP_INVALID;
        }
        copy = dynamicBitmapCreateL8(width, height, static_cast<ClutFormat>(sourcePalette[0]),
                                     streams::readLittleEndian16(sourcePalette + 2));
    }
    else
    {
        HMI_ASSERT(!bitmap.getExtraData() && "Alpha channel not supported for dynamic bitmaps");
        copy = dynamicBitmapCreate(width, height, format);
    }
    if (copy == BITMAP_INVALID)
    {
        return BITMAP_INVALID;
    }
    // Read the source only now: creating the copy may have compacted the cache and moved it.
    uint8_t* const dst = cacheTable[copy].data;
    HAL* const hal = HAL::getInstance();
    const uint32_t dataSize = getSizeOfBitmapData(copy);
    hal->blockCopy(dst, bitmap.getData(), dataSize);
    if (bitmap.getExtraData())
    {
        hal->blockCopy(dst + dataSize, bitmap.getExtraData(), getSizeOfBitmapExtraData(copy));
    }
    return copy;
}

void Bitmap::dynamicBitmapFill(const BitmapId id, const colortype color, const uint8_t alpha)
{
    const Bitmap bitmap(id);
    dynamicBitmapFillRect(id, bitmap.getRect(), color, alpha);
}

void Bitmap::dynamicBitmapFillRect(const BitmapId id, const Rect& rect, const colortype color,
                                   const uint8_t alpha)
{
    HMI_ASSERT(isDynamicBitmap(id) && "Can only fill dynamic bitmaps");
    const Bitmap bitmap(id);
    HMI_ASSERT(bitmap.getFormat() == HAL::lcd().framebufferFormat() && "Can only fill native bitmap formats");
    const Rect area = rect & bitmap.getRect();
    uint8_t* const pixels = static_cast<uint8_t*>(dynamicBitmapGetAddress(id));
    if (area.isEmpty() || !pixels)
    {
        return;
    }
    HAL::lcd().fillBuffer(pixels, bitmap.getWidth(), area, color, alpha);
}

bool Bitmap::dynamicBitmapDelete(BitmapId id)
{
    if (!isDynamicBitmap(id) || !dynBitmaps[id - numberOfBitmaps].inuse)
    {
        return false;
    }
    dynBitmaps[id - numberOfBitmaps].inuse = 0;
    cacheRemoveBitmap(id);
    return true;
}

bool Bitmap::dynamicBitmapSetSolidRect(BitmapId id, const Rect& solidRect)
{
    if (!isDynamicBitmap(id) || !dynBitmaps[id - numberOfBitmaps].inuse)
    {
        return false;
    }
    dynBitmaps[id - numberOfBitmaps].solid = solidRect;
    return true;
}

bool Bitmap::dynamicBitmapAddSolidRect(BitmapId id, const Rect& rect)
{
    if (!isDynamicBitmap(id) || rect.isEmpty() || !dynBitmaps[id - numberOfBitmaps].inuse)
    {
        return false;
    }
    Rect& solid = dynBitmaps[id - numberOfBitmaps].solid;
    if (solid.includes(rect))
    {
        return true;
    }
    if (rect.includes(solid))
    {
        solid = rect;
        return true;
    }
    // Two opaque rectangles sharing a pair of sides cover their union exactly when they touch
    // or overlap; across a gap the union would take in pixels nobody said were opaque.
    if (rect.x == solid.x && rect.width == solid.width)
    {
        const int32 top = rect.y < solid.y ? rect.y : solid.y;
        const int32 bottom = rect.bottom() > solid.bottom() ? rect.bottom() : solid.bottom();
        if (bottom - top <= static_cast<int32>(rect.height) + solid.height)
        {
            solid = Rect(solid.x, static_cast<int16>(top), solid.width, static_cast<int16>(bottom - top));
            return true;
        }
    }
    if (rect.y == solid.y && rect.height == solid.height)
    {
        const int32 left = rect.x < solid.x ? rect.x : solid.x;
        const int32 right = rect.right() > solid.right() ? rect.right() : solid.right();
        if (right - left <= static_cast<int32>(rect.width) + solid.width)
        {
            solid = Rect(static_cast<int16>(left), solid.y, static_cast<int16>(right - left), solid.height);
            return true;
        }
    }
    if (rect.area() > solid.area())
    {
        solid = rect;
        return true;
    }
    return false;
}

bool Bitmap::isDynamicBitmap(BitmapId id)
{
    return id >= numberOfBitmaps && id < numberOfBitmaps + numberOfDynamicBitmaps;
}

bool Bitmap::isCustomDynamicBitmap(BitmapId id)
{
    return isDynamicBitmap(id) && dynBitmaps[id - numberOfBitmaps].format == CUSTOM;
}

void* Bitmap::dynamicBitmapGetAddress(BitmapId id)
{
    return isDynamicBitmap(id) ? cacheTable[id].data : 0;
}

uint8_t Bitmap::dynamicBitmapGetCustomSubformat(BitmapId id)
{
    if (isDynamicBitmap(id) && dynBitmaps[id - numberOfBitmaps].inuse)
    {
        return dynBitmaps[id - numberOfBitmaps].customSubformat;
    }
    return 0;
}

uint16_t Bitmap::dynamicBitmapGetNumberOfBitmaps()
{
    uint16_t count = 0;
    for (uint16_t i = 0; i < numberOfDynamicBitmaps; i++)
    {
        if (dynBitmaps[i].inuse)
        {
            count++;
        }
    }
    return count;
}

} // namespace hmi
