/*
 * Quantises 8-bit coverage and packs it through one running bit position.
 */
#include "FontModel.hpp"

namespace fontconvert
{
std::vector<uint8_t> packCoverage(const std::vector<uint8_t>& coverage, int width, int height,
                                  int bitsPerPixel, bool byteAlignRow)
{
    std::vector<uint8_t> out(packedSize(width, height, bitsPerPixel, byteAlignRow), 0);
    const int levels = (1 << bitsPerPixel) - 1;
    uint32_t bit = 0; // position in the output, in bits
    for (int y = 0; y < height; ++y)
    {
        if (byteAlignRow)
        {
            bit = (bit + 7) & ~7u;
        }
        for (int x = 0; x < width; ++x, bit += bitsPerPixel)
        {
            // At 4 bits, coverage 128 gives (128 x 15 + 127) / 255 = 8.
            const int value = (coverage[static_cast<size_t>(y) * width + x] * levels + 127) / 255;
            // OR needs the zeroed buffer and a depth dividing 8, so no value straddles two bytes.
            out[bit / 8] = static_cast<uint8_t>(out[bit / 8] | (value << (bit % 8)));
        }
    }
    return out;
}
} // namespace fontconvert
