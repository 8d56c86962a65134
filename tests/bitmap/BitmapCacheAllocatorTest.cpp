// The bitmap cache's allocator under random use: caching and removing generated bitmaps,
// creating and deleting dynamic ones, replacing and compacting, in any order. After every step
// each block must start on a 32-bit boundary, lie inside the data area, overlap no other block
// and still hold its own bytes (compaction moves blocks, never their contents).

#include <gtest/gtest.h>

#include <bitmap/BitmapTestAccess.hpp>
#include <hmi/Bitmap.hpp>
#include <platform/driver/lcd/LCD16bpp.hpp>
#include <support/TestHAL.hpp>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

namespace hmi
{
namespace
{
const uint16_t GENERATED = 6;
const uint16_t DYNAMIC = 4;
// The pixel data takes 24, 8, 14, 30, 2 and 48 bytes. Three of these are not multiples of four, so
// a block placed behind one of them is aligned only if the allocator pads.
const uint16_t SIZES[GENERATED][2] = {{4, 3}, {2, 2}, {7, 1}, {3, 5}, {1, 1}, {6, 4}}; // RGB565, w x h

class BitmapCacheAllocator : public ::testing::Test
{
protected:
    BitmapCacheAllocator() : hal(dma, lcd, touch, 16, 16) {}

    void SetUp() override
    {
        for (uint16_t i = 0; i < GENERATED; i++)
        {
            // Two spare bytes follow the pixels, so a copy rounded up to whole words, such as 14
            // bytes to 16, still reads inside the array. The content check leaves them out.
            pixels[i].resize(SIZES[i][0] * SIZES[i][1] * 2 + 2);
            for (size_t b = 0; b < pixels[i].size(); b++)
            {
                // The factor gives each bitmap a different byte at the same offset: id 0 starts at
                // 0, id 1 at 37, id 2 at 74. A block that ends up with another bitmap's pixels
                // therefore fails the comparison. The largest value stays below 256, so nothing
                // wraps.
                pixels[i][b] = static_cast<uint8_t>(i * 37 + b);
            }
            table[i] = {pixels[i].data(),
                        nullptr,
                        SIZES[i][0],
                        SIZES[i][1],
                        0,
                        0,
                        0,
                        static_cast<uint16_t>(Bitmap::RGB565 >> 3),
                        0,
                        static_cast<uint16_t>(Bitmap::RGB565 & 7)};
        }
        // The Bitmap class keeps its table and cache in static state that outlives a test, so it
        // is reset before this fixture's table and memory are registered.
        BitmapTestAccess::reset();
        Bitmap::registerBitmapDatabase(table, GENERATED);
        // The size covers the cache's own tables too, so the room left for pixels is smaller than
        // the whole array.
        Bitmap::setCache(reinterpret_cast<uint16_t*>(memory), sizeof(memory), DYNAMIC);
    }
    // Without this the static state would keep pointers into table, pixels and memory after the
    // fixture is destroyed.
    void TearDown() override { BitmapTestAccess::reset(); }

    struct Block
    {
        BitmapId id;
        const uint8_t* start;
        uint32_t size;
    };

    /// Every block the cache holds now: cached generated bitmaps and live dynamic ones.
    std::vector<Block> blocks() const
    {
        std::vector<Block> result;
        // Dynamic ids follow directly on the generated ones: 0 to 5 are generated, 6 to 9 are the
        // dynamic slots.
        for (BitmapId id = 0; id < GENERATED + DYNAMIC; id++)
        {
            const uint8_t* start = id < GENERATED
                                       ? Bitmap::cacheGetAddress(id)
                                       : static_cast<const uint8_t*>(Bitmap::dynamicBitmapGetAddress(id));
            if (start)
            {
                result.push_back({id, start, Bitmap::getSizeOfBitmap(id)});
            }
        }
        return result;
    }

    /// The byte a dynamic bitmap's block holds at `offset`, written when it was created.
    static uint8_t dynamicByte(BitmapId id, uint32_t generation, uint32_t offset)
    {
        // The generation shifts the pattern by 13 each time a slot is reused, so bytes left over
        // from an earlier bitmap with the same id do not pass as the new one's. The sum wraps
        // modulo 256.
        return static_cast<uint8_t>(id * 101 + generation * 13 + offset);
    }

    // Uses ASSERT macros, which return from this function only; the caller has to test
    // HasFatalFailure() to stop as well.
    void expectSoundLayout(int step)
    {
        const uint8_t* const begin = reinterpret_cast<const uint8_t*>(memory);
        const uint8_t* const end = begin + sizeof(memory);
        std::vector<Block> all = blocks();
        // Once sorted by address, comparing each block with the one before it is enough to rule
        // out an overlap between any two.
        std::sort(all.begin(), all.end(), [](const Block& a, const Block& b) { return a.start < b.start; });
        for (size_t i = 0; i < all.size(); i++)
        {
            const Block& b = all[i];
            ASSERT_EQ(0u, reinterpret_cast<uintptr_t>(b.start) % 4) << "step " << step << ", id " << b.id;
            ASSERT_GE(b.start, begin) << "step " << step << ", id " << b.id;
            ASSERT_LE(b.start + b.size, end) << "step " << step << ", id " << b.id;
            if (i > 0)
            {
                const Block& before = all[i - 1];
                // Equality is allowed: a block may begin exactly where the previous one ends.
                ASSERT_LE(before.start + before.size, b.start)
                    << "step " << step << ": ids " << before.id << " and " << b.id << " overlap";
            }
            if (b.id < GENERATED)
            {
                ASSERT_EQ(0, std::memcmp(b.start, pixels[b.id].data(), SIZES[b.id][0] * SIZES[b.id][1] * 2))
                    << "step " << step << ": the copy of id " << b.id << " changed";
            }
            else
            {
                // Entries of deleted bitmaps keep their old byte count, but are not read here
                // because blocks() returns only ids that have an address.
                const uint32_t bytes = dynamicBytes[b.id - GENERATED];
                for (uint32_t o = 0; o < bytes; o++)
                {
                    ASSERT_EQ(dynamicByte(b.id, generation[b.id - GENERATED], o), b.start[o])
                        << "step " << step << ": dynamic id " << b.id << " changed at byte " << o;
                }
            }
        }
    }

    // The first three are passed to hal's constructor, so they are declared ahead of it.
    test::RecordingDMA dma;
    LCD16bpp lcd;
    test::ScriptedTouchController touch;
    test::TestHAL hal;
    std::vector<uint8_t> pixels[GENERATED];
    Bitmap::BitmapData table[GENERATED];
    uint32_t dynamicBytes[DYNAMIC] = {};
    uint32_t generation[DYNAMIC] = {};
    alignas(8) uint64_t memory[64]; // 512 bytes: small enough that allocations fail and compact
};

TEST_F(BitmapCacheAllocator, RandomUseKeepsBlocksAlignedInsideAndApartWithTheirContents)
{
    // A fixed seed makes every run take the same steps, so the step number in a failure message
    // can be reproduced.
    std::mt19937 random(20261221);
    for (int step = 0; step < 20000; step++)
    {
        const BitmapId generated = static_cast<BitmapId>(random() % GENERATED);
        // Caching gets two of the six outcomes and removal one, which keeps pressure on the small
        // cache.
        switch (random() % 6)
        {
        case 0:
        case 1:
            Bitmap::cache(generated);
            break;
        case 2:
            Bitmap::cacheRemoveBitmap(generated);
            break;
        case 3:
        {
            const uint16_t w = static_cast<uint16_t>(1 + random() % 9);
            const uint16_t h = static_cast<uint16_t>(1 + random() % 5);
            const BitmapId id = Bitmap::dynamicBitmapCreate(w, h, Bitmap::RGB565);
            // Creation may fail for lack of a slot or of room. That is a normal outcome here, and
            // the bookkeeping of the slot then stays as it was.
            if (id != BITMAP_INVALID)
            {
                const uint16_t slot = static_cast<uint16_t>(id - GENERATED);
                uint8_t* data = static_cast<uint8_t*>(Bitmap::dynamicBitmapGetAddress(id));
                dynamicBytes[slot] = w * h * 2u;
                // Raised before the bytes are written, because the later check computes the
                // expected pattern from the stored generation.
                generation[slot]++;
                for (uint32_t o = 0; o < dynamicBytes[slot]; o++)
                {
                    data[o] = dynamicByte(id, generation[slot], o);
                }
            }
            break;
        }
        case 4:
            // The chosen slot may hold no bitmap at the moment; the layout check then shows that
            // the call disturbed nothing else.
            Bitmap::dynamicBitmapDelete(static_cast<BitmapId>(GENERATED + random() % DYNAMIC));
            break;
        default:
            if (random() % 2)
            {
                Bitmap::compactCache();
            }
            else
            {
                Bitmap::cacheReplaceBitmap(generated, static_cast<BitmapId>(random() % GENERATED));
            }
            break;
        }
        expectSoundLayout(step);
        // Stops at the first broken step; otherwise the same damage would be reported again for
        // the steps that follow.
        if (HasFatalFailure())
        {
            return;
        }
    }
}

} // namespace
} // namespace hmi
