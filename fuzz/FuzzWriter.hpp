#ifndef FUZZ_FUZZWRITER_HPP
#define FUZZ_FUZZWRITER_HPP

// The counterpart of FuzzInput for the seed maker: appends fields in the same encoding.

#include <cstdint>
#include <vector>

namespace fuzz
{
struct FuzzWriter
{
    std::vector<uint8_t> out;

    FuzzWriter& u8(uint32_t v)
    {
        out.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    FuzzWriter& u16(uint32_t v) { return u8(v).u8(v >> 8); }
    FuzzWriter& u32(uint32_t v) { return u16(v).u16(v >> 16); }
    FuzzWriter& bytes(const std::vector<uint8_t>& b)
    {
        out.insert(out.end(), b.begin(), b.end());
        return *this;
    }
};
} // namespace fuzz

#endif
