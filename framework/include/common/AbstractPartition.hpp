#ifndef HMI_COMMON_ABSTRACTPARTITION_HPP
#define HMI_COMMON_ABSTRACTPARTITION_HPP

#include <hmi/hal/Types.hpp>

namespace hmi
{
/// Storage split into equally sized blocks, each big enough for any type of a type list
/// (see Partition). Objects are built in a block with placement new and destroyed in place by
/// their owner; the partition itself never constructs or destroys anything, it only hands
/// out addresses. `allocate` hands the blocks out in order and counts them, `allocateAt` and
/// `at` address a block directly without counting.
class AbstractPartition
{
public:
    virtual ~AbstractPartition();

    /// The next unused block; asserts that `size` fits a block and that a block is left.
    virtual void* allocate(uint16 size);

    /// Block `index`, not counted as handed out; asserts that `size` fits and `index` exists.
    virtual void* allocateAt(uint16 index, uint16 size);

    virtual uint16 getAllocationCount() const;

    /// The block index of an address handed out by `allocate`.
    virtual uint16 indexOf(const void* address);

    /// Forgets all blocks handed out; objects in them are not destroyed.
    virtual void clear();

    virtual uint16 capacity() const = 0;
    virtual uint16 element_size() = 0;
    virtual void* element(uint16 index) = 0;
    virtual const void* element(uint16 index) const = 0;

    /// Block `index` seen as a T. Valid only for a T that fits the block.
    template <typename T> T& at(const uint16 index)
    {
        HMI_ASSERT(index < capacity() && "Partition index out of range");
        return *static_cast<T*>(element(index));
    }

protected:
    AbstractPartition();

private:
    uint16 allocations;
};

} // namespace hmi

#endif
