#ifndef PLATFORM_DRIVER_LCD_LCD16BPP_HPP
#define PLATFORM_DRIVER_LCD_LCD16BPP_HPP

// The display driver for a 16-bit RGB565 frame buffer (red in bits 15-11, green 10-5, blue
// 4-0, lines of HAL::FRAME_BUFFER_WIDTH pixels) and the pixel arithmetic other parts reuse.
//
// Every drawing operation first asks HAL::getBlitCaps(): when the DMA engine can do the job it
// is queued through a HAL blit entry point, otherwise the processor draws it between
// HAL::lockFrameBuffer() and HAL::unlockFrameBuffer().

#include <hmi/hal/Types.hpp>
#include <hmi/hal/HAL.hpp>
#include <hmi/Bitmap.hpp>
#include <hmi/lcd/LCD.hpp>
#include <hmi/lcd/Pixel.hpp>

namespace hmi
{
class DecompressorL8Base;
class DecompressorRGBBase;

// The texel kinds the texture mappers are made of, and the mapper template
// (LCD16bppTextureMappers.hpp).
namespace texel
{
struct L8_RGB565_Opaque;
struct L8_RGB888_Opaque;
struct L8_ARGB8888_NonOpaque;
struct RGB565_Opaque;
struct RGB565_NonOpaque;
struct ARGB8888_NonOpaque;
struct A4;
enum Sampling
{
    NEAREST_NEIGHBOR,
    BILINEAR_INTERPOLATION
};
} // namespace texel
template <class Texels, texel::Sampling Sampling, bool GA> class TextureMapper16;

class LCD16bpp : public LCD
{
public:
    LCD16bpp();

    virtual ~LCD16bpp() {}

    /// The third argument is not used by this driver.
    virtual void drawPartialBitmap(const Bitmap& bitmap, int16_t x, int16_t y, const Rect& rect,
                                   uint8_t alpha = 255, bool useOptimized = true);
    virtual void blitCopy(const uint16_t* sourceData, const Rect& source, const Rect& blitRect, uint8_t alpha,
                          bool hasTransparentPixels);
    virtual void blitCopy(const uint8_t* sourceData, Bitmap::BitmapFormat sourceFormat, const Rect& source,
                          const Rect& blitRect, uint8_t alpha, bool hasTransparentPixels);
    virtual uint16_t* copyFrameBufferRegionToMemory(const Rect& visRegion, const Rect& absRegion,
                                                    const BitmapId bitmapId);
    virtual Rect copyFrameBufferRegionToMemory(const Rect& visRegion, const Rect& absRegion, uint8_t* dst,
                                               int16_t dstWidth, int16_t dstHeight);
    virtual void copyAreaFromTFTToClientBuffer(const Rect& region);
    virtual void fillRect(const Rect& rect, colortype color, uint8_t alpha = 255);
    virtual void fillBuffer(uint8_t* const destination, uint16_t pixelStride, const Rect& rect,
                            const colortype color, const uint8_t alpha);
    virtual uint8_t bitDepth() const { return 16; }
    virtual Bitmap::BitmapFormat framebufferFormat() const { return Bitmap::RGB565; }
    virtual uint16_t framebufferStride() const { return getFramebufferStride(); }
    virtual DrawTextureMapScanLineBase* getTextureMapperDrawScanLine(const TextureSurface& texture,
                                                                     uint16_t renderVariant, uint8_t alpha);
    virtual void drawGlyph(uint16_t* wbuf16, Rect widgetArea, int16_t x, int16_t y, uint16_t offsetX,
                           uint16_t offsetY, const Rect& invalidatedArea, const GlyphNode* glyph,
                           const uint8_t* glyphData, uint8_t byteAlignRow, colortype color,
                           uint8_t bitsPerPixel, uint8_t alpha, TextRotation rotation);

    // Software blitters. Each maps source and part to the frame buffer (see LCD), then hands
    // the part to the HAL when the capability mask allows, or draws it with the processor.

    /// 32-bit 0xAARRGGBB pixels, blended by their own alpha and the global alpha.
    void blitCopyARGB8888(const uint32_t* sourceData, const Rect& source, const Rect& blitRect,
                          uint8_t alpha);
    /// 32-bit pixels known to be opaque: each is converted, its alpha byte ignored.
    void blitCopyARGB8888Solid(const uint32_t* sourceData, const Rect& source, const Rect& blitRect) const;
    /// 3 bytes per pixel in the order blue, green, red.
    void blitCopyRGB888(const uint8_t* sourceData, const Rect& source, const Rect& blitRect, uint8_t alpha);
    /// Palette indices; clutData is the palette block (format, compression, count, entries).
    void blitCopyL8(const uint8_t* sourceData, const uint8_t* clutData, const Rect& source,
                    const Rect& blitRect, uint8_t alpha);
    void blitCopyL8_ARGB8888(const uint8_t* sourceData, const uint8_t* clutData, const Rect& source,
                             const Rect& blitRect, uint8_t alpha);
    void blitCopyL8_RGB565(const uint8_t* sourceData, const uint8_t* clutData, const Rect& source,
                           const Rect& blitRect, uint8_t alpha);
    void blitCopyL8_RGB888(const uint8_t* sourceData, const uint8_t* clutData, const Rect& source,
                           const Rect& blitRect, uint8_t alpha);
    /// RGB565 pixels with a plane of one alpha byte per pixel at the same offsets.
    void blitCopyAlphaPerPixel(const uint16_t* sourceData, const uint8_t* alphaData, const Rect& source,
                               const Rect& blitRect, uint8_t alpha);

    // Registration of the optional drawing helpers. Each creates its object once, on first
    // call, and keeps it until program exit.

    // Texture mappers (the scan-line painters of drawTextureMapTriangle). Each specific
    // operation creates its GA/NoGA pair once; the grouped ones call the specific ones.

    void enableTextureMapperAll();
    void enableTextureMapperA4();
    void enableTextureMapperA4_BilinearInterpolation();
    void enableTextureMapperA4_NearestNeighbor();
    void enableTextureMapperARGB8888();
    void enableTextureMapperARGB8888_BilinearInterpolation();
    void enableTextureMapperARGB8888_NearestNeighbor();
    void enableTextureMapperL8_ARGB8888();
    void enableTextureMapperL8_ARGB8888_BilinearInterpolation();
    void enableTextureMapperL8_ARGB8888_NearestNeighbor();
    void enableTextureMapperL8_RGB565();
    void enableTextureMapperL8_RGB565_BilinearInterpolation();
    void enableTextureMapperL8_RGB565_NearestNeighbor();
    void enableTextureMapperL8_RGB888();
    void enableTextureMapperL8_RGB888_BilinearInterpolation();
    void enableTextureMapperL8_RGB888_NearestNeighbor();
    void enableTextureMapperRGB565();
    void enableTextureMapperRGB565_Opaque_BilinearInterpolation();
    void enableTextureMapperRGB565_Opaque_NearestNeighbor();
    void enableTextureMapperRGB565_NonOpaque_BilinearInterpolation();
    void enableTextureMapperRGB565_NonOpaque_NearestNeighbor();

    void enableDecompressorL8_All();
    void enableDecompressorL8_L4();
    void enableDecompressorL8_RLE();
    void enableDecompressorL8_LZW9();
    void enableDecompressorRGB();

    // The texture mappers (LCD16bppTextureMappers.hpp): one template over a texel kind and a
    // sampling, with (GA) or without (NoGA) a global alpha. Named by texture
    // format (for L8 also the palette format), opacity, sampling and GA or NoGA.

    class DrawTextureMapScanLineBase16;
    using TextureMapper_L8_RGB565_Opaque_NearestNeighbor_GA =
        TextureMapper16<texel::L8_RGB565_Opaque, texel::NEAREST_NEIGHBOR, true>;
    using TextureMapper_L8_RGB565_Opaque_NearestNeighbor_NoGA =
        TextureMapper16<texel::L8_RGB565_Opaque, texel::NEAREST_NEIGHBOR, false>;
    using TextureMapper_L8_RGB565_Opaque_BilinearInterpolation_GA =
        TextureMapper16<texel::L8_RGB565_Opaque, texel::BILINEAR_INTERPOLATION, true>;
    using TextureMapper_L8_RGB565_Opaque_BilinearInterpolation_NoGA =
        TextureMapper16<texel::L8_RGB565_Opaque, texel::BILINEAR_INTERPOLATION, false>;
    using TextureMapper_L8_RGB888_Opaque_NearestNeighbor_GA =
        TextureMapper16<texel::L8_RGB888_Opaque, texel::NEAREST_NEIGHBOR, true>;
    using TextureMapper_L8_RGB888_Opaque_NearestNeighbor_NoGA =
        TextureMapper16<texel::L8_RGB888_Opaque, texel::NEAREST_NEIGHBOR, false>;
    using TextureMapper_L8_RGB888_Opaque_BilinearInterpolation_GA =
        TextureMapper16<texel::L8_RGB888_Opaque, texel::BILINEAR_INTERPOLATION, true>;
    using TextureMapper_L8_RGB888_Opaque_BilinearInterpolation_NoGA =
        TextureMapper16<texel::L8_RGB888_Opaque, texel::BILINEAR_INTERPOLATION, false>;
    using TextureMapper_L8_ARGB8888_NonOpaque_NearestNeighbor_GA =
        TextureMapper16<texel::L8_ARGB8888_NonOpaque, texel::NEAREST_NEIGHBOR, true>;
    using TextureMapper_L8_ARGB8888_NonOpaque_NearestNeighbor_NoGA =
        TextureMapper16<texel::L8_ARGB8888_NonOpaque, texel::NEAREST_NEIGHBOR, false>;
    using TextureMapper_L8_ARGB8888_NonOpaque_BilinearInterpolation_GA =
        TextureMapper16<texel::L8_ARGB8888_NonOpaque, texel::BILINEAR_INTERPOLATION, true>;
    using TextureMapper_L8_ARGB8888_NonOpaque_BilinearInterpolation_NoGA =
        TextureMapper16<texel::L8_ARGB8888_NonOpaque, texel::BILINEAR_INTERPOLATION, false>;
    using TextureMapper_RGB565_NonOpaque_NearestNeighbor_GA =
        TextureMapper16<texel::RGB565_NonOpaque, texel::NEAREST_NEIGHBOR, true>;
    using TextureMapper_RGB565_NonOpaque_NearestNeighbor_NoGA =
        TextureMapper16<texel::RGB565_NonOpaque, texel::NEAREST_NEIGHBOR, false>;
    using TextureMapper_RGB565_Opaque_NearestNeighbor_GA =
        TextureMapper16<texel::RGB565_Opaque, texel::NEAREST_NEIGHBOR, true>;
    using TextureMapper_RGB565_Opaque_NearestNeighbor_NoGA =
        TextureMapper16<texel::RGB565_Opaque, texel::NEAREST_NEIGHBOR, false>;
    using TextureMapper_RGB565_NonOpaque_BilinearInterpolation_GA =
        TextureMapper16<texel::RGB565_NonOpaque, texel::BILINEAR_INTERPOLATION, true>;
    using TextureMapper_RGB565_NonOpaque_BilinearInterpolation_NoGA =
        TextureMapper16<texel::RGB565_NonOpaque, texel::BILINEAR_INTERPOLATION, false>;
    using TextureMapper_RGB565_Opaque_BilinearInterpolation_GA =
        TextureMapper16<texel::RGB565_Opaque, texel::BILINEAR_INTERPOLATION, true>;
    using TextureMapper_RGB565_Opaque_BilinearInterpolation_NoGA =
        TextureMapper16<texel::RGB565_Opaque, texel::BILINEAR_INTERPOLATION, false>;
    using TextureMapper_ARGB8888_NonOpaque_NearestNeighbor_GA =
        TextureMapper16<texel::ARGB8888_NonOpaque, texel::NEAREST_NEIGHBOR, true>;
    using TextureMapper_ARGB8888_NonOpaque_NearestNeighbor_NoGA =
        TextureMapper16<texel::ARGB8888_NonOpaque, texel::NEAREST_NEIGHBOR, false>;
    using TextureMapper_ARGB8888_NonOpaque_BilinearInterpolation_GA =
        TextureMapper16<texel::ARGB8888_NonOpaque, texel::BILINEAR_INTERPOLATION, true>;
    using TextureMapper_ARGB8888_NonOpaque_BilinearInterpolation_NoGA =
        TextureMapper16<texel::ARGB8888_NonOpaque, texel::BILINEAR_INTERPOLATION, false>;
    using TextureMapper_A4_NearestNeighbor_GA = TextureMapper16<texel::A4, texel::NEAREST_NEIGHBOR, true>;
    using TextureMapper_A4_NearestNeighbor_NoGA = TextureMapper16<texel::A4, texel::NEAREST_NEIGHBOR, false>;
    using TextureMapper_A4_BilinearInterpolation_GA =
        TextureMapper16<texel::A4, texel::BILINEAR_INTERPOLATION, true>;
    using TextureMapper_A4_BilinearInterpolation_NoGA =
        TextureMapper16<texel::A4, texel::BILINEAR_INTERPOLATION, false>;

    // Colour and pixel arithmetic.

    /// Red, green and blue of 0xAARRGGBB truncated to 5, 6 and 5 bits.
    static uint16_t getNativeColor(colortype color) { return pixel::fromColor(color.color); }

    static uint16_t getNativeColorFromRGB(uint8_t red, uint8_t green, uint8_t blue)
    {
        return pixel::fromRGB(red, green, blue);
    }

    /// Bytes per frame-buffer line.
    static uint16_t getFramebufferStride()
    {
        HMI_ASSERT(HAL::FRAME_BUFFER_WIDTH > 0 && "HAL has not been initialized yet");
        return static_cast<uint16_t>(HAL::FRAME_BUFFER_WIDTH * 2);
    }

    /// Spreads an RGB565 pixel so that each channel has headroom above it: red and blue stay
    /// in the low half (0xF81F), green moves to bits 21-26.
    static uint32_t expandRgb565(uint16_t c)
    {
        // c * 0x10001 is c in both halves: the low keeps red and blue, the high green.
        return (c * 0x10001u) & 0x07E0F81Fu;
    }

    /// Inverse of expandRgb565.
    static uint16_t compactRgb565(uint32_t c)
    {
        return static_cast<uint16_t>((c & 0xF81F) | ((c >> 16) & 0x07E0));
    }

    /// Red and blue of c scaled by a / 255 (a taken in 5 bits).
    static uint16_t div31rb(uint16_t val, uint8_t factor)
    {
        const uint32_t t = (val & 0xF81F) * static_cast<uint32_t>(factor >> 3);
        return static_cast<uint16_t>(((t + ((t >> 5) & 0xF81F) + 0x0801) >> 5) & 0xF81F);
    }

    /// Green of c scaled by a / 255.
    static uint16_t div31g(uint16_t val, uint8_t factor)
    {
        const uint32_t t = (val & 0x07E0) * static_cast<uint32_t>(factor);
        return static_cast<uint16_t>(((t + (t >> 8) + 0x20) >> 8) & 0x07E0);
    }

    /// An RGB565 pixel scaled by a / 255.
    static uint16_t div255_565(uint16_t val, uint8_t factor)
    {
        return static_cast<uint16_t>(div31rb(val, factor) | div31g(val, factor));
    }

    static uint16_t div255_565_FFcheck(uint16_t val, uint8_t factor)
    {
        return factor < 0xFF ? div255_565(val, factor) : val;
    }

    /// A 0xRRGGBB value scaled by a / 255.
    static uint32_t div255_888(uint32_t val, uint8_t factor)
    {
        return div255rb((val & 0xFF00FF) * factor) | div255g((val & 0xFF00) * factor);
    }

    static uint32_t div255_888_FFcheck(uint32_t val, uint8_t factor)
    {
        return factor < 0xFF ? div255_888(val, factor) : val;
    }

    /// Step in pixels from one glyph pixel to the next within a glyph row.
    static int nextPixel(bool rotatedDisplay, TextRotation textRotation);
    /// Step in pixels from one glyph row to the next.
    static int nextLine(bool rotatedDisplay, TextRotation textRotation);

    // Bilinear interpolation for the texture mappers. x and y are sub-pixel fractions in
    // sixteenths of a texel (0..15).

    static uint8_t bilinearInterpolate8(uint8_t c00, uint8_t c10, uint8_t x)
    {
        HMI_ASSERT(x < 16);
        const uint16_t xy10 = static_cast<uint16_t>(16 * x);
        const uint16_t xy00 = static_cast<uint16_t>(256 - xy10);
        return static_cast<uint8_t>((c00 * xy00 + c10 * xy10) >> 8);
    }

    static uint8_t bilinearInterpolate8(uint8_t c00, uint8_t c10, uint8_t c01, uint8_t c11, uint8_t x,
                                        uint8_t y)
    {
        HMI_ASSERT(x < 16 && y < 16);
        const uint16_t xy11 = static_cast<uint16_t>(x * y);
        const uint16_t xy01 = static_cast<uint16_t>(16 * y - xy11);
        const uint16_t xy10 = static_cast<uint16_t>(16 * x - xy11);
        const uint16_t xy00 = static_cast<uint16_t>(256 - (xy11 + xy10 + xy01));
        return static_cast<uint8_t>((c00 * xy00 + c10 * xy10 + c01 * xy01 + c11 * xy11) >> 8);
    }

    static uint16_t bilinearInterpolate565(uint16_t c00, uint16_t c10, uint8_t x)
    {
        HMI_ASSERT(x < 16);
        const uint32_t a00 = expandRgb565(c00);
        const uint32_t a10 = expandRgb565(c10);
        return compactRgb565((((16 - x) * a00 + x * a10) * 2) >> 5);
    }

    static uint16_t bilinearInterpolate565(uint16_t c00, uint16_t c10, uint16_t c01, uint16_t c11, uint8_t x,
                                           uint8_t y)
    {
        HMI_ASSERT(x < 16 && y < 16);
        const uint32_t a00 = expandRgb565(c00);
        const uint32_t a10 = expandRgb565(c10);
        const uint32_t a01 = expandRgb565(c01);
        const uint32_t a11 = expandRgb565(c11);
        // Weights in 1/32: they sum to 2 * 16 = 32.
        const uint8_t xy = static_cast<uint8_t>((x * y) >> 3);
        return compactRgb565(
            (a11 * xy + a01 * (2 * y - xy) + a00 * (xy + 2 * (16 - y - x)) + a10 * (2 * x - xy)) >> 5);
    }

    /// Four 0xRRGGBB values; the weights as in the four-point bilinearInterpolate8.
    static uint32_t bilinearInterpolate888(uint32_t c00, uint32_t c10, uint32_t c01, uint32_t c11, uint8_t x,
                                           uint8_t y)
    {
        HMI_ASSERT(x < 16 && y < 16);
        const uint32_t xy11 = x * y;
        const uint32_t xy01 = 16 * y - xy11;
        const uint32_t xy10 = 16 * x - xy11;
        const uint32_t xy00 = 256 - (xy11 + xy10 + xy01);
        const uint32_t rb = (((c00 & 0xFF00FF) * xy00 + (c10 & 0xFF00FF) * xy10 + (c01 & 0xFF00FF) * xy01 +
                              (c11 & 0xFF00FF) * xy11) >>
                             8) &
                            0xFF00FF;
        const uint32_t g = (((c00 & 0xFF00) * xy00 + (c10 & 0xFF00) * xy10 + (c01 & 0xFF00) * xy01 +
                             (c11 & 0xFF00) * xy11) >>
                            8) &
                           0xFF00;
        return rb | g;
    }

protected:
    /// Filled by the enableTextureMapper... operations; null entries draw nothing. GA/NoGA pairs
    /// in the order of TextureMapperIndex.
    static const int NUMBER_OF_TEXTURE_MAPPERS = 28;
    enum TextureMapperIndex
    {
        TEXTURE_MAPPER_L8_RGB565_OPAQUE_NEAREST_NEIGHBOR_GA,
        TEXTURE_MAPPER_L8_RGB565_OPAQUE_NEAREST_NEIGHBOR_NOGA,
        TEXTURE_MAPPER_L8_RGB565_OPAQUE_BILINEAR_GA,
        TEXTURE_MAPPER_L8_RGB565_OPAQUE_BILINEAR_NOGA,
        TEXTURE_MAPPER_L8_RGB888_OPAQUE_NEAREST_NEIGHBOR_GA,
        TEXTURE_MAPPER_L8_RGB888_OPAQUE_NEAREST_NEIGHBOR_NOGA,
        TEXTURE_MAPPER_L8_RGB888_OPAQUE_BILINEAR_GA,
        TEXTURE_MAPPER_L8_RGB888_OPAQUE_BILINEAR_NOGA,
        TEXTURE_MAPPER_L8_ARGB8888_NON_OPAQUE_NEAREST_NEIGHBOR_GA,
        TEXTURE_MAPPER_L8_ARGB8888_NON_OPAQUE_NEAREST_NEIGHBOR_NOGA,
        TEXTURE_MAPPER_L8_ARGB8888_NON_OPAQUE_BILINEAR_GA,
        TEXTURE_MAPPER_L8_ARGB8888_NON_OPAQUE_BILINEAR_NOGA,
        TEXTURE_MAPPER_RGB565_NON_OPAQUE_NEAREST_NEIGHBOR_GA,
        TEXTURE_MAPPER_RGB565_NON_OPAQUE_NEAREST_NEIGHBOR_NOGA,
        TEXTURE_MAPPER_RGB565_OPAQUE_NEAREST_NEIGHBOR_GA,
        TEXTURE_MAPPER_RGB565_OPAQUE_NEAREST_NEIGHBOR_NOGA,
        TEXTURE_MAPPER_RGB565_NON_OPAQUE_BILINEAR_GA,
        TEXTURE_MAPPER_RGB565_NON_OPAQUE_BILINEAR_NOGA,
        TEXTURE_MAPPER_RGB565_OPAQUE_BILINEAR_GA,
        TEXTURE_MAPPER_RGB565_OPAQUE_BILINEAR_NOGA,
        TEXTURE_MAPPER_ARGB8888_NON_OPAQUE_NEAREST_NEIGHBOR_GA,
        TEXTURE_MAPPER_ARGB8888_NON_OPAQUE_NEAREST_NEIGHBOR_NOGA,
        TEXTURE_MAPPER_ARGB8888_NON_OPAQUE_BILINEAR_GA,
        TEXTURE_MAPPER_ARGB8888_NON_OPAQUE_BILINEAR_NOGA,
        TEXTURE_MAPPER_A4_NEAREST_NEIGHBOR_GA,
        TEXTURE_MAPPER_A4_NEAREST_NEIGHBOR_NOGA,
        TEXTURE_MAPPER_A4_BILINEAR_GA,
        TEXTURE_MAPPER_A4_BILINEAR_NOGA
    };
    DrawTextureMapScanLineBase* textureMappers[NUMBER_OF_TEXTURE_MAPPERS];

    // Decompressing blitters, null until registered. Not owned.
    DecompressorL8Base* decompressorL8_L4;
    DecompressorL8Base* decompressorL8_RLE;
    DecompressorL8Base* decompressorL8_LZW9;
    DecompressorRGBBase* decompressorRGB;
};

} // namespace hmi

#endif
