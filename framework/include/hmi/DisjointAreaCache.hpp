#ifndef HMI_DISJOINTAREACACHE_HPP
#define HMI_DISJOINTAREACACHE_HPP

#include <hmi/hal/Types.hpp>

namespace hmi
{
/// The areas invalidated during one frame, as at most CAPACITY rectangles that never overlap
/// and together cover every area added since the cache was last cleared. The application
/// keeps one and draws exactly its rectangles at the end of the frame.
struct DisjointAreaCache
{
    static const uint16 CAPACITY = 8;
    typedef Vector<Rect, CAPACITY> Areas;

    /// Adds `r` (non-empty, absolute): afterwards `cache` covers `r` and everything it covered,
    /// still disjoint. When the cache is full, the two rectangles whose bounding box wastes the
    /// least area are merged.
    static void add(Areas& cache, Rect r);
};

} // namespace hmi

#endif // HMI_DISJOINTAREACACHE_HPP
