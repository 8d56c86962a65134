#ifndef FUZZ_FUZZINPUT_HPP
#define FUZZ_FUZZINPUT_HPP

// Reads the fields of a fuzz input one after another. Past the end every field reads as 0, so
// a short input is simply an input with zero fields at its end.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace fuzz
{
class FuzzInput
{
public:
    FuzzInput(const uint8_t* data, size_t size) : p(data), end(data + size) {}

    uint8_t u8() { return p < end ? *p++ : 0; }
    uint16_t u16()
    {
        const uint16_t lo = u8();
        return static_cast<uint16_t>(lo | (u8() << 8));
    }
    uint32_t u32()
    {
        const uint32_t lo = u16();
        return lo | (static_cast<uint32_t>(u16()) << 16);
    }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    /// Any float bit pattern: NaN, infinities and denormals included.
    float f32()
    {
        const uint32_t bits = u32();
        float f;
        std::memcpy(&f, &bits, sizeof(f));
        return f;
    }
    /// The next n bytes (fewer at the end).
    std::vector<uint8_t> bytes(size_t n)
    {
        const size_t k = n < remaining() ? n : remaining();
        std::vector<uint8_t> out(p, p + k);
        p += k;
        return out;
    }
    std::vector<uint8_t> rest() { return bytes(remaining()); }
    size_t remaining() const { return static_cast<size_t>(end - p); }

private:
    const uint8_t* p;
    const uint8_t* end;
};
} // namespace fuzz

#endif
