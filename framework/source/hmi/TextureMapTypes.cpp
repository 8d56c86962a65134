// Set-up of one texture-mapped triangle.
//
// Gradients: 1/z, u/z and v/z are linear in screen space, so each has a plane equation through
// the three vertices; its x and y derivatives follow from Cramer's rule with the doubled
// signed area of the triangle as the common denominator. All of this is single precision.
//
// Edge: for an edge from T to B (28.4), the column where it crosses pixel row y is
//   x(y) = (T.x * dN + dM * (16 * y - T.y)) / (16 * dN)   pixels, with dN = B.y - T.y, dM = B.x - T.x,
// and the first pixel at or to the right of it is ceil(x(y)) = floor((num + 16 * dN - 1) / (16 * dN)).
// The remainder of that division starts the Bresenham error term; stepping a row adds
// floor(dM / dN) whole pixels and dM mod dN to the error term. The interpolated quantities are
// taken at the integer point (x, y) through a prestep from the top vertex.

#include <hmi/TextureMapTypes.hpp>
#include <hmi/widgets/canvas/CWRUtil.hpp>

namespace hmi
{
namespace
{
/// floorDivMod for a numerator that may need more than 32 bits. Vertex coordinates of about
/// +-10000 pixels make dN * T.x and dM * 16 * y exceed 32 bits; where the numerator fits, the
/// 32-bit helper gives exactly the same quotient and remainder.
void floorDivMod64(int64_t numerator, int32 denominator, int32& floor, int32& mod)
{
    if (numerator >= INT32_MIN && numerator <= INT32_MAX)
    {
        floorDivMod(static_cast<int32>(numerator), denominator, floor, mod);
        return;
    }
    int64_t q = numerator / denominator;
    int64_t r = numerator % denominator;
    if (r < 0)
    {
        q--;
        r += denominator;
    }
    floor = static_cast<int32>(q);
    mod = static_cast<int32>(r);
}
/// (x1 - x2) * (y0 - y2) - (x0 - x2) * (y1 - y2) in pixels squared, each product truncated to
/// 28.4 as fixed28_4Mul does. Both products and their difference are formed in 64 bits: with
/// vertices thousands of pixels apart they exceed 32 bits, and a wrapped area would turn every
/// gradient of the triangle into nonsense. Where the 32-bit arithmetic holds, this is exactly
/// fixed28_4ToFloat(fixed28_4Mul(...) - fixed28_4Mul(...)).
float doubledArea28_4(const Point3D& v0, const Point3D& v1, const Point3D& v2)
{
    const int64_t a =
        (static_cast<int64_t>(v1.x) - v2.x) * (static_cast<int64_t>(v0.y) - v2.y) / FIXED28_4_ONE;
    const int64_t b =
        (static_cast<int64_t>(v0.x) - v2.x) * (static_cast<int64_t>(v1.y) - v2.y) / FIXED28_4_ONE;
    return static_cast<float>(a - b) / 16.0f;
}
} // namespace

uint16_t lookupNearestNeighborRenderVariant(const Bitmap& bitmap)
{
    return static_cast<uint16_t>((bitmap.getFormat() << RenderingVariant_FormatShift) |
                                 (bitmap.hasTransparentPixels() ? RenderingVariant_Alpha : 0));
}

uint16_t lookupBilinearRenderVariant(const Bitmap& bitmap)
{
    return static_cast<uint16_t>(lookupNearestNeighborRenderVariant(bitmap) | RenderingVariant_Bilinear);
}

Gradients::Gradients(const Point3D* vertices)
{
    const Point3D& v0 = vertices[0];
    const Point3D& v1 = vertices[1];
    const Point3D& v2 = vertices[2];

    const float area = doubledArea28_4(v0, v1, v2);
    const float oneOverDX = 1.0f / area;
    const float oneOverDY = -oneOverDX;

    for (int i = 0; i < 3; i++)
    {
        const float oneOverZi = 1.0f / vertices[i].z;
        oneOverZ[i] = oneOverZi;
        uOverZ[i] = vertices[i].u * oneOverZi;
        vOverZ[i] = vertices[i].v * oneOverZi;
    }

    const float y02 = fixed28_4ToFloat(v0.y - v2.y);
    const float y12 = fixed28_4ToFloat(v1.y - v2.y);
    const float x02 = fixed28_4ToFloat(v0.x - v2.x);
    const float x12 = fixed28_4ToFloat(v1.x - v2.x);

    dOneOverZdX = oneOverDX * (((oneOverZ[1] - oneOverZ[2]) * y02) - ((oneOverZ[0] - oneOverZ[2]) * y12));
    dOneOverZdY = oneOverDY * (((oneOverZ[1] - oneOverZ[2]) * x02) - ((oneOverZ[0] - oneOverZ[2]) * x12));
    dUOverZdX = oneOverDX * (((uOverZ[1] - uOverZ[2]) * y02) - ((uOverZ[0] - uOverZ[2]) * y12));
    dUOverZdY = oneOverDY * (((uOverZ[1] - uOverZ[2]) * x02) - ((uOverZ[0] - uOverZ[2]) * x12));
    dVOverZdX = oneOverDX * (((vOverZ[1] - vOverZ[2]) * y02) - ((vOverZ[0] - vOverZ[2]) * y12));
    dVOverZdY = oneOverDY * (((vOverZ[1] - vOverZ[2]) * x02) - ((vOverZ[0] - vOverZ[2]) * x12));
}

Edge::Edge(const Gradients& gradients, const Point3D* vertices, int top, int bottom)
    : x(0), xStep(0), numerator(0), denominator(1), errorTerm(0), y(0), height(0), oneOverZ(0.0f),
      oneOverZStep(0.0f), oneOverZStepExtra(0.0f), uOverZ(0.0f), uOverZStep(0.0f), uOverZStepExtra(0.0f),
      vOverZ(0.0f), vOverZStep(0.0f), vOverZStepExtra(0.0f)
{
    const Point3D& t = vertices[top];
    const Point3D& b = vertices[bottom];

    y = ceil28_4(t.y);
    height = ceil28_4(b.y) - y;
    if (height == 0)
    {
        return;
    }

    // A positive height means b.y > t.y, so every denominator below is positive.
    const int64_t dN = static_cast<int64_t>(b.y) - t.y;
    const int64_t dM = static_cast<int64_t>(b.x) - t.x;
    const int64_t initialNumerator = dN * 16 + dM * 16 * y + dN * t.x - dM * t.y - 1;
    const int32 rowDenominator = static_cast<int32>(dN * 16);
    floorDivMod64(initialNumerator, rowDenominator, x, errorTerm);
    floorDivMod64(dM * 16, rowDenominator, xStep, numerator);
    denominator = rowDenominator;

    const float yPrestep = fixed28_4ToFloat(y * FIXED28_4_ONE - t.y);
    const float xPrestep = fixed28_4ToFloat(x * FIXED28_4_ONE - t.x);

    oneOverZ = gradients.oneOverZ[top] + yPrestep * gradients.dOneOverZdY + xPrestep * gradients.dOneOverZdX;
    oneOverZStep = xStep * gradients.dOneOverZdX + gradients.dOneOverZdY;
    oneOverZStepExtra = gradients.dOneOverZdX;

    uOverZ = gradients.uOverZ[top] + yPrestep * gradients.dUOverZdY + xPrestep * gradients.dUOverZdX;
    uOverZStep = xStep * gradients.dUOverZdX + gradients.dUOverZdY;
    uOverZStepExtra = gradients.dUOverZdX;

    vOverZ = gradients.vOverZ[top] + yPrestep * gradients.dVOverZdY + xPrestep * gradients.dVOverZdX;
    vOverZStep = xStep * gradients.dVOverZdX + gradients.dVOverZdY;
    vOverZStepExtra = gradients.dVOverZdX;
}
} // namespace hmi
