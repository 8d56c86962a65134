#ifndef HMI_COMMON_META_HPP
#define HMI_COMMON_META_HPP

// Compile-time type lists. A list names every type that may be built in one storage area
// (every view, every presenter, every transition of the application); the storage is then
// sized by the largest member and aligned for the most demanding one.

#include <cstddef>

namespace hmi
{
namespace meta
{
/// A list of types. It holds nothing at run time.
template <typename... Types> struct TypeList
{
};

/// The largest size and the strictest alignment of the types of a list.
template <typename List> struct TypeListInfo;

template <> struct TypeListInfo<TypeList<>>
{
    static constexpr std::size_t maxSize = 0;
    static constexpr std::size_t maxAlign = 1;
};

template <typename First, typename... Rest> struct TypeListInfo<TypeList<First, Rest...>>
{
private:
    typedef TypeListInfo<TypeList<Rest...>> RestInfo;

public:
    static constexpr std::size_t maxSize = sizeof(First) > RestInfo::maxSize ? sizeof(First)
                                                                             : RestInfo::maxSize;
    static constexpr std::size_t maxAlign = alignof(First) > RestInfo::maxAlign ? alignof(First)
                                                                                : RestInfo::maxAlign;
};

} // namespace meta
} // namespace hmi

#endif
