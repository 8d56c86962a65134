/*
 * Packs a glyph's 4-bit pixels in one pass over the image, collecting output nibbles two to a byte
 * and shrinking runs of 0, and for algorithm 2 also of 15, to a value and a count.
 */
#include "GlyphCompressor.hpp"

namespace fontconvert
{
std::vector<uint8_t> compressGlyph(const std::vector<uint8_t>& image, uint32_t algorithm)
{
    if (algorithm != 1 && algorithm != 2)
    {
        return image;
    }
    std::vector<uint8_t> out;
    bool high = false;
    auto put = [&](uint8_t v)
    {
        if (high)
        {
            out.back() = static_cast<uint8_t>(out.back() | (v << 4));
        }
        else
        {
            out.push_back(v);
        }
        high = !high;
    };
    const size_t nibbles = image.size() * 2;
    auto nibbleAt = [&](size_t i) { return static_cast<uint8_t>((image[i / 2] >> ((i & 1) * 4)) & 0x0F); };
    for (size_t i = 0; i < nibbles;)
    {
        const uint8_t v = nibbleAt(i);
        if (v == 0 || (algorithm == 2 && v == 15))
        {
            // Twenty zeros give the nibbles 0, 15, 0, 3. A lone zero still costs two nibbles, so
            // the result can be larger than the image.
            size_t run = 1;
            while (i + run < nibbles && run < 16 && nibbleAt(i + run) == v)
            {
                ++run;
            }
            put(v);
            put(static_cast<uint8_t>(run - 1));
            i += run;
        }
        else
        {
            put(v);
            ++i;
        }
    }
    return out;
}
} // namespace fontconvert
