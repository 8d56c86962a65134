#ifndef HMI_PLATFORM_HAL_BOARD_CHECK_BOARDIMAGEFILE_HPP
#define HMI_PLATFORM_HAL_BOARD_CHECK_BOARDIMAGEFILE_HPP

#include <platform/hal/board/BoardHAL.hpp>

namespace hmi
{
/// Writes the display image held in frameBuffer (RGB565, the display's orientation applied)
/// to the host file path through semihosting: a BMP file byte for byte as the simulator
/// writes it (24-bit, bottom row first), or a PNG file (8-bit RGB, stored without compression)
/// with the same pixels. The kind follows the extension (.bmp or .png, any case). False when
/// the file cannot be written whole; a partial file is then left as it is, never claimed.
bool writeDisplayImage(const FrameImage& frameBuffer, const char* path);

/// Whether path ends in .png or .bmp (any case) after a name.
bool hasImageExtension(const char* path);
} // namespace hmi

#endif
