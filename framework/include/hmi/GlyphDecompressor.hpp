#ifndef HMI_GLYPHDECOMPRESSOR_HPP
#define HMI_GLYPHDECOMPRESSOR_HPP

// Run-length decoding of compressed 4-bit glyph images.
//
// The stream is a sequence of nibbles, low nibble of each byte first. Zero runs: a nibble v
// other than 0 is one pixel; 0 is followed by a count nibble c and stands for c + 1 zeros.
// Zero and full runs: the same, and 15 likewise starts a run of c + 1 fifteens. Output is
// written low nibble first and decoding stops when the output is full, in the middle of a
// run if need be, so a damaged stream can never write past the image. Every pixel nibble
// writes one pixel and every run (two nibbles) at least one, so a stream holds at most two
// bytes per image byte.

#include <hmi/hal/Types.hpp>

namespace hmi
{
/// Decodes size bytes of image into out; nextByte() yields the compressed bytes in order.
template <class NextByte> void decodeGlyphRuns(uint8_t* out, uint32_t size, bool fullRuns, NextByte nextByte)
{
    const uint32_t totalNibbles = size * 2;
    uint32_t written = 0;
    uint8_t current = 0;
    bool haveHighNibble = false;
    auto readNibble = [&]() -> uint8_t
    {
        if (haveHighNibble)
        {
            haveHighNibble = false;
            return static_cast<uint8_t>(current >> 4);
        }
        current = nextByte();
        haveHighNibble = true;
        return static_cast<uint8_t>(current & 0x0F);
    };
    auto writeNibble = [&](uint8_t v)
    {
        uint8_t& byte = out[written >> 1];
        byte = (written & 1) ? static_cast<uint8_t>((byte & 0x0F) | (v << 4)) : v;
        ++written;
    };
    while (written < totalNibbles)
    {
        const uint8_t v = readNibble();
        if (v == 0 || (fullRuns && v == 15))
        {
            const uint32_t count = readNibble() + 1u;
            for (uint32_t i = 0; i < count && written < totalNibbles; ++i)
            {
                writeNibble(v);
            }
        }
        else
        {
            writeNibble(v);
        }
    }
}
} // namespace hmi

#endif
