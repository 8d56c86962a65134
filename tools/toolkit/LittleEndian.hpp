#ifndef TOOLKIT_LITTLEENDIAN_HPP
#define TOOLKIT_LITTLEENDIAN_HPP

// Little-endian numbers and four-character tags appended to (or patched into) a byte vector,
// the way every table and file our tools write stores them.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace toolkit
{
typedef std::vector<uint8_t> Bytes;

inline void put16(Bytes& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

inline void put32(Bytes& out, uint32_t v)
{
    for (int i = 0; i < 4; i++)
    {
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
}

/// The four characters of tag.
inline void putTag(Bytes& out, const char* tag)
{
    out.insert(out.end(), tag, tag + 4);
}

/// Overwrites the four bytes at offset at (which must exist).
inline void set32(Bytes& out, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; i++)
    {
        out[at + i] = static_cast<uint8_t>(v >> (8 * i));
    }
}

inline uint32_t get32(const Bytes& in, size_t at)
{
    return in[at] | (in[at + 1] << 8) | (in[at + 2] << 16) | (static_cast<uint32_t>(in[at + 3]) << 24);
}
} // namespace toolkit

#endif
