#ifndef HMI_COMMON_PARTITION_HPP
#define HMI_COMMON_PARTITION_HPP

#include <common/AbstractPartition.hpp>
#include <common/Meta.hpp>

#include <cstddef>

namespace hmi
{
/// N blocks of 32-bit words, each block large enough for the largest type of `ListOfTypes`.
/// The blocks are aligned for the most strictly aligned type of the list and their size is a
/// whole multiple of that alignment, so every block can hold any type of the list (on a
/// 64-bit host a class with pointers needs 8-byte alignment, more than a word gives).
template <typename ListOfTypes, uint16 NUMBER_OF_ELEMENTS> class Partition : public AbstractPartition
{
    static constexpr std::size_t ALIGNMENT = meta::TypeListInfo<ListOfTypes>::maxAlign > alignof(uint32)
                                                 ? meta::TypeListInfo<ListOfTypes>::maxAlign
                                                 : alignof(uint32);
    static constexpr std::size_t LARGEST_TYPE_SIZE = meta::TypeListInfo<ListOfTypes>::maxSize;
    static constexpr std::size_t BLOCK_BYTES =
        ((LARGEST_TYPE_SIZE + ALIGNMENT - 1) / ALIGNMENT * ALIGNMENT + sizeof(uint32) - 1) / sizeof(uint32) *
        sizeof(uint32);

public:
    typedef ListOfTypes SupportedTypesList;

    /// Words per block: the largest type rounded up to whole words and whole alignment units.
    static constexpr uint16 INTS_PR_ELEMENT = static_cast<uint16>(BLOCK_BYTES / sizeof(uint32));
    static constexpr uint16 SIZE_OF_ELEMENT = static_cast<uint16>(BLOCK_BYTES);

    Partition() : AbstractPartition(), stBlocks() {}

    virtual uint16 capacity() const { return NUMBER_OF_ELEMENTS; }
    virtual uint16 element_size() { return SIZE_OF_ELEMENT; }

    /// Block `index`; no bound check (callers go through allocate, allocateAt or at).
    virtual void* element(uint16 index) { return &stBlocks[index]; }
    virtual const void* element(uint16 index) const { return &stBlocks[index]; }

private:
    static_assert(LARGEST_TYPE_SIZE > 0, "A partition needs at least one type");
    // Block sizes and offsets are 16-bit quantities in AbstractPartition.
    static_assert(BLOCK_BYTES <= 0xFFFF && BLOCK_BYTES * NUMBER_OF_ELEMENTS <= 0x10000,
                  "A partition is limited to 64 KiB");
    static_assert(NUMBER_OF_ELEMENTS > 0, "A partition needs at least one block");

    struct alignas(ALIGNMENT) Block
    {
        uint32 filler[INTS_PR_ELEMENT];
    };
    static_assert(sizeof(Block) == SIZE_OF_ELEMENT, "Blocks must follow each other without padding");

    Block stBlocks[NUMBER_OF_ELEMENTS];
};

} // namespace hmi

#endif
