#ifndef VIDEO_BGRLINE_HPP
#define VIDEO_BGRLINE_HPP

#include <hmi/hal/Types.hpp>

namespace hmi
{
namespace bgrline
{
/// Packs `count` pixels of a decoded line, three bytes each in the order blue, green, red, to
/// RGB565 as ((R << 8) & 0xF800) | ((G << 3) & 0x07E0) | (B >> 3), stored at `out` in the
/// host's byte order. Neither pointer needs any alignment; exactly 3 x count bytes are read
/// and 2 x count bytes written.
typedef void (*Converter)(uint8_t* out, const uint8_t* in, uint32 count);

/// Plain C++, for every host.
void convertPortable(uint8_t* out, const uint8_t* in, uint32 count);

#if defined(__x86_64__) || defined(__i386__)
#define HMI_BGRLINE_X86 1
/// SSSE3 byte shuffles, eight pixels at a time; only where the processor has SSSE3.
void convertSSSE3(uint8_t* out, const uint8_t* in, uint32 count);
/// AVX2 byte shuffles, sixteen pixels at a time; only where the processor has AVX2.
void convertAVX2(uint8_t* out, const uint8_t* in, uint32 count);
bool hasSSSE3();
bool hasAVX2();
#endif

/// The fastest of the above that this processor runs, chosen once.
Converter best();
} // namespace bgrline
} // namespace hmi

#endif
