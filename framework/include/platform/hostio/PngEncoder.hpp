#ifndef PLATFORM_HOSTIO_PNGENCODER_HPP
#define PLATFORM_HOSTIO_PNGENCODER_HPP

// PNG images encoded into memory (libpng), so that a file is only opened once the whole image
// exists and is then written by OutputFile like any other output. The encoding stores no time
// or other run-dependent data: equal pixels give equal bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace hmi
{
namespace hostio
{
/// Encodes 8-bit pixels, `channels` bytes each (3: red, green, blue; 4: with alpha last), rows
/// `stride` bytes apart (0: packed). False with `error` when libpng refuses.
bool encodePng(const uint8_t* pixels, int width, int height, int channels, size_t stride,
               std::vector<uint8_t>& png, std::string& error);

/// Encodes and writes the PNG file; `error` is the reason when it could not be written whole.
bool writePng(const std::string& path, const uint8_t* pixels, int width, int height, int channels,
              size_t stride, std::string& error);

} // namespace hostio
} // namespace hmi

#endif
