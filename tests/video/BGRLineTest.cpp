// The packing of decoded lines to RGB565: every path this processor runs against the formula,
// for lengths that end inside a vector group and with both pointers at odd addresses.

#include <video/BGRLine.hpp>

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace
{
using hmi::bgrline::Converter;

struct Path
{
    const char* name;
    Converter convert;
    bool runs;
};

void PrintTo(const Path& path, std::ostream* os)
{
    *os << path.name;
}

std::vector<Path> paths()
{
    std::vector<Path> p = {{"portable", hmi::bgrline::convertPortable, true},
                           {"best", hmi::bgrline::best(), true}};
#if defined(HMI_BGRLINE_X86)
    p.push_back({"ssse3", hmi::bgrline::convertSSSE3, hmi::bgrline::hasSSSE3()});
    p.push_back({"avx2", hmi::bgrline::convertAVX2, hmi::bgrline::hasAVX2()});
#endif
    return p;
}

uint16_t formula(const uint8_t* bgr)
{
    return static_cast<uint16_t>(((bgr[2] << 8) & 0xF800) | ((bgr[1] << 3) & 0x07E0) | (bgr[0] >> 3));
}

// A line in which each channel takes every byte value (so the low bits that the packing
// drops are both set and clear) once the line is 256 pixels or longer.
std::vector<uint8_t> line(uint32_t pixels)
{
    std::vector<uint8_t> bytes(3 * pixels);
    for (size_t i = 0; i < bytes.size(); i++)
    {
        bytes[i] = static_cast<uint8_t>(i * 97);
    }
    return bytes;
}

class BGRLineTest : public ::testing::TestWithParam<Path>
{
};

INSTANTIATE_TEST_SUITE_P(Paths, BGRLineTest, ::testing::ValuesIn(paths()),
                         [](const ::testing::TestParamInfo<Path>& testInfo)
                         { return std::string(testInfo.param.name); });

TEST_P(BGRLineTest, PacksByTheFormulaAndWritesNothingElse)
{
    const Path& path = GetParam();
    if (!path.runs)
    {
        GTEST_SKIP() << "this processor lacks " << path.name;
    }
    // Lengths around the vector groups (8 and 16 pixels, rounds of 80 and 240), and one long
    // enough for every byte value.
    const uint32_t lengths[] = {0,  1,  3,  7,  8,  9,   15,  16,  17,  31, 33,
                                50, 79, 80, 81, 95, 161, 239, 240, 256, 333};
    for (const uint32_t n : lengths)
    {
        for (const size_t offset : {0, 1}) // odd addresses, in and out
        {
            const std::vector<uint8_t> source = line(n + 1);
            const uint8_t* in = source.data() + offset;
            std::vector<uint8_t> out(2 * n + 8, 0xA5);
            std::vector<uint8_t> expected = out;
            for (uint32_t x = 0; x < n; x++)
            {
                const uint16_t pixel = formula(in + 3 * x);
                std::memcpy(expected.data() + 1 + offset + 2 * x, &pixel, sizeof(pixel));
            }
            path.convert(out.data() + 1 + offset, in, n);
            for (size_t i = 0; i < out.size(); i++)
            {
                ASSERT_EQ(expected[i], out[i]) << n << " pixels, offset " << offset << ": byte " << i;
            }
        }
    }
}
} // namespace
