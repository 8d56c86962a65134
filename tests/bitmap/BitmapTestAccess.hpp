#ifndef TESTS_BITMAP_BITMAPTESTACCESS_HPP
#define TESTS_BITMAP_BITMAPTESTACCESS_HPP

// Test access to the class-wide bitmap state: tests register tables of their own, and lay
// out a cache table and dynamic bitmap slots by hand to see the lookups follow them.

#include <support/DeathText.hpp>
#include <hmi/Bitmap.hpp>

#include <string>

namespace hmi
{
class BitmapTestAccess
{
public:
    /// Forgets the registered table and any cache, as before start-up.
    static void reset()
    {
        Bitmap::removeCache();
        Bitmap::bitmaps = 0;
        Bitmap::numberOfBitmaps = 0;
    }

    /// Makes `table` (one entry per generated and dynamic id) the cache table and
    /// `slots` the dynamic bitmap records, as a cache block would after set-up.
    static void layOutCache(Bitmap::CacheTableEntry* table, Bitmap::DynamicBitmapData* slots,
                            uint16_t dynamicCount, uint8_t* freeData)
    {
        Bitmap::cacheTable = table;
        Bitmap::dynBitmaps = slots;
        Bitmap::numberOfDynamicBitmaps = dynamicCount;
        Bitmap::nextFreeData = freeData;
    }
};

using test::literally;

} // namespace hmi

#endif
