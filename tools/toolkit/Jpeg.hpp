#ifndef TOOLKIT_JPEG_HPP
#define TOOLKIT_JPEG_HPP

// Baseline JPEG encoding with libjpeg (its defaults: 4:2:0, optimised tables off).

#include "LittleEndian.hpp"

namespace toolkit
{
/// width x height pixels of 3 bytes (red, green, blue), rows top to bottom, as a JPEG image.
Bytes encodeJpeg(const uint8_t* rgb, uint32_t width, uint32_t height, int quality);
} // namespace toolkit

#endif
