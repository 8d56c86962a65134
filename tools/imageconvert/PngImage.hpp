#ifndef IMAGECONVERT_PNGIMAGE_HPP
#define IMAGECONVERT_PNGIMAGE_HPP

#include <cstdint>
#include <string>
#include <vector>

namespace imageconvert
{
/// An image decoded from a PNG file into 8-bit RGBA, row after row, 4 bytes per pixel.
class PngImage
{
public:
    /// Images larger than this in either direction are refused: the bitmap table stores
    /// solid-rectangle sizes in 13 bits.
    static const uint32_t MAX_SIDE = 8191;

    /// Reads and decodes `path`. On failure returns false and sets `error` to a message
    /// naming the file; the image is then left empty.
    bool load(const std::string& path, std::string& error);

    uint32_t getWidth() const { return width; }
    uint32_t getHeight() const { return height; }
    /// Pointer to the 4 bytes (red, green, blue, alpha) of pixel (x, y).
    const uint8_t* pixel(uint32_t x, uint32_t y) const
    {
        return &rgba[(static_cast<size_t>(y) * width + x) * 4];
    }

private:
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> rgba;
};

} // namespace imageconvert

#endif
