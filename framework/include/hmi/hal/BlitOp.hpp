#ifndef HMI_HAL_BLITOP_HPP
#define HMI_HAL_BLITOP_HPP

#include <hmi/hal/Types.hpp>

namespace hmi
{
/// Kinds of blit operation, one bit each, so that a capability mask is their OR.
enum BlitOperations
{
    BLIT_OP_COPY = 1 << 0,                         ///< copy pixels in the frame-buffer format
    BLIT_OP_FILL = 1 << 1,                         ///< opaque fill with one colour
    BLIT_OP_COPY_WITH_ALPHA = 1 << 2,              ///< copy with global alpha or per-pixel transparency
    BLIT_OP_FILL_WITH_ALPHA = 1 << 3,              ///< fill with one colour and a global alpha
    BLIT_OP_COPY_WITH_TRANSPARENT_PIXELS = 1 << 4, ///< defined but never produced nor executed
    BLIT_OP_COPY_ARGB8888 = 1 << 5,                ///< copy ARGB8888, blending by its own alpha
    BLIT_OP_COPY_ARGB8888_WITH_ALPHA = 1 << 6,     ///< as above, scaled by a global alpha
    BLIT_OP_COPY_L8 = 1 << 7,                      ///< palette indices through a lookup table
    BLIT_OP_COPY_A4 = 1 << 8,                      ///< 4-bit alpha mask in one colour
    BLIT_OP_COPY_A8 = 1 << 9,                      ///< 8-bit alpha mask in one colour
    BLIT_OP_COPY_16BIT = 1 << 10,                  ///< raw copy of 16-bit words
    BLIT_OP_FILL_16BIT = 1 << 11                   ///< raw fill with one 16-bit word
};

/// One rectangular copy or fill, copied by value into the DMA queue.
struct BlitOp
{
    BlitOp() : color(0) {}

    uint32_t operation;     ///< exactly one BlitOperations value
    const uint16_t* pSrc;   ///< first source pixel (bytes for glyphs and L8); null for fills
    const uint8_t* pClut;   ///< colour lookup table for BLIT_OP_COPY_L8
    colortype color;        ///< fill colour or glyph colour
    uint16_t* pDst;         ///< first destination pixel
    uint16_t nSteps;        ///< pixels per line
    uint16_t nLoops;        ///< number of lines
    uint16_t srcLoopStride; ///< source line length in pixels (0 for fills)
    uint16_t dstLoopStride; ///< destination line length in pixels
    uint8_t alpha;          ///< global alpha, 255 opaque
    uint8_t srcFormat;      ///< source Bitmap::BitmapFormat
    uint8_t dstFormat;      ///< destination Bitmap::BitmapFormat
    bool replaceBgAlpha;
    bool replaceFgAlpha;
};
} // namespace hmi

#endif
