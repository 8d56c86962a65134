#include <common/AbstractPartition.hpp>

#include <cstdint>

namespace hmi
{
AbstractPartition::AbstractPartition() : allocations(0) {}

AbstractPartition::~AbstractPartition() {}

uint16 AbstractPartition::getAllocationCount() const
{
    return allocations;
}

uint16 AbstractPartition::indexOf(const void* address)
{
    // The index comes from the full byte distance, so an address outside the blocks (before
    // the first one, or a multiple of 64 KiB past it) never passes as a valid index. The
    // whole-block test then looks at the low 16 bits of the distance only; that is exact
    // because a partition spans at most 64 KiB (Partition checks this when it is compiled).
    // Integer arithmetic: the address may lie outside the partition altogether.
    const std::intptr_t distance =
        reinterpret_cast<std::intptr_t>(address) - reinterpret_cast<std::intptr_t>(element(0));
    const std::intptr_t blocks = distance / element_size();
    const uint16 result = (distance < 0 || blocks > 0xFFFF) ? 0xFFFF : static_cast<uint16>(blocks);
    HMI_ASSERT(result < allocations);
    // clang-format off
    HMI_ASSERT(0 == (static_cast<uint16_t>((static_cast<const uint8_t*>(address) - static_cast<uint8_t*>(element(0)))) % element_size()));
    // clang-format on
    return result;
}

void AbstractPartition::clear()
{
    allocations = 0;
}

void* AbstractPartition::allocate(uint16 size)
{
    HMI_ASSERT(size <= element_size());
    HMI_ASSERT(allocations < capacity());
    return element(allocations++);
}

void* AbstractPartition::allocateAt(uint16 index, uint16 size)
{
    HMI_ASSERT(size <= element_size());
    HMI_ASSERT(index < capacity() && "Partition index out of range");
    return element(index);
}

} // namespace hmi
