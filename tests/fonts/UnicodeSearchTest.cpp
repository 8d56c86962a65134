#include <hmi/UnicodeSearch.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

using namespace hmi;

namespace
{
/// Searches codes, counting the table reads and checking that every probe lies in the table.
struct ProbedSearch
{
    explicit ProbedSearch(std::vector<uint16_t> c) : codes(std::move(c)) {}

    int find(UnicodeChar code)
    {
        probes = 0;
        return interpolationSearch(static_cast<uint16_t>(codes.size()), code,
                                   [this](int i)
                                   {
                                       EXPECT_GE(i, 0);
                                       EXPECT_LT(i, static_cast<int>(codes.size()));
                                       ++probes;
                                       return codes[i];
                                   });
    }

    std::vector<uint16_t> codes;
    int probes = 0;
};

std::vector<uint16_t> range(uint16_t first, uint16_t last)
{
    std::vector<uint16_t> v;
    for (uint32_t c = first; c <= last; ++c)
    {
        v.push_back(static_cast<uint16_t>(c));
    }
    return v;
}

// The table is read twice: the first code, for the guess, and the guess itself.
TEST(InterpolationSearch, ConsecutiveCodesAreFoundOnTheFirstGuess)
{
    ProbedSearch s(range(32, 126));
    EXPECT_EQ(33, s.find(0x41));
    EXPECT_EQ(2, s.probes);
    EXPECT_EQ(94, s.find(126));
    EXPECT_EQ(2, s.probes);
}

TEST(InterpolationSearch, MissesAndEnds)
{
    struct Case
    {
        std::vector<uint16_t> codes;
        UnicodeChar code;
        int index;
    };
    const Case cases[] = {
        {{10, 20, 30}, 25, -1},            // between entries
        {{10, 20, 30}, 5, -1},             // below the first
        {{10, 20, 30}, 31, -1},            // above the last
        {{10, 20, 30}, 0xFFFF, -1},        // far above
        {{10, 20, 30}, 10, 0},             // the ends
        {{10, 20, 30}, 30, 2},             //
        {{}, 10, -1},                      // no table
        {{0xFFFF}, 0xFFFF, 0},             // one entry at the top of the range
        {{1, 2, 3, 1000, 60000}, 1000, 3}, // a gap after a run
        {{1, 2, 3, 1000, 60000}, 60000, 4},
    };
    for (const Case& c : cases)
    {
        ProbedSearch s(c.codes);
        EXPECT_EQ(c.index, s.find(c.code)) << "code " << c.code;
    }
}

// Against a reference search on random sorted tables: every present code is found, every
// absent one is not, and no probe leaves the table.
TEST(InterpolationSearch, AgreesWithBinarySearchOnRandomTables)
{
    std::mt19937 random(1234);
    for (int round = 0; round < 200; ++round)
    {
        std::set<uint16_t> picked;
        const int size = 1 + static_cast<int>(random() % 300);
        const uint16_t base = static_cast<uint16_t>(random() % 60000);
        while (static_cast<int>(picked.size()) < size)
        {
            // Mostly runs of consecutive codes with occasional jumps, like real fonts.
            const uint16_t spread = (random() % 4 == 0) ? 5000 : 400;
            picked.insert(static_cast<uint16_t>(base + random() % spread));
        }
        ProbedSearch s(std::vector<uint16_t>(picked.begin(), picked.end()));
        for (int probe = 0; probe < 50; ++probe)
        {
            const uint16_t code = static_cast<uint16_t>(base + random() % 5200);
            auto it = std::lower_bound(s.codes.begin(), s.codes.end(), code);
            const int expected =
                (it != s.codes.end() && *it == code) ? static_cast<int>(it - s.codes.begin()) : -1;
            ASSERT_EQ(expected, s.find(code)) << "round " << round << " code " << code;
        }
    }
}

// A damaged (unsorted) table gives a wrong answer at worst, never a probe outside it or an
// endless search.
TEST(InterpolationSearch, UnsortedTableStaysInside)
{
    std::mt19937 random(99);
    for (int round = 0; round < 200; ++round)
    {
        std::vector<uint16_t> codes(1 + random() % 50);
        for (uint16_t& c : codes)
        {
            c = static_cast<uint16_t>(random() % 200);
        }
        ProbedSearch s(codes);
        for (int code = 0; code < 200; code += 7)
        {
            s.find(static_cast<UnicodeChar>(code));
            // Each step reads the probe and one end of the shrinking range.
            ASSERT_LE(s.probes, 2 * static_cast<int>(codes.size()) + 2);
        }
    }
}
} // namespace
