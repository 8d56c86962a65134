/*
 * Checks Partition, a store of equal blocks sized for the largest type in a list. The first test
 * verifies block size, spacing and alignment through a helper that walks the real addresses. The
 * second follows the allocation count through allocate, allocateAt and clear. The death tests run
 * one misuse each and compare the assertion text, so rewording an assertion in Partition means
 * changing the strings here too.
 */
#include <common/Partition.hpp>

#include <gtest/gtest.h>

#include <support/DeathText.hpp>

#include <cstdint>
#include <string>

using namespace hmi;
using hmi::test::literally;

namespace
{
// One byte is less than a 32-bit word, so its block is rounded up to 4 bytes.
struct OneByte
{
    char c;
};
// Five bytes with alignment 1 need two words, a block of 8 bytes.
struct FiveBytes
{
    char c[5];
};
// Tail padding makes this 16 bytes where pointers take 8, not 9.
struct PointerAndByte
{
    void* p;
    char c;
};
// The alignment of 16 pads the 20 bytes to a size of 32.
struct alignas(16) Aligned16
{
    char c[20];
};

// An address `bytes` away from `base`; it need not point into any object.
const void* offset(const void* base, intptr_t bytes)
{
    // The sum is formed on integers because pointer arithmetic beyond an array is undefined.
    return reinterpret_cast<const void*>(reinterpret_cast<intptr_t>(base) + bytes);
}

template <typename List, uint16 N>
void expectBlocksFit(Partition<List, N>& partition, std::size_t largest, std::size_t alignment)
{
    const uintptr_t first = reinterpret_cast<uintptr_t>(partition.element(0));
    EXPECT_GE(partition.element_size(), largest);
    // The slack allows for rounding: FiveBytes with alignment 4 gives 8 < 5 + 4 + 4 = 13.
    EXPECT_LT(partition.element_size(), largest + alignment + 4) << "block much larger than needed";
    EXPECT_EQ(0u, partition.element_size() % 4) << "a block is whole 32-bit words";
    for (uint16 i = 0; i < N; i++)
    {
        const uintptr_t address = reinterpret_cast<uintptr_t>(partition.element(i));
        EXPECT_EQ(first + i * partition.element_size(), address) << "block " << i;
        // Testing the address itself covers the start of the storage as well as the distance
        // between blocks.
        EXPECT_EQ(0u, address % alignment) << "block " << i << " misaligned";
    }
}
} // namespace

TEST(PartitionTest, BlocksAreSizedAndAlignedForTheLargestType)
{
    static Partition<meta::TypeList<OneByte>, 3> bytes;
    EXPECT_EQ(4, bytes.element_size());
    // The extra parentheses keep the comma between the template arguments from splitting the macro
    // argument.
    EXPECT_EQ(1, (Partition<meta::TypeList<OneByte>, 3>::INTS_PR_ELEMENT));
    expectBlocksFit(bytes, sizeof(OneByte), 4);

    static Partition<meta::TypeList<OneByte, FiveBytes>, 2> mixed;
    EXPECT_EQ(8, mixed.element_size());
    EXPECT_EQ(2, (Partition<meta::TypeList<OneByte, FiveBytes>, 2>::INTS_PR_ELEMENT));
    expectBlocksFit(mixed, sizeof(FiveBytes), 4);

    // A pointer needs 8-byte alignment on a 64-bit host: every block must provide it.
    static Partition<meta::TypeList<FiveBytes, PointerAndByte, OneByte>, 3> pointers;
    EXPECT_EQ(sizeof(PointerAndByte), pointers.element_size());
    expectBlocksFit(pointers, sizeof(PointerAndByte), alignof(PointerAndByte));

    static Partition<meta::TypeList<OneByte, Aligned16>, 3> aligned;
    EXPECT_EQ(32, aligned.element_size());
    expectBlocksFit(aligned, sizeof(Aligned16), 16);

    EXPECT_EQ(3, aligned.capacity());
}

TEST(PartitionTest, AllocateHandsOutBlocksInOrderAndAllocateAtDoesNotCount)
{
    Partition<meta::TypeList<FiveBytes>, 3> partition;
    EXPECT_EQ(0, partition.getAllocationCount());

    EXPECT_EQ(partition.element(0), partition.allocate(sizeof(FiveBytes)));
    // A request for one byte still uses up a whole block.
    EXPECT_EQ(partition.element(1), partition.allocate(1));
    EXPECT_EQ(2, partition.getAllocationCount());

    // The full block size of 8 is accepted, so the size limit is inclusive.
    EXPECT_EQ(partition.element(2), partition.allocateAt(2, partition.element_size()));
    EXPECT_EQ(2, partition.getAllocationCount());
    EXPECT_EQ(partition.element(1), &partition.at<FiveBytes>(1));

    EXPECT_EQ(0, partition.indexOf(partition.element(0)));
    EXPECT_EQ(1, partition.indexOf(partition.element(1)));

    // After clearing, allocation begins again at block 0.
    partition.clear();
    EXPECT_EQ(0, partition.getAllocationCount());
    EXPECT_EQ(partition.element(0), partition.allocate(1));
}

TEST(PartitionDeathTest, MisuseStopsWithTheAssertionText)
{
    typedef Partition<meta::TypeList<FiveBytes>, 2> TwoBlocks;
    // This must equal the asserted expression character for character, including its spacing.
    const std::string misaligned = "0 == (static_cast<uint16_t>((static_cast<const uint8_t*>(address) - "
                                   "static_cast<uint8_t*>(element(0)))) % element_size())";
    struct Case
    {
        const char* name;
        void (*misuse)(TwoBlocks&);
        std::string text;
    };
    // Blocks of FiveBytes are 8 bytes, so 9 is the smallest size refused, and with two blocks
    // index 2 is the first out of range.
    const Case cases[] = {
        {"allocate too large", [](TwoBlocks& p) { p.allocate(9); }, "size <= element_size()"},
        {"allocate past capacity",
         [](TwoBlocks& p)
         {
             p.allocate(1);
             p.allocate(1);
             p.allocate(1);
         },
         "allocations < capacity()"},
        {"allocateAt too large", [](TwoBlocks& p) { p.allocateAt(0, 9); }, "size <= element_size()"},
        {"allocateAt past capacity", [](TwoBlocks& p) { p.allocateAt(2, 1); },
         "index < capacity() && \"Partition index out of range\""},
        {"at past capacity", [](TwoBlocks& p) { p.at<FiveBytes>(2); },
         "index < capacity() && \"Partition index out of range\""},
        {"indexOf a block not handed out",
         [](TwoBlocks& p)
         {
             // With one block handed out index 0 alone is valid; block 1 exists but gives 1 < 1.
             p.allocate(1);
             p.indexOf(p.element(1));
         },
         "result < allocations"},
        {"indexOf inside a block",
         [](TwoBlocks& p)
         {
             p.allocate(1);
             // Two bytes into a block leaves 2 % 8 = 2, so the remainder check fails.
             p.indexOf(offset(p.element(0), 2));
         },
         misaligned},
        // Before the first block: the distance is negative, never a valid index.
        {"indexOf before the blocks",
         [](TwoBlocks& p)
         {
             p.allocate(1);
             p.allocate(1);
             // Minus 8 is a whole block, so the remainder check passes and the range check has to
             // catch it.
             p.indexOf(offset(p.element(0), -8));
         },
         "result < allocations"},
        // Exactly 64 KiB past the first block: the low 16 bits alone would say block 0.
        {"indexOf 64 KiB away",
         [](TwoBlocks& p)
         {
             p.allocate(1);
             p.indexOf(offset(p.element(0), 0x10000));
         },
         "result < allocations"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The statement runs in a child process, so each case starts with an empty partition and
        // the test program survives the abort.
        EXPECT_DEATH(
            {
                TwoBlocks partition;
                c.misuse(partition);
            },
            literally(c.text));
    }
}
