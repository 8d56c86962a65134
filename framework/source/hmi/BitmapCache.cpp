// The bitmap cache and its allocator.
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

#include <hmi/Bitmap.hpp>
#include <hmi/hal/HAL.hpp>
#include <hmi/lcd/LCD.hpp>

#include <cstring>

namespace hmi
{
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

} // namespace hmi
