#ifndef PLATFORM_HOSTIO_PNGDECODER_HPP
#define PLATFORM_HOSTIO_PNGDECODER_HPP

// PNG files read for the simulator (skins, golden images) by libpng's simplified interface:
// the size is taken from the header and checked before any pixel memory is allocated, and
// libpng's complaints come back as the reason instead of being printed.

#include <cstdint>
#include <string>
#include <vector>

namespace hmi
{
namespace hostio
{
/// Reads the PNG file as 8-bit red, green, blue, alpha rows. An image wider or higher than
/// maxSide is refused before it is decoded, with reason "is W x H pixels, larger than M x M".
/// False with reason (the system's or libpng's words) otherwise.
bool readPngRgba(const std::string& path, int maxSide, std::vector<uint8_t>& rgba, int& width, int& height,
                 std::string& reason);

} // namespace hostio
} // namespace hmi

#endif
