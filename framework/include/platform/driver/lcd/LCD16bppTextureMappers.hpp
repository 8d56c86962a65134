#ifndef PLATFORM_DRIVER_LCD_LCD16BPPTEXTUREMAPPERS_HPP
#define PLATFORM_DRIVER_LCD_LCD16BPPTEXTUREMAPPERS_HPP

// The 28 scan-line painters of the 16-bit driver's texture mapping, one per texture kind,
// sampling and with (GA) or without (NoGA) a global alpha: one template, TextureMapper16, over
// the seven texel kinds of namespace texel (LCD16bppTextureMappers.cpp), named by the aliases
// of LCD16bpp. They have no state and are shared.
//
// Every painter runs the same loop over the stretches of one row (see LCD.cpp for how a row is
// cut): a stretch whose first and last samples lie inside the texture is inside throughout (U
// and V move linearly, the texture is a rectangle), so it is drawn without bounds tests; only a
// stretch that leaves the texture pays a test per pixel. Leading samples outside the texture are
// skipped first. The loop lives once in TextureMapper16; a texel kind only supplies how one texel or one 2 x
// 2 sample is painted (and, when bilinear, one whose block is partly outside the texture).
//
// U and V are 16.16 fixed point texel coordinates (FIXED16_16_ONE). Nearest-neighbour sampling
// adds half a texel so that it rounds; bilinear sampling takes the 4-bit fractions
// fx = (U >> 12) & 15 and fy = (V >> 12) & 15, in sixteenths of a texel.

#include <hmi/TextureMapTypes.hpp>
#include <platform/driver/lcd/BilinearBatch565.hpp>
#include <platform/driver/lcd/LCD16bpp.hpp>

#include <type_traits>

namespace hmi
{
class LCD16bpp::DrawTextureMapScanLineBase16 : public LCD::DrawTextureMapScanLineBase
{
protected:
    /// The whole texel of a 16.16 coordinate (arithmetic shift: -0.5 is texel -1).
    static int texelOf(int fixed16_16) { return fixed16_16 >> 16; }

    /// The fraction of a 16.16 coordinate in sixteenths of a texel, the bilinear weight unit.
    static uint8_t sixteenthsOf(int fixed16_16) { return static_cast<uint8_t>((fixed16_16 >> 12) & 0xF); }

    /// Half a texel in 16.16: added once per stretch so that nearest-neighbour sampling rounds.
    static const int HALF_TEXEL = FIXED16_16_ONE / 2;

    /// Adds in 32 bits with wrap-around: positions far outside the texture may wrap, and every
    /// such stretch is drawn with per-pixel tests.
    static int addWrapping(int a, int b)
    {
        return static_cast<int>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
    }

    static void advance(uint16_t*& destBits, int& U, int& V, int dUdx, int dVdx)
    {
        destBits++;
        U = addWrapping(U, dUdx);
        V = addWrapping(V, dVdx);
    }

    /// The texel of the sample n pixels on, computed exactly (64 bits) so that a wrapped
    /// position never looks inside.
    static int64_t texelAfter(int value, int delta, int n)
    {
        return (static_cast<int64_t>(value) + static_cast<int64_t>(delta) * n) >> 16; // as texelOf
    }

    /// Whether the last of pixelsToDraw samples from (U, V) lies outside texels [0, limitX) x
    /// [0, limitY); false for an empty stretch. The first sample lies inside, and U and V move
    /// linearly, so the stretch stays inside when its last sample does.
    static bool lastSampleOutside(int pixelsToDraw, int U, int V, int dUdx, int dVdx, int limitX, int limitY)
    {
        if (pixelsToDraw <= 0)
        {
            return false;
        }
        const int64_t lastX = texelAfter(U, dUdx, pixelsToDraw - 1);
        const int64_t lastY = texelAfter(V, dVdx, pixelsToDraw - 1);
        return !(lastX >= 0 && lastX < limitX && lastY >= 0 && lastY < limitY);
    }

    /// Rounds U and V to the nearest texel, skips leading samples outside the texture and tells
    /// whether the rest of the stretch may leave it (true: draw with per-pixel tests).
    bool overrunCheckNearestNeighbor(uint16_t*& destBits, int& pixelsToDraw, int& U, int& V, int dUdx,
                                     int dVdx, int maxWidth, int maxHeight) const
    {
        U = addWrapping(U, HALF_TEXEL);
        V = addWrapping(V, HALF_TEXEL);
        while (pixelsToDraw > 0 && !is1x1Inside(texelOf(U), texelOf(V), maxWidth, maxHeight))
        {
            advance(destBits, U, V, dUdx, dVdx);
            pixelsToDraw--;
        }
        return lastSampleOutside(pixelsToDraw, U, V, dUdx, dVdx, maxWidth, maxHeight);
    }

    /// Skips leading samples whose 2 x 2 block is entirely outside the texture; true when the
    /// stretch starts on the texture's border or may leave the texture.
    bool overrunCheckBilinearInterpolation(uint16_t*& destBits, int& pixelsToDraw, int& U, int& V, int dUdx,
                                           int dVdx, int maxWidth, int maxHeight) const
    {
        while (pixelsToDraw > 0)
        {
            if (is2x2Inside(texelOf(U), texelOf(V), maxWidth, maxHeight))
            {
                break;
            }
            if (is2x2PartiallyInside(texelOf(U), texelOf(V), maxWidth, maxHeight))
            {
                return true;
            }
            advance(destBits, U, V, dUdx, dVdx);
            pixelsToDraw--;
        }
        // A 2 x 2 block starting at the last texel column or row reaches beyond the texture.
        return lastSampleOutside(pixelsToDraw, U, V, dUdx, dVdx, maxWidth - 1, maxHeight - 1);
    }
};

/// Whether a texel kind of opaque RGB565 colours hands its 2 x 2 blocks to a Batch565
/// (Texels::pairs and Texels::edgePairs): its bilinear samples are then computed eight at a
/// time where the core has vector lanes.
template <class Texels, class = void> struct BatchesBilinear565 : std::false_type
{
};
template <class Texels>
struct BatchesBilinear565<Texels, std::void_t<decltype(&Texels::edgePairs)>> : std::true_type
{
};

/// A texture mapper: the stretch loop of one sampling around the painting of one texel kind.
/// Texels::paintNearest<GA> paints texel (X, Y); Texels::paintBilinear<GA, OnEdge> paints the
/// 2 x 2 sample at (X, Y) with fractions (fx, fy), OnEdge when the block is partly outside the
/// texture. GA: the member for a global alpha below 255.
template <class Texels, texel::Sampling Sampling, bool GA>
class TextureMapper16 : public LCD16bpp::DrawTextureMapScanLineBase16
{
public:
    /// Nearest neighbour: paints texel (X, Y), which lies inside the texture.
    void writePixel(uint16_t* destBits, const TextureSurface& texture, int X, int Y, uint8_t alpha) const
    {
        Texels::template paintNearest<GA>(destBits, texture, X, Y, alpha);
    }

    /// Bilinear: paints a sample whose 2 x 2 block lies inside the texture.
    void writePixel(uint16_t* destBits, const TextureSurface& texture, int X, int Y, uint8_t fx, uint8_t fy,
                    uint8_t alpha) const
    {
        Texels::template paintBilinear<GA, false>(destBits, texture, X, Y, fx, fy, alpha);
    }

    /// Bilinear: paints a sample whose 2 x 2 block lies partly outside the texture.
    void writePixelOnEdge(uint16_t* destBits, const TextureSurface& texture, int X, int Y, uint8_t fx,
                          uint8_t fy, uint8_t alpha) const
    {
        Texels::template paintBilinear<GA, true>(destBits, texture, X, Y, fx, fy, alpha);
    }

    virtual void drawTextureMapScanLineSubdivisions(
        int subdivisions, const int widthModLength, int pixelsToDraw, const int subdivisionLength,
        float OneOverZRight, float UOverZRight, float VOverZRight, int U, int V, int dUdx, int dVdx,
        float ULeft, float VLeft, float URight, float VRight, float ZRight, const DrawingSurface& dest,
        const int destX, const int destY, const TextureSurface& texture, uint8_t alpha,
        const float dOneOverZdXAff, const float dUOverZdXAff, const float dVOverZdXAff)
    {
        uint16_t* destBits = dest.address + destY * dest.stride + destX;
#if HMI_PIXEL_VECTORS
        if constexpr (Sampling == texel::BILINEAR_INTERPOLATION && BatchesBilinear565<Texels>::value)
        {
            drawBatched(subdivisions, widthModLength, pixelsToDraw, subdivisionLength, OneOverZRight,
                        UOverZRight, VOverZRight, U, V, dUdx, dVdx, ULeft, VLeft, URight, VRight, ZRight,
                        destBits, texture, alpha, dOneOverZdXAff, dUOverZdXAff, dVOverZdXAff);
            return;
        }
#endif
        const int width = texture.width;
        const int height = texture.height;
        while (subdivisions > 0 || widthModLength > 0)
        {
            const bool mayLeave =
                Sampling == texel::NEAREST_NEIGHBOR
                    ? overrunCheckNearestNeighbor(destBits, pixelsToDraw, U, V, dUdx, dVdx, width, height)
                    : overrunCheckBilinearInterpolation(destBits, pixelsToDraw, U, V, dUdx, dVdx, width,
                                                        height);
            if (mayLeave)
            {
                drawStretch<true>(destBits, pixelsToDraw, U, V, dUdx, dVdx, texture, alpha);
            }
            else
            {
                drawStretch<false>(destBits, pixelsToDraw, U, V, dUdx, dVdx, texture, alpha);
            }
            if (!nextStretch(subdivisions, widthModLength, pixelsToDraw, subdivisionLength, OneOverZRight,
                             UOverZRight, VOverZRight, URight, VRight, ZRight, ULeft, VLeft, U, V, dUdx, dVdx,
                             dOneOverZdXAff, dUOverZdXAff, dVOverZdXAff))
            {
                break;
            }
        }
    }

private:
    /// Moves to the row's next stretch and sets the pixels to draw in it; false after the last.
    HMI_INLINE_UNLESS_SIZE bool nextStretch(int& subdivisions, const int widthModLength, int& pixelsToDraw,
                                            const int subdivisionLength, float& OneOverZRight,
                                            float& UOverZRight, float& VOverZRight, float& URight,
                                            float& VRight, float& ZRight, float& ULeft, float& VLeft, int& U,
                                            int& V, int& dUdx, int& dVdx, const float dOneOverZdXAff,
                                            const float dUOverZdXAff, const float dVOverZdXAff)
    {
        if (subdivisions == 0)
        {
            return false;
        }
        subdivisions--;
        drawTextureMapNextSubdivision(OneOverZRight, UOverZRight, VOverZRight, URight, VRight, ZRight, ULeft,
                                      VLeft, U, V, dUdx, dVdx, dOneOverZdXAff, dUOverZdXAff, dVOverZdXAff,
                                      subdivisionLength);
        pixelsToDraw = subdivisions > 0 ? subdivisionLength : widthModLength;
        return true;
    }

#if HMI_PIXEL_VECTORS
    /// The stretch loop of drawTextureMapScanLineSubdivisions with the samples of consecutive
    /// pixels collected in a batch and computed eight at a time. The pending samples are those
    /// of the pixels from pending on, count of them; a pixel passed over ends them.
    void drawBatched(int subdivisions, const int widthModLength, int pixelsToDraw,
                     const int subdivisionLength, float OneOverZRight, float UOverZRight, float VOverZRight,
                     int U, int V, int dUdx, int dVdx, float ULeft, float VLeft, float URight, float VRight,
                     float ZRight, uint16_t* destBits, const TextureSurface& texture, uint8_t alpha,
                     const float dOneOverZdXAff, const float dUOverZdXAff, const float dVOverZdXAff)
    {
        Batch565 batch;
        int count = 0;
        uint16_t* pending = destBits;
        // Locals: the stores into the batch could otherwise alias them.
        const TextureSurface t = texture;
        while (subdivisions > 0 || widthModLength > 0)
        {
            const bool mayLeave = overrunCheckBilinearInterpolation(destBits, pixelsToDraw, U, V, dUdx, dVdx,
                                                                    t.width, t.height);
            if (pending + count != destBits)
            {
                drawPartialBatch565<GA>(pending, batch, count, alpha);
                count = 0;
                pending = destBits;
            }
            if (!mayLeave)
            {
                // The batch positions of this stretch's pixels run from count to end.
                int end = count + pixelsToDraw;
                while (count < end)
                {
                    Texels::pairs(t, texelOf(U), texelOf(V), batch.top[count], batch.bottom[count]);
                    batch.u[count] = static_cast<uint16_t>(U);
                    batch.v[count] = static_cast<uint16_t>(V);
                    U = addWrapping(U, dUdx);
                    V = addWrapping(V, dVdx);
                    if (++count == Batch565::SIZE)
                    {
                        drawBatch565<GA>(pending, batch, alpha);
                        pending += Batch565::SIZE;
                        count = 0;
                        end -= Batch565::SIZE;
                    }
                }
                destBits = pending + count;
            }
            else
            {
                for (; pixelsToDraw > 0; pixelsToDraw--)
                {
                    const int X = texelOf(U);
                    const int Y = texelOf(V);
                    if (is2x2PartiallyInside(X, Y, t.width, t.height))
                    {
                        if (is2x2Inside(X, Y, t.width, t.height))
                        {
                            Texels::pairs(t, X, Y, batch.top[count], batch.bottom[count]);
                        }
                        else
                        {
                            // Texels outside the texture take the destination pixel.
                            Texels::edgePairs(t, X, Y, sixteenthsOf(U), sixteenthsOf(V), *destBits,
                                              batch.top[count], batch.bottom[count]);
                        }
                        batch.u[count] = static_cast<uint16_t>(U);
                        batch.v[count] = static_cast<uint16_t>(V);
                        if (++count == Batch565::SIZE)
                        {
                            drawBatch565<GA>(pending, batch, alpha);
                            pending += Batch565::SIZE;
                            count = 0;
                        }
                    }
                    else
                    {
                        drawPartialBatch565<GA>(pending, batch, count, alpha);
                        count = 0;
                        pending = destBits + 1;
                    }
                    advance(destBits, U, V, dUdx, dVdx);
                }
            }
            if (!nextStretch(subdivisions, widthModLength, pixelsToDraw, subdivisionLength, OneOverZRight,
                             UOverZRight, VOverZRight, URight, VRight, ZRight, ULeft, VLeft, U, V, dUdx, dVdx,
                             dOneOverZdXAff, dUOverZdXAff, dVOverZdXAff))
            {
                break;
            }
        }
        drawPartialBatch565<GA>(pending, batch, count, alpha);
    }
#endif

    /// Draws pixelsToDraw samples; Checked tests each against the texture bounds.
    template <bool Checked>
    void drawStretch(uint16_t*& destBits, int pixelsToDraw, int& U, int& V, int dUdx, int dVdx,
                     const TextureSurface& texture, uint8_t alpha) const
    {
        for (; pixelsToDraw > 0; pixelsToDraw--)
        {
            drawSample<Checked>(destBits, U, V, texture, alpha);
            advance(destBits, U, V, dUdx, dVdx);
        }
    }

    template <bool Checked>
    void drawSample(uint16_t* destBits, int U, int V, const TextureSurface& texture, uint8_t alpha) const
    {
        const int X = texelOf(U);
        const int Y = texelOf(V);
        if constexpr (Sampling == texel::NEAREST_NEIGHBOR)
        {
            if (!Checked || is1x1Inside(X, Y, texture.width, texture.height))
            {
                writePixel(destBits, texture, X, Y, alpha);
            }
        }
        else
        {
            const uint8_t fx = sixteenthsOf(U);
            const uint8_t fy = sixteenthsOf(V);
            if (!Checked || is2x2Inside(X, Y, texture.width, texture.height))
            {
                writePixel(destBits, texture, X, Y, fx, fy, alpha);
            }
            else if (is2x2PartiallyInside(X, Y, texture.width, texture.height))
            {
                writePixelOnEdge(destBits, texture, X, Y, fx, fy, alpha);
            }
        }
    }
};
} // namespace hmi

#endif
