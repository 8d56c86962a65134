// Entry of the showcase: the same start-up as the specified program, with a bitmap cache
// for the dynamic bitmaps the screens draw into at run time (the dynamic-bitmap screen's
// canvas and the video screen's frames).

#include <simulator/HmiInit.hpp>

namespace
{
// Room for two dynamic bitmaps of 160 x 120 RGB565 (38400 bytes each) and the cache tables.
const hmi::uint32 BITMAP_CACHE_SIZE = 96 * 1024;
const hmi::uint32 NUMBER_OF_DYNAMIC_BITMAPS = 2;
hmi::uint16 bitmapCache[BITMAP_CACHE_SIZE / sizeof(hmi::uint16)];
} // namespace

int main(int argc, char** argv)
{
    hmi::ProgramMemory memory;
    memory.bitmapCache = bitmapCache;
    memory.bitmapCacheSize = BITMAP_CACHE_SIZE;
    memory.numberOfDynamicBitmaps = NUMBER_OF_DYNAMIC_BITMAPS;
    return hmi::runApplication(argc, argv, memory);
}
