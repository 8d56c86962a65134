#ifndef TESTS_SUPPORT_GOLDENIMAGE_HPP
#define TESTS_SUPPORT_GOLDENIMAGE_HPP

// Comparison of an RGB565 region with a golden PNG under tests/. A mismatch names the first
// differing pixel with both values and writes the actual image beside the golden one
// ("<name>.actual.png"); a missing golden image is a failure, never a new reference.

#include <gtest/gtest.h>
#ifdef __EMSCRIPTEN__
// The web build has no libpng; stb (StbImages.cpp) reads and writes the same files.
#include <stb_image.h>
#include <stb_image_write.h>
#else
#include <png.h>
#endif

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace hmi
{
namespace test
{
/// 8-bit RGB triples of a width x height region of an RGB565 buffer with the given stride in
/// pixels; channels widened by repeating their top bits.
inline std::vector<uint8_t> toRGB(const uint16_t* pixels, int stride, int width, int height)
{
    std::vector<uint8_t> rgb;
    rgb.reserve(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; y++)
    {
        for (int x = 0; x < width; x++)
        {
            const uint16_t p = pixels[x + y * stride];
            const int r = (p >> 8) & 0xF8;
            const int g = (p >> 3) & 0xFC;
            const int b = (p << 3) & 0xF8;
            rgb.push_back(static_cast<uint8_t>(r | (r >> 5)));
            rgb.push_back(static_cast<uint8_t>(g | (g >> 6)));
            rgb.push_back(static_cast<uint8_t>(b | (b >> 5)));
        }
    }
    return rgb;
}

inline bool writePNG(const std::string& path, const std::vector<uint8_t>& rgb, int width, int height)
{
#ifdef __EMSCRIPTEN__
    return stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3) != 0;
#else
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
#endif
}

inline bool readPNG(const std::string& path, std::vector<uint8_t>& rgb, int& width, int& height)
{
#ifdef __EMSCRIPTEN__
    int channels = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 3);
    if (!pixels)
    {
        return false;
    }
    rgb.assign(pixels, pixels + static_cast<size_t>(width) * height * 3);
    stbi_image_free(pixels);
    return true;
#else
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
    {
        return false;
    }
    image.format = PNG_FORMAT_RGB;
    rgb.assign(PNG_IMAGE_SIZE(image), 0);
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    const bool ok = png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
#endif
}

/// Compares actual (8-bit RGB, width x height) with the golden PNG at goldenPath.
inline ::testing::AssertionResult matchesGolden(const std::string& goldenPath,
                                                const std::vector<uint8_t>& actual, int width, int height)
{
    const std::string actualPath = goldenPath.substr(0, goldenPath.size() - 4) + ".actual.png";
    std::vector<uint8_t> golden;
    int gw = 0;
    int gh = 0;
    if (!readPNG(goldenPath, golden, gw, gh))
    {
        writePNG(actualPath, actual, width, height);
        return ::testing::AssertionFailure()
               << "golden image " << goldenPath << " is missing or unreadable; actual image written to "
               << actualPath;
    }
    if (gw != width || gh != height)
    {
        writePNG(actualPath, actual, width, height);
        return ::testing::AssertionFailure()
               << "golden image is " << gw << " x " << gh << ", actual " << width << " x " << height
               << "; actual image written to " << actualPath;
    }
    for (int i = 0; i < width * height; i++)
    {
        if (std::memcmp(&golden[i * 3], &actual[i * 3], 3) != 0)
        {
            writePNG(actualPath, actual, width, height);
            std::ostringstream hex;
            hex << std::hex;
            hex << "first differing pixel (" << std::dec << i % width << ", " << i / width << std::hex
                << "): expected #" << int(golden[i * 3]) << "," << int(golden[i * 3 + 1]) << ","
                << int(golden[i * 3 + 2]) << " actual #" << int(actual[i * 3]) << ","
                << int(actual[i * 3 + 1]) << "," << int(actual[i * 3 + 2]);
            return ::testing::AssertionFailure() << hex.str() << "; actual image written to " << actualPath;
        }
    }
    return ::testing::AssertionSuccess();
}
} // namespace test
} // namespace hmi

#endif
