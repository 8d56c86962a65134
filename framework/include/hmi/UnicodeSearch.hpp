#ifndef HMI_UNICODESEARCH_HPP
#define HMI_UNICODESEARCH_HPP

// Interpolation search over a table sorted by code point.
//
// Font tables usually hold runs of consecutive code points, so the first probe is the
// position the code would have if all of them were consecutive; for a table of consecutive
// codes that probe is the answer. Each further probe interpolates again from the nearer end
// of the remaining range, and falls back to the middle when the guess leaves the range.
// The range shrinks on every probe, so the search ends even on an unsorted table, and every
// probe lies inside the table.

#include <hmi/hal/Types.hpp>

namespace hmi
{
/// Index of code in a table of count entries whose code points codeAt(i) yields, or -1.
template <class CodeAt> int interpolationSearch(uint16_t count, UnicodeChar code, CodeAt codeAt)
{
    if (count == 0)
    {
        return -1;
    }
    int min = 0;
    int max = count - 1;
    int mid = static_cast<int>(code) - static_cast<int>(codeAt(0));
    if (mid < 0)
    {
        return -1; // below the first code point
    }
    if (mid > max)
    {
        mid = max - (static_cast<int>(codeAt(max)) - static_cast<int>(code));
        if (mid > max)
        {
            return -1; // above the last code point
        }
        if (mid < 0)
        {
            mid = (min + max) / 2;
        }
    }
    while (min <= max)
    {
        const int probe = static_cast<int>(codeAt(mid));
        if (code == probe)
        {
            return mid;
        }
        if (code < probe)
        {
            max = mid - 1;
            if (max < min)
            {
                break;
            }
            mid = max - (static_cast<int>(codeAt(max)) - static_cast<int>(code));
            if (mid > max)
            {
                break;
            }
            if (mid < min)
            {
                mid = (min + max) / 2;
            }
        }
        else
        {
            min = mid + 1;
            if (min > max)
            {
                break;
            }
            mid = min + (static_cast<int>(code) - static_cast<int>(codeAt(min)));
            if (mid < min)
            {
                break;
            }
            if (mid > max)
            {
                mid = (min + max) / 2;
            }
        }
    }
    return -1;
}
} // namespace hmi

#endif
