// The disjoint-area cache: the areas invalidated during one frame.
//
// Invalidated areas (absolute display coordinates) are kept in at most CAPACITY
// rectangles that never overlap, so no pixel is drawn twice in a frame. add() takes a
// rectangle R in stages, every scan running from the last entry down to the first:
//   1. entries inside R are dropped;
//   2. R is clipped by entries that span a whole band of it (its full width or full height
//      and one of its edges), repeated until nothing changes;
//   3. entries spanning a whole band of R are clipped by R;
//   4. what still overlaps R overlaps one of its corners or crosses it. Corners are settled by
//      letting R absorb the part of the entry whose absorption wastes less area, then starting
//      again from stage 1; a crossing entry is split in two while the cache has room, and
//      otherwise R absorbs the smaller outer part;
//   5. R is merged with an entry of the same height on the same rows (or the same width in the
//      same columns) that it touches;
//   6. R is stored when there is room;
//   7. otherwise the pair of rectangles (entries or R) whose bounding box wastes least is
//      merged and the merged rectangle goes through the stages again.
// Stages 2 to 4 only ever move area between R and the entries or add area that merges
// waste, so the union of the cache keeps covering everything added since the
// cache was cleared. All products are 32-bit.

#include <hmi/DisjointAreaCache.hpp>

namespace hmi
{
namespace
{
typedef DisjointAreaCache::Areas AreaCache;

Rect boundingBox(const Rect& a, const Rect& b)
{
    Rect r = a;
    r.expandToFit(b);
    return r;
}

// Area a merge adds beyond the two rectangles it joins (they never overlap).
int32 mergeWaste(const Rect& a, const Rect& b)
{
    return boundingBox(a, b).area() - a.area() - b.area();
}

// Stage 1: entries inside R are redundant.
void dropIncludedEntries(AreaCache& cache, const Rect& r)
{
    for (int i = cache.size() - 1; i >= 0; i--)
    {
        if (r.includes(cache[i]))
        {
            cache.quickRemoveAt(i);
        }
    }
}

// Stage 2: R loses the bands of it that an entry covers across its full width (a top or
// bottom band) or full height (a left or right band), pass after pass until one changes
// nothing. Returns false when nothing of R is left. `complex` tells whether, in that last
// pass, some entry still overlapped R in another way.
bool clipAreaByEntries(const AreaCache& cache, Rect& r, bool& complex)
{
    bool changed;
    do
    {
        changed = false;
        complex = false;
        for (int i = cache.size() - 1; i >= 0; i--)
        {
            const Rect& c = cache[i];
            if (!c.intersect(r))
            {
                continue;
            }
            if (c.x <= r.x && r.right() <= c.right())
            {
                if (c.y <= r.y)
                {
                    const int16 d = c.bottom() - r.y;
                    r.height -= d;
                    r.y += d;
                    changed = true;
                    if (r.height <= 0)
                    {
                        return false;
                    }
                    continue;
                }
                if (r.bottom() <= c.bottom())
                {
                    r.height = c.y - r.y;
                    changed = true;
                    if (r.height <= 0)
                    {
                        return false;
                    }
                    continue;
                }
            }
            if (c.y <= r.y && r.bottom() <= c.bottom())
            {
                if (c.x <= r.x)
                {
                    const int16 d = c.right() - r.x;
                    r.width -= d;
                    r.x += d;
                    changed = true;
                    if (r.width <= 0)
                    {
                        return false;
                    }
                    continue;
                }
                if (r.right() <= c.right())
                {
                    r.width = c.x - r.x;
                    changed = true;
                    if (r.width <= 0)
                    {
                        return false;
                    }
                    continue;
                }
            }
            complex = true;
        }
    } while (changed);
    return true;
}

// Stage 3: the mirror of stage 2 in one pass: entries lose the bands R covers across their
// full width or height. Returns whether some entry still overlaps R in another way.
bool clipEntriesByArea(AreaCache& cache, const Rect& r)
{
    bool complex = false;
    for (int i = cache.size() - 1; i >= 0; i--)
    {
        Rect& c = cache[i];
        if (!c.intersect(r))
        {
            continue;
        }
        if (r.x <= c.x && c.right() <= r.right())
        {
            if (r.y <= c.y)
            {
                const int16 d = r.bottom() - c.y;
                c.y += d;
                c.height -= d;
                continue;
            }
            if (c.bottom() <= r.bottom())
            {
                c.height = r.y - c.y;
                continue;
            }
        }
        if (r.y <= c.y && c.bottom() <= r.bottom())
        {
            if (r.x <= c.x)
            {
                const int16 d = r.right() - c.x;
                c.x += d;
                c.width -= d;
                continue;
            }
            if (c.right() <= r.right())
            {
                c.width = r.x - c.x;
                continue;
            }
        }
        complex = true;
    }
    return complex;
}

// Stage 4: what still overlaps R holds one of its corners or crosses it. A corner entry is
// cut so that R absorbs the part that wastes less area (R grows: returns true to start again).
// A crossing entry is split around R while the cache has room for the second piece (the new
// piece is not visited in this pass); with a full cache R absorbs the smaller outer part, the
// left or top one on a tie.
bool settleOverlaps(AreaCache& cache, Rect& r)
{
    for (int i = cache.size() - 1; i >= 0; i--)
    {
        Rect& c = cache[i];
        if (r.includes(c))
        {
            cache.quickRemoveAt(i);
            continue;
        }
        if (!c.intersect(r))
        {
            continue;
        }
        const bool roomToSplit = cache.size() < cache.maxCapacity() - 1;
        if (c.x < r.x && c.y < r.y)
        {
            // (a) C holds R's top-left corner.
            const int16 h = r.y - c.y;
            const int16 w = r.x - c.x;
            const int32 costUp = int32(h) * (r.right() - c.right());
            const int32 costLeft = int32(w) * (r.bottom() - c.bottom());
            if (costLeft <= costUp)
            {
                c.height = h;
                r.x = c.x;
                r.width += w;
            }
            else
            {
                c.width = w;
                r.y = c.y;
                r.height += h;
            }
            return true;
        }
        if (c.x < r.x && c.right() < r.right())
        {
            // (b) C holds R's bottom-left corner.
            const int16 w = r.x - c.x;
            const int16 h = c.bottom() - r.bottom();
            const int32 a = int32(w) * (c.y - r.y);
            const int32 b = int32(h) * (r.right() - c.right());
            if (a <= b)
            {
                c.y = r.bottom();
                c.height = h;
                r.x = c.x;
                r.width += w;
            }
            else
            {
                c.width = w;
                r.height += h;
            }
            return true;
        }
        if (c.x < r.x)
        {
            // (c) C crosses R from left to right.
            const int16 left = r.x - c.x;
            const int16 right = c.right() - r.right();
            if (roomToSplit)
            {
                const Rect leftPiece(c.x, c.y, left, c.height);
                c.x = r.right();
                c.width = right;
                cache.add(leftPiece);
                continue;
            }
            if (left <= right)
            {
                r.x = c.x;
                r.width += left;
                c.x = r.right();
                c.width = right;
            }
            else
            {
                c.width = left;
                r.width += right;
            }
            return true;
        }
        if (c.y > r.y)
        {
            // (d) C holds R's bottom-right corner.
            const int16 w = c.right() - r.right();
            const int16 h = c.bottom() - r.bottom();
            const int32 a = int32(w) * (c.y - r.y);
            const int32 b = int32(h) * (c.x - r.x);
            if (a <= b)
            {
                c.height = h;
                c.y = r.bottom();
                r.width += w;
            }
            else
            {
                c.width = w;
                c.x = r.right();
                r.height += h;
            }
            return true;
        }
        if (c.right() > r.right())
        {
            // (e) C holds R's top-right corner.
            const int16 w = c.right() - r.right();
            const int16 h = r.y - c.y;
            const int32 a = int32(h) * (c.x - r.x);
            const int32 b = int32(w) * (r.bottom() - c.bottom());
            if (b <= a)
            {
                c.height = h;
                r.width += w;
            }
            else
            {
                c.x = r.right();
                c.width = w;
                r.y = c.y;
                r.height += h;
            }
            return true;
        }
        // (f) C crosses R from top to bottom.
        const int16 top = r.y - c.y;
        const int16 bottom = c.bottom() - r.bottom();
        if (roomToSplit)
        {
            const Rect topPiece(c.x, c.y, c.width, top);
            c.y = r.bottom();
            c.height = bottom;
            cache.add(topPiece);
            continue;
        }
        if (top <= bottom)
        {
            r.y = c.y;
            r.height += top;
            c.y = r.bottom();
            c.height = bottom;
        }
        else
        {
            c.height = top;
            r.height += bottom;
        }
        return true;
    }
    return false;
}

// Stage 5, one pass: R takes in every entry it continues exactly, side by side on the same
// rows or stacked in the same columns.
void joinNeighbours(AreaCache& cache, Rect& r)
{
    for (int i = cache.size() - 1; i >= 0; i--)
    {
        const Rect c = cache[i];
        if (c.y == r.y && c.height == r.height)
        {
            if (r.x == c.right())
            {
                r.x = c.x;
                r.width += c.width;
                cache.quickRemoveAt(i);
            }
            else if (r.right() == c.x)
            {
                r.width += c.width;
                cache.quickRemoveAt(i);
            }
        }
        else if (c.x == r.x && c.width == r.width)
        {
            if (r.y == c.bottom())
            {
                r.y = c.y;
                r.height += c.height;
                cache.quickRemoveAt(i);
            }
            else if (r.bottom() == c.y)
            {
                r.height += c.height;
                cache.quickRemoveAt(i);
            }
        }
    }
}

// Stage 7, the cache is full: merge the pair of rectangles (two entries, or an entry and R)
// whose bounding box wastes least. A pair wasting under an eighth of its bounding box, or
// nothing, is taken at once. The merged rectangle becomes the new R; when two entries merge,
// the old R takes the place of one of them.
void mergeCheapestPair(AreaCache& cache, Rect& r)
{
    const int partnerIsArea = -1;
    int bestI = 0;
    int bestJ = partnerIsArea;
    int32 bestWaste = 0x7FFFFFFF;
    bool taken = false;
    for (int i = cache.size() - 1; i >= 0 && !taken; i--)
    {
        for (int j = i - 1; j >= partnerIsArea && !taken; j--)
        {
            const Rect& partner = j == partnerIsArea ? r : cache[j];
            const int32 unionArea = boundingBox(cache[i], partner).area();
            const int32 waste = mergeWaste(cache[i], partner);
            if (waste < unionArea / 8 || waste == 0)
            {
                taken = true;
            }
            if (taken || waste < bestWaste)
            {
                bestWaste = waste;
                bestI = i;
                bestJ = j;
            }
        }
    }
    if (bestJ == partnerIsArea)
    {
        r.expandToFit(cache[bestI]);
    }
    else
    {
        const Rect merged = boundingBox(cache[bestI], cache[bestJ]);
        cache[bestJ] = r;
        r = merged;
    }
    cache.quickRemoveAt(bestI);
}
} // namespace

void DisjointAreaCache::add(Areas& cache, Rect r)
{
    for (;;)
    {
        dropIncludedEntries(cache, r);
        bool complex = false;
        if (!clipAreaByEntries(cache, r, complex))
        {
            return; // R was cached already
        }
        if (complex && clipEntriesByArea(cache, r) && settleOverlaps(cache, r))
        {
            continue; // R grew: start again
        }
        joinNeighbours(cache, r);
        if (cache.size() < cache.maxCapacity())
        {
            cache.add(r);
            return;
        }
        mergeCheapestPair(cache, r);
    }
}

} // namespace hmi
