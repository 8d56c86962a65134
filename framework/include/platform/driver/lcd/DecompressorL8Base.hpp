#ifndef PLATFORM_DRIVER_LCD_DECOMPRESSORL8BASE_HPP
#define PLATFORM_DRIVER_LCD_DECOMPRESSORL8BASE_HPP

#include <hmi/hal/Types.hpp>

namespace hmi
{
namespace streams
{
struct DecompressorArea;
class L8PixelWriter;
} // namespace streams

/// Draws L8 bitmaps whose index data is compressed, decoding on the fly. Each operation
/// expects the palette format in its name and takes the rectangles of LCD's blitters; all three
/// check the palette and hand over to the decoder's draw(), which serves every palette format.
class DecompressorL8Base
{
public:
    virtual ~DecompressorL8Base() {}
    virtual void blitCopyRGB565(const uint8_t* sourceData, const uint8_t* clutData, const Rect& source,
                                const Rect& blitRect, uint8_t alpha);
    virtual void blitCopyARGB8888(const uint8_t* sourceData, const uint8_t* clutData, const Rect& source,
                                  const Rect& blitRect, uint8_t alpha);
    virtual void blitCopyRGB888(const uint8_t* sourceData, const uint8_t* clutData, const Rect& source,
                                const Rect& blitRect, uint8_t alpha);

    // One palette entry onto one frame-buffer pixel, with the arithmetic of the driver's plain
    // L8 blitters, so a compressed bitmap draws exactly like its uncompressed twin.

    /// RGB565 entry: alpha 255 stores it, otherwise shift widening of entry and destination.
    static void blendPixelRGB565(uint16_t& destination, uint16_t entry, uint8_t alpha);
    /// 0xAARRGGBB entry: own alpha 0 leaves the pixel, both alphas 255 store it, otherwise the
    /// product of the alphas blends with replicating widening of the destination.
    static void blendPixelARGB8888(uint16_t& destination, uint32_t entry, uint8_t alpha);
    /// Blue, green, red entry: alpha 255 stores it, otherwise replicating widening.
    static void blendPixelRGB888(uint16_t& destination, const uint8_t* bgr, uint8_t alpha);

protected:
    /// Decodes the part of area into writer, the frame buffer locked. Each compression
    /// supplies this; the set-up and locking around it are draw()'s.
    virtual void decode(const uint8_t* sourceData, const uint8_t* clutData,
                        const streams::DecompressorArea& area, streams::L8PixelWriter& writer) = 0;

private:
    /// Sets up the blit (nothing at alpha 0, without data or with an empty part), locks the frame
    /// buffer, decodes through a writer for the palette in clutData and unlocks.
    void draw(const uint8_t* sourceData, const uint8_t* clutData, const Rect& source, const Rect& blitRect,
              uint8_t alpha);
};
} // namespace hmi

#endif
