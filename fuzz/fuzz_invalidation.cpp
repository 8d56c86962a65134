// The invalidation cache under random rectangles: after every add the cache holds at most
// CAPACITY non-empty rectangles, no two overlap, and together they cover every rectangle
// added so far (checked on a coverage grid). Coordinates are kept inside a small grid so the
// coverage check is exact.

#include <hmi/DisjointAreaCache.hpp>

#include "FuzzInput.hpp"

#include <cstdlib>
#include <vector>

using hmi::DisjointAreaCache;
using hmi::Rect;

namespace
{
const int GRID = 96;

void check(bool condition)
{
    if (!condition)
    {
        std::abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::FuzzInput in(data, size);
    DisjointAreaCache::Areas cache;
    std::vector<uint8_t> wanted(GRID * GRID, 0);
    while (in.remaining() >= 4)
    {
        const int16_t x = static_cast<int16_t>(in.u8() % GRID);
        const int16_t y = static_cast<int16_t>(in.u8() % GRID);
        const int16_t w = static_cast<int16_t>(1 + in.u8() % (GRID - x));
        const int16_t h = static_cast<int16_t>(1 + in.u8() % (GRID - y));
        const Rect r(x, y, w, h);
        DisjointAreaCache::add(cache, r);
        for (int j = y; j < y + h; j++)
        {
            for (int i = x; i < x + w; i++)
            {
                wanted[j * GRID + i] = 1;
            }
        }
        check(cache.size() <= DisjointAreaCache::CAPACITY);
        std::vector<uint8_t> covered(GRID * GRID, 0);
        for (uint16_t k = 0; k < cache.size(); k++)
        {
            const Rect& c = cache[k];
            check(!c.isEmpty());
            check(c.x >= 0 && c.y >= 0 && c.right() <= GRID &&
                  c.bottom() <= GRID); // no area grows past the union's box
            for (uint16_t m = k + 1; m < cache.size(); m++)
            {
                check(!c.intersect(cache[m]));
            }
            for (int j = c.y; j < c.bottom(); j++)
            {
                for (int i = c.x; i < c.right(); i++)
                {
                    covered[j * GRID + i] = 1;
                }
            }
        }
        for (int i = 0; i < GRID * GRID; i++)
        {
            check(!wanted[i] || covered[i]);
        }
    }
    return 0;
}
