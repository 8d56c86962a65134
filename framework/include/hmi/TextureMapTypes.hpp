#ifndef HMI_TEXTUREMAPTYPES_HPP
#define HMI_TEXTUREMAPTYPES_HPP

// The vocabulary of perspective-correct texture mapping: a vertex, the destination and source
// surfaces, the per-triangle gradients of the three perspective-interpolated quantities
// (1/z, u/z, v/z) and one triangle edge walked one pixel row at a time.
//
// Units, named once:
//   28.4  - vertex screen positions, pixels x 16 (FIXED28_4_ONE).
//   16.16 - texel coordinates inside a scan line, texels x 65536 (FIXED16_16_ONE).
//   u, v  - texture coordinates in texels (float); z is a depth (float, must exceed 10).
// A pixel (x, y) is sampled at its top-left corner, the integer point (x, y).

#include <hmi/hal/Types.hpp>
#include <hmi/Bitmap.hpp>

namespace hmi
{
/// One pixel in 28.4 fixed point.
static const int32 FIXED28_4_ONE = 16;
/// One texel in 16.16 fixed point.
static const int32 FIXED16_16_ONE = 65536;

/// One vertex. x and y are 28.4 and relative to the top-left corner of the drawing widget.
struct Point3D
{
    int32 x;
    int32 y;
    float z;
    float u;
    float v;
};

/// Destination of a triangle. A null address stands for the frame buffer (locked while the
/// triangle is drawn). stride is in pixels.
struct DrawingSurface
{
    uint16_t* address;
    int32 stride;
};

/// Source of a triangle. Texel (X, Y) is element X + Y * width of data (for A4: nibble
/// X + Y * ((width + 1) & ~1)). extraData is the alpha plane of an RGB565 texture with
/// transparency or the palette block of an L8 texture, else null. stride is not read while
/// drawing.
struct TextureSurface
{
    const uint16_t* data;
    const uint8_t* extraData;
    int32 width;
    int32 height;
    int32 stride;
};

/// Bits of a rendering variant: bit 0 the sampling, bit 1 whether the texture has transparent
/// pixels, and the Bitmap::BitmapFormat above them.
enum RenderingVariant
{
    RenderingVariant_NearestNeighbor = 0,
    RenderingVariant_Bilinear = 1,
    RenderingVariant_NoAlpha = 0,
    RenderingVariant_Alpha = 2,
    RenderingVariant_FormatShift = 2
};

/// (format << 2) | (RenderingVariant_Alpha when the bitmap has transparent pixels).
uint16_t lookupNearestNeighborRenderVariant(const Bitmap& bitmap);

/// lookupNearestNeighborRenderVariant(bitmap) | RenderingVariant_Bilinear.
uint16_t lookupBilinearRenderVariant(const Bitmap& bitmap);

/// Screen-space derivatives of 1/z, u/z and v/z over one triangle (plane equations through
/// the three vertices), in units per pixel.
struct Gradients
{
    /// Builds the gradients of the triangle of the first three vertices.
    explicit Gradients(const Point3D* vertices);

    float oneOverZ[3]; ///< per vertex 1/z
    float uOverZ[3];   ///< per vertex u/z
    float vOverZ[3];   ///< per vertex v/z
    float dOneOverZdX, dOneOverZdY;
    float dUOverZdX, dUOverZdY;
    float dVOverZdX, dVOverZdY;
};

/// One side of a triangle from a top to a bottom vertex. x is the first pixel column at or to
/// the right of the edge on row y; the fractional slope is stepped Bresenham-fashion through
/// errorTerm / denominator, so the walk itself is exact integer arithmetic.
struct Edge
{
    Edge(const Gradients& gradients, const Point3D* vertices, int top, int bottom);

    /// Moves to the next row: the whole-pixel step, plus one pixel when the error term
    /// overflows; the interpolated quantities follow.
    void step()
    {
        x += xStep;
        y++;
        height--;
        oneOverZ += oneOverZStep;
        uOverZ += uOverZStep;
        vOverZ += vOverZStep;
        errorTerm += numerator;
        if (errorTerm >= denominator)
        {
            x++;
            errorTerm -= denominator;
            oneOverZ += oneOverZStepExtra;
            uOverZ += uOverZStepExtra;
            vOverZ += vOverZStepExtra;
        }
    }

    void step(int n)
    {
        while (n-- > 0)
        {
            step();
        }
    }

    int32 x;     ///< pixel column where the edge crosses row y, rounded up
    int32 xStep; ///< whole pixels per row
    int32 numerator, denominator, errorTerm;
    int32 y;      ///< current pixel row
    int32 height; ///< rows left
    float oneOverZ, oneOverZStep, oneOverZStepExtra;
    float uOverZ, uOverZStep, uOverZStepExtra;
    float vOverZ, vOverZStep, vOverZStepExtra;
};
} // namespace hmi

#endif
