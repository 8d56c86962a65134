// The geometry of texture-mapped triangles: which pixels a triangle paints (against an exact
// integer coverage model with a top-left rule), the refused vertices, the winding, quads as two
// triangles, clipping to the dirty area, and the stretches a row is cut into.

#include "TextureMapFixture.hpp"

#include <cmath>
#include <random>

namespace hmi
{
namespace test
{
namespace
{
/// One texel, sampled everywhere: every painted pixel gets the same value.
struct OneTexel
{
    // One word backs the single texel. Its value is not 0, which is how painted() tells a drawn
    // pixel from the cleared buffer. surface() points into this memory, so the object has to
    // outlive the drawing.
    OneTexel() : texture() { texture.words.assign(1, 0xFFFF); }
    TextureSurface surface() const { return texture.surface(1, 1); }
    Texture texture;
};

Point3D at28_4(int32 x, int32 y)
{
    // x and y are raw 28.4 units here, unlike the pixels vertex() takes. The fixed (0.25, 0.25)
    // rounds to texel (0, 0), and equal depths keep it constant over the triangle.
    return Point3D{x, y, 16.0f, 0.25f, 0.25f};
}

/// Exact coverage: the integer point of pixel (x, y) lies inside the triangle, or on a left or
/// top edge. The vertices run clockwise on the screen (y down).
bool covers(const Point3D* v, int x, int y)
{
    // A pixel is tested at its integer point, not its centre: pixel 3 is 48 in 28.4 units. 64 bits
    // are needed since edge products in the far-vertex test reach about 5 * 10^10.
    const int64_t px = 16 * x;
    const int64_t py = 16 * y;
    for (int i = 0; i < 3; i++)
    {
        const Point3D& a = v[i];
        const Point3D& b = v[(i + 1) % 3];
        const int64_t dx = b.x - a.x;
        const int64_t dy = b.y - a.y;
        // e is positive on the inner side of a clockwise edge. For a top edge from (0, 0) to (160,
        // 0) and the point (16, 16) it is 160 * 16 - 0 * 16 = 2560.
        const int64_t e = dx * (py - a.y) - dy * (px - a.x);
        // In a clockwise triangle with y down, left edges run upwards and top edges run to the
        // right. A point on another edge belongs to the neighbour, so triangles sharing an edge do
        // not both claim it.
        const bool leftOrTop = dy < 0 || (dy == 0 && dx > 0);
        if (e < 0 || (e == 0 && !leftOrTop))
        {
            return false;
        }
    }
    return true;
}

int64_t doubledArea(const Point3D* v)
{
    // Positive for the clockwise order: (0, 0), (160, 0), (0, 160) gives 160 * 160 = 25600. The
    // casts widen one factor before the multiplication, so the product is formed in 64 bits.
    return static_cast<int64_t>(v[1].x - v[0].x) * (v[2].y - v[0].y) -
           static_cast<int64_t>(v[2].x - v[0].x) * (v[1].y - v[0].y);
}
} // namespace

class TriangleGeometryTest : public TextureMapTest
{
protected:
    std::vector<bool> painted()
    {
        std::vector<bool> out(hal.buffer0.size());
        for (size_t i = 0; i < out.size(); i++)
        {
            out[i] = hal.buffer0[i] != 0;
        }
        return out;
    }

    std::vector<bool> paintedBy(const Point3D* v, const Rect& dirty = screen(), const Rect& widget = screen())
    {
        fill(0);
        drawTriangle(v, texel.surface(), variantOf(Bitmap::RGB565, false, false), 255, dirty, widget);
        return painted();
    }

    /// A random clockwise triangle with vertices up to 8 pixels beyond the frame buffer.
    void randomTriangle(std::mt19937& rng, Point3D* v)
    {
        std::uniform_int_distribution<int32> xs(-8 * 16, (W + 8) * 16);
        std::uniform_int_distribution<int32> ys(-8 * 16, (H + 8) * 16);
        std::uniform_int_distribution<int> snap(0, 3);
        // Swapping two vertices turns a counter-clockwise triangle round but cannot help a
        // degenerate one, so a triangle of zero area is replaced by new random vertices.
        do
        {
            for (int i = 0; i < 3; i++)
            {
                v[i] = at28_4(xs(rng), ys(rng));
                // Vertices on whole pixels often, so that edges run through sample points.
                if (snap(rng) == 0)
                {
                    // Clearing the low four bits rounds down to a whole pixel, also below zero:
                    // -20 becomes -32, which is pixel -2.
                    v[i].x &= ~15;
                    v[i].y &= ~15;
                }
            }
            if (doubledArea(v) < 0)
            {
                std::swap(v[1], v[2]);
            }
        } while (doubledArea(v) == 0);
    }

    OneTexel texel;
};

TEST_F(TriangleGeometryTest, PaintsExactlyTheCoveredPixelsWithinTheDirtyArea)
{
    // The seed is fixed, so a failing triangle number can be repeated. The standard leaves the
    // distributions' algorithm open, so another library may produce other triangles for the same
    // number.
    std::mt19937 rng(1234);
    std::uniform_int_distribution<int> dx(-4, W), dy(-4, H), dw(0, W), dh(0, H), off(0, 6);
    for (int n = 0; n < 400; n++)
    {
        Point3D v[3];
        randomTriangle(rng, v);
        const bool clipped = n % 2 == 1;
        // The dirty area lies inside the destination: that is the caller's part of the contract.
        Rect dirty = clipped ? Rect(static_cast<int16>(dx(rng)), static_cast<int16>(dy(rng)),
                                    static_cast<int16>(dw(rng)), static_cast<int16>(dh(rng)))
                             : screen();
        dirty &= screen();
        const Rect widget(static_cast<int16>(off(rng)), static_cast<int16>(off(rng)), W, H);
        const std::vector<bool> actual = paintedBy(v, dirty, widget);
        for (int y = 0; y < H; y++)
        {
            for (int x = 0; x < W; x++)
            {
                // The widget offset moves the triangle but not the dirty area, so the model shifts
                // the pixel back for coverage and tests the unshifted pixel against the dirty
                // area.
                const bool expected = covers(v, x - widget.x, y - widget.y) && dirty.intersect(x, y);
                ASSERT_EQ(expected, actual[x + y * W])
                    << "triangle " << n << " (" << v[0].x << "," << v[0].y << ") (" << v[1].x << "," << v[1].y
                    << ") (" << v[2].x << "," << v[2].y << ") dirty " << dirty.x << "," << dirty.y << " "
                    << dirty.width << "x" << dirty.height << " widget " << widget.x << "," << widget.y
                    << " pixel " << x << "," << y;
            }
        }
    }
}

TEST_F(TriangleGeometryTest, OtherWindingOrZeroAreaPaintsNothing)
{
    std::mt19937 rng(99);
    for (int n = 0; n < 100; n++)
    {
        Point3D v[3];
        randomTriangle(rng, v);
        // One swap reverses the clockwise order randomTriangle() guarantees, without changing the
        // area covered.
        std::swap(v[1], v[2]);
        const std::vector<bool> none = paintedBy(v);
        ASSERT_EQ(std::vector<bool>(none.size(), false), none) << "triangle " << n;
    }
    const Point3D line[3] = {vertex(0, 0, 0, 0), vertex(20, 20, 0, 0), vertex(40, 40, 0, 0)};
    EXPECT_EQ(std::vector<bool>(W * H, false), paintedBy(line));
}

TEST_F(TriangleGeometryTest, TwoTrianglesOfAQuadPaintEveryPixelOnce)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> jitter(-6.0f, 6.0f);
    std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
    for (int n = 0; n < 200; n++)
    {
        // A jittered square turned by a random angle: convex and clockwise.
        const float a = angle(rng);
        const float cx = W / 2.0f + jitter(rng);
        const float cy = H / 2.0f + jitter(rng);
        const float r = 20.0f + jitter(rng);
        Point3D q[4];
        for (int i = 0; i < 4; i++)
        {
            const float t = a + i * 1.5707963f;
            q[i] = at28_4(static_cast<int32>((cx + r * std::cos(t)) * 16.0f),
                          static_cast<int32>((cy + r * std::sin(t)) * 16.0f));
        }
        // This is the split drawQuad() makes, along the diagonal from q[0] to q[2]. The two
        // triangles run along it in opposite directions, so by the top-left rule just one of them
        // owns the pixels on it.
        const Point3D first[3] = {q[0], q[1], q[2]};
        const Point3D second[3] = {q[0], q[2], q[3]};
        const std::vector<bool> a012 = paintedBy(first);
        const std::vector<bool> a023 = paintedBy(second);
        fill(0);
        drawQuad(q, texel.surface(), variantOf(Bitmap::RGB565, false, false));
        const std::vector<bool> quad = painted();
        int count = 0;
        for (size_t i = 0; i < quad.size(); i++)
        {
            ASSERT_FALSE(a012[i] && a023[i])
                << "quad " << n << " paints pixel " << i % W << "," << i / W << " twice";
            ASSERT_EQ(a012[i] || a023[i], quad[i]) << "quad " << n << " at " << i % W << "," << i / W;
            count += quad[i];
        }
        // Without this, a quad that painted nothing at all, like its two triangles, would pass
        // both checks above.
        ASSERT_GT(count, 0);
    }
}

struct RangeCase
{
    const char* name;
    int vertexIndex; ///< which vertex of the clockwise triangle carries the value
    char field;      ///< 'x', 'y' or 'z'
    double value;
    bool drawn;
};

class VertexRangeTest : public TriangleGeometryTest, public ::testing::WithParamInterface<RangeCase>
{
};

TEST_P(VertexRangeTest, RefusesDepthAndCoordinatesOutOfRangeBeforeLocking)
{
    const RangeCase& c = GetParam();
    // Clockwise triangles that cover the top-left of the screen whatever the far vertex is.
    Point3D v[3];
    // The far vertex is placed where the clockwise order holds: to the right it is the second
    // vertex, to the left or above the first, and below the third.
    if (c.field == 'x' && c.value > 0)
    {
        v[0] = vertex(0, 0, 0, 0), v[1] = at28_4(static_cast<int32>(c.value), 0), v[2] = vertex(0, 40, 0, 0);
    }
    else if (c.field == 'x')
    {
        v[0] = at28_4(static_cast<int32>(c.value), 0), v[1] = vertex(60, 0, 0, 0),
        v[2] = vertex(60, 40, 0, 0);
    }
    else if (c.field == 'y' && c.value > 0)
    {
        v[0] = vertex(0, 0, 0, 0), v[1] = vertex(60, 0, 0, 0), v[2] = at28_4(0, static_cast<int32>(c.value));
    }
    else
    {
        v[0] = at28_4(0, static_cast<int32>(c.value)), v[1] = vertex(60, 40, 0, 0),
        v[2] = vertex(0, 40, 0, 0);
    }
    int carrier = 1;
    if (c.field == 'x' && c.value < 0)
    {
        carrier = 0;
    }
    else if (c.field == 'y')
    {
        carrier = c.value > 0 ? 2 : 0;
    }
    else if (c.field == 'z')
    {
        // For z the triangle built by the branches above is replaced by a plain one, and the depth
        // goes straight to the wanted index, so no rotation follows.
        v[0] = vertex(0, 0, 0, 0), v[1] = vertex(60, 0, 0, 0), v[2] = vertex(0, 40, 0, 0);
        v[c.vertexIndex].z = static_cast<float>(c.value);
        carrier = c.vertexIndex;
    }
    // Rotate the clockwise order until the carrier sits at the wanted index.
    while (c.field != 'z' && carrier != c.vertexIndex)
    {
        const Point3D last = v[2];
        v[2] = v[1], v[1] = v[0], v[0] = last;
        // Moving each vertex one place on keeps the winding. From carrier 1 to index 0 takes two
        // turns: 1, 2, 0.
        carrier = (carrier + 1) % 3;
    }
    fill(0);
    drawTriangle(v, texel.surface(), variantOf(Bitmap::RGB565, false, false));
    EXPECT_EQ(c.drawn, px(1, 1) != 0);
    // A refused triangle must not touch the lock at all; a drawn one locks once, and the lock has
    // to be released again.
    EXPECT_EQ(c.drawn ? 1 : 0, hal.locks);
    EXPECT_EQ(hal.locks, hal.unlocks);
}

// The limits are tried on both sides: depth 10 is refused and the next float above it drawn. An x
// of 160000 is drawn at vertex 0 or 1 but refused at vertex 2, while -160000 is refused at all
// three.
INSTANTIATE_TEST_SUITE_P(
    Ranges, VertexRangeTest,
    ::testing::Values(
        RangeCase{"z10_v0", 0, 'z', 10.0, false}, RangeCase{"z10_v1", 1, 'z', 10.0, false},
        RangeCase{"z10_v2", 2, 'z', 10.0, false},
        RangeCase{"zAbove10_v2", 2, 'z', static_cast<double>(std::nextafter(10.0f, 11.0f)), true},
        RangeCase{"zNegative_v0", 0, 'z', -50.0, false}, RangeCase{"x160000_v0", 0, 'x', 160000, true},
        RangeCase{"x160000_v1", 1, 'x', 160000, true}, RangeCase{"x160000_v2", 2, 'x', 160000, false},
        RangeCase{"x159999_v2", 2, 'x', 159999, true}, RangeCase{"xMinus160000_v0", 0, 'x', -160000, false},
        RangeCase{"xMinus160000_v1", 1, 'x', -160000, false},
        RangeCase{"xMinus160000_v2", 2, 'x', -160000, false},
        RangeCase{"xMinus159999_v1", 1, 'x', -159999, true}, RangeCase{"y160000_v1", 1, 'y', 160000, true},
        RangeCase{"y160000_v2", 2, 'y', 160000, false}, RangeCase{"yMinus160000_v2", 2, 'y', -160000, false},
        RangeCase{"yMinus159999_v0", 0, 'y', -159999, true}),
    [](const ::testing::TestParamInfo<RangeCase>& testInfo) { return std::string(testInfo.param.name); });

TEST_F(TriangleGeometryTest, FarVerticesStillPaintTheCoveredPixels)
{
    // Edges whose set-up products need more than 32 bits: the covered pixels stay exact.
    const Point3D v[3] = {at28_4(-159999, -159999), at28_4(160000, 0), at28_4(0, 159999)};
    // 160000 is accepted here because it sits at vertex 1; at vertex 2 the triangle would be
    // refused, as the range cases show.
    const std::vector<bool> actual = paintedBy(v);
    for (int y = 0; y < H; y++)
    {
        for (int x = 0; x < W; x++)
        {
            ASSERT_EQ(covers(v, x, y), actual[x + y * W]) << x << "," << y;
        }
    }
}

TEST_F(TextureMapTest, TextureCoordinatesArePerspectiveCorrect)
{
    // A 32-pixel row whose right end is three times as deep: u(x) = 4x / (48 - x) for u from 0
    // to 8, where an affine mapping would give x / 4.
    Texture t;
    t.words.assign(4, 0);
    uint16_t* texels = reinterpret_cast<uint16_t*>(t.words.data());
    for (int i = 0; i < 8; i++)
    {
        // A pixel thus reads as texel index + 1, and 0 is left to mean unpainted.
        texels[i] = static_cast<uint16_t>(i + 1);
    }
    // u / z and 1 / z are linear along the row. At x = 16 they are 1 / 12 and 1 / 24, so u = 2,
    // half the affine value.
    const Point3D q[4] = {vertex(0, 0, 0, 0, 16), vertex(32, 0, 8, 0, 48), vertex(32, 1, 8, 0.9f, 48),
                          vertex(0, 1, 0, 0.9f, 16)};
    for (uint16_t sub : {1, 12})
    {
        fill(0);
        drawQuad(q, t.surface(8, 1), 0, 255, screen(), screen(), sub);
        for (int x = 0; x < 32; x++)
        {
            const int exact = static_cast<int>(std::floor(4.0 * x / (48 - x) + 0.5));
            // At sub = 12 the full comparison would fail between stretch ends: pixel 5
            // interpolates to 0.56 where the exact value is 0.47. Pixel 16, a third of the way
            // from 12 to 24, gets 4/3 + 8/9 = 2.22, which still rounds to texel 2.
            if (sub == 1)
            {
                // One perspective division per pixel.
                ASSERT_EQ(exact + 1, px(x, 0)) << "x " << x;
            }
        }
        // Stretch ends are exact; between them u is interpolated linearly.
        EXPECT_EQ(1 + 2, px(16, 0)) << "sub " << sub; // u(16) = 2 (affine: 4)
        EXPECT_EQ(1 + 1, px(12, 0)) << "sub " << sub; // u(12) = 4/3
        EXPECT_EQ(1 + 4, px(24, 0)) << "sub " << sub; // u(24) = 4
    }
}

TEST_F(TextureMapTest, TriangleSpanningThousandsOfPixelsKeepsItsTextureCoordinates)
{
    // Sides of 18000 pixels: the doubled area in 28.4 units no longer fits 32 bits. The screen
    // lies in the middle of the texture: u and v are 4.0 to 4.03 there, so texel (4, 4).
    const Texture t = distinctRGB565();
    const uint16_t* texels = reinterpret_cast<const uint16_t*>(t.words.data());
    // The sides are up to 288000 units long, so the doubled area is 288000 * 288000, about 8.3 *
    // 10^10; the coordinates of 144000 are still within the accepted range.
    const Point3D v[3] = {vertex(-9000, -9000, 0, 0), vertex(9000, -9000, 8, 0), vertex(0, 9000, 4, 8)};
    drawTriangle(v, t.surface(8, 8), 0);
    for (int y = 0; y < H; y++)
    {
        for (int x = 0; x < W; x++)
        {
            ASSERT_EQ(texels[4 + 4 * 8], px(x, y)) << x << "," << y;
        }
    }
}

TEST_F(TextureMapTest, DrawingInsideADirtyAreaMatchesTheUnclippedDrawing)
{
    // An 8 x 8 texture magnified 4 times: every quantity is exact, so a clipped row must
    // sample exactly what the unclipped row samples at the same pixel.
    const Texture t = distinctRGB565();
    const Point3D q[4] = {vertex(4, 6, 0, 0), vertex(36, 6, 8, 0), vertex(36, 38, 8, 8), vertex(4, 38, 0, 8)};
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> xs(0, W - 1), ys(0, H - 1);
    for (uint16_t variant : {0, 1})
    {
        for (uint16_t sub : {5, 8})
        {
            // Bilinear samples at the texture's border mix in the destination, so the full and the
            // clipped drawing must both start from a cleared buffer.
            fill(0);
            drawQuad(q, t.surface(8, 8), variant, 255, screen(), screen(), sub);
            const std::vector<uint16_t> full = hal.buffer0;
            for (int n = 0; n < 60; n++)
            {
                const int x0 = xs(rng), y0 = ys(rng);
                const Rect dirty(static_cast<int16>(x0), static_cast<int16>(y0),
                                 static_cast<int16>(std::uniform_int_distribution<int>(0, W - x0)(rng)),
                                 static_cast<int16>(std::uniform_int_distribution<int>(0, H - y0)(rng)));
                fill(0);
                drawQuad(q, t.surface(8, 8), variant, 255, dirty, screen(), sub);
                for (int y = 0; y < H; y++)
                {
                    for (int x = 0; x < W; x++)
                    {
                        ASSERT_EQ(dirty.intersect(static_cast<int16>(x), static_cast<int16>(y))
                                      ? full[x + y * W]
                                      : 0,
                                  px(x, y))
                            << "variant " << variant << " sub " << sub << " dirty " << dirty.x << ","
                            << dirty.y << " " << dirty.width << "x" << dirty.height << " at " << x << ","
                            << y;
                    }
                }
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// What reaches the painter: a recording painter stands in for the 16-bit ones.

struct Call
{
    int subdivisions, widthModLength, pixelsToDraw, subdivisionLength;
    int U, V, dUdx, dVdx;
    int destX, destY;
    TextureSurface texture;
    uint16_t* address;
};

class RecordingMapper : public LCD::DrawTextureMapScanLineBase
{
public:
    virtual void drawTextureMapScanLineSubdivisions(int subdivisions, const int widthModLength,
                                                    int pixelsToDraw, const int subdivisionLength, float,
                                                    float, float, int U, int V, int dUdx, int dVdx, float,
                                                    float, float, float, float, const DrawingSurface& dest,
                                                    const int destX, const int destY,
                                                    const TextureSurface& texture, uint8_t, const float,
                                                    const float, const float)
    {
        // The surface is copied, but its data pointer still refers to the caller's local pixel.
        // After the drawing the tests may read the sizes, not the texels.
        calls.push_back(Call{subdivisions, widthModLength, pixelsToDraw, subdivisionLength, U, V, dUdx, dVdx,
                             destX, destY, texture, dest.address});
    }
    std::vector<Call> calls;
};

class RecordingLCD : public LCD16bpp
{
public:
    virtual DrawTextureMapScanLineBase* getTextureMapperDrawScanLine(const TextureSurface&, uint16_t, uint8_t)
    {
        // This counts lookups rather than drawings: a refused triangle raises it without a
        // recorded call. Handing out the recorder whatever the variant also means no mapper has to
        // be enabled.
        selections++;
        return &recorder;
    }
    RecordingMapper recorder;
    int selections = 0;
};

class ScanLineTest : public ::testing::Test, protected DisplayRig<RecordingLCD, LockCountingHAL>
{
protected:
    static constexpr int W = 64;
    static constexpr int H = 48;

    ScanLineTest() : DisplayRig(W, H) {}

    /// A width x 1 rectangle at (x, 0) with u = pixel column, as a quad.
    void drawRow(int x, int width, const Rect& dirty, uint16_t sub, uint16_t* address = nullptr)
    {
        // u and v grow by one per pixel. The row y = 0 is the top edge of the first triangle; the
        // second touches it only at its corner on the diagonal, which the top-left rule excludes,
        // so one call per row is recorded.
        const Point3D q[4] = {vertex(x, 0, 0, 0), vertex(x + width, 0, width, 0),
                              vertex(x + width, 1, width, 1), vertex(x, 1, 0, 1)};
        uint16_t pixel = 0;
        // The texture claims 64 x 64 texels over one pixel of memory. That works only because the
        // recording painter does not read texels.
        const TextureSurface t{&pixel, nullptr, 64, 64, 64};
        lcd.drawTextureMapQuad(DrawingSurface{address, W}, q, t, Rect(0, 0, W, H), dirty, 0, 255, sub);
    }
};

TEST_F(ScanLineTest, RowIsCutIntoStretchesOfTheSubdivisionLength)
{
    struct Case
    {
        // 20 pixels are 8 + 8 + 4: a first stretch and two further ones, the last of 4 pixels. For
        // 16 the last stretch counts 8, not 0, and a row shorter than the length shortens the
        // length itself.
        int width, further, last, first;
    } cases[] = {{20, 2, 4, 8}, {16, 1, 8, 8}, {5, 0, 5, 5}, {8, 0, 8, 8}, {1, 0, 1, 1}};
    for (const Case& c : cases)
    {
        lcd.recorder.calls.clear();
        drawRow(3, c.width, Rect(0, 0, W, H), 8);
        ASSERT_EQ(1u, lcd.recorder.calls.size()) << "width " << c.width;
        const Call& call = lcd.recorder.calls[0];
        EXPECT_EQ(c.further, call.subdivisions) << "width " << c.width;
        EXPECT_EQ(c.last, call.widthModLength) << "width " << c.width;
        EXPECT_EQ(c.first, call.pixelsToDraw) << "width " << c.width;
        EXPECT_EQ(c.width < 8 ? c.width : 8, call.subdivisionLength);
        EXPECT_EQ(3, call.destX);
        EXPECT_EQ(0, call.destY);
        EXPECT_EQ(0, call.U);
        EXPECT_EQ(65536, call.dUdx);
    }
}

TEST_F(ScanLineTest, ClippedRowStartsAtTheDirtyAreaWithItsUnclippedTextureCoordinates)
{
    // Row from x = 3, 20 pixels, u = pixel column - 3; stretches of 8.
    struct Case
    {
        // With s pixels clipped on the left, J = s / 8 stretches are skipped and K = s % 8 pixels
        // of the next one. The last length still counts from the start of its stretch: for 13 to
        // 17, s = 10 and the row ends 14 pixels in, so last = 14 - 8 = 6 and first = 6 - 2 = 4.
        int dirtyX, dirtyRight;
        int destX, U, further, last, first;
    } cases[] = {
        {5, 64, 5, 2 * 65536, 2, 4, 6},    // inside the first stretch: K = 2
        {11, 64, 11, 8 * 65536, 1, 4, 8},  // exactly one stretch skipped: J = 1, K = 0
        {14, 64, 14, 11 * 65536, 1, 4, 5}, // J = 1, K = 3
        {0, 10, 3, 0, 0, 7, 7},            // right end cut: 7 pixels
        {13, 17, 13, 10 * 65536, 0, 6, 4}, // both ends: J = 1, K = 2, right end at 17
        {22, 64, 22, 19 * 65536, 0, 4, 1}, // only the last pixel
    };
    for (const Case& c : cases)
    {
        lcd.recorder.calls.clear();
        drawRow(3, 20, Rect(static_cast<int16>(c.dirtyX), 0, static_cast<int16>(c.dirtyRight - c.dirtyX), H),
                8);
        ASSERT_EQ(1u, lcd.recorder.calls.size()) << "dirty x " << c.dirtyX;
        const Call& call = lcd.recorder.calls[0];
        EXPECT_EQ(c.destX, call.destX) << "dirty x " << c.dirtyX;
        EXPECT_EQ(c.U, call.U) << "dirty x " << c.dirtyX;
        EXPECT_EQ(c.further, call.subdivisions) << "dirty x " << c.dirtyX;
        EXPECT_EQ(c.last, call.widthModLength) << "dirty x " << c.dirtyX;
        EXPECT_EQ(c.first, call.pixelsToDraw) << "dirty x " << c.dirtyX;
    }
    // Rows at or right of the dirty area's right edge, or left of its left edge, never reach the painter.
    for (const Rect& dirty : {Rect(23, 0, 10, H), Rect(0, 0, 3, H), Rect(0, 1, W, H)})
    {
        lcd.recorder.calls.clear();
        drawRow(3, 20, dirty, 8);
        EXPECT_TRUE(lcd.recorder.calls.empty()) << dirty.x << "," << dirty.y << " " << dirty.width;
    }
}

TEST_F(ScanLineTest, FrameBufferIsLockedOncePerTriangleOnlyWhenItIsTheDestination)
{
    drawRow(0, 10, Rect(0, 0, W, H), 8);
    // The second triangle has no pixel on row 0, yet it takes the lock as well.
    EXPECT_EQ(2, hal.locks); // two triangles
    EXPECT_EQ(2, hal.unlocks);
    ASSERT_FALSE(lcd.recorder.calls.empty());
    EXPECT_EQ(hal.buffer0.data(), lcd.recorder.calls[0].address);

    std::vector<uint16_t> own(W * H);
    lcd.recorder.calls.clear();
    drawRow(0, 10, Rect(0, 0, W, H), 8, own.data());
    // The count is cumulative, so still 2 means that drawing into own memory took no lock.
    EXPECT_EQ(2, hal.locks);
    ASSERT_FALSE(lcd.recorder.calls.empty());
    EXPECT_EQ(own.data(), lcd.recorder.calls[0].address);
}

TEST_F(ScanLineTest, RefusedTriangleStillSelectsItsPainter)
{
    const Point3D v[3] = {vertex(0, 0, 0, 0, 5.0f), vertex(10, 0, 0, 0), vertex(0, 10, 0, 0)};
    uint16_t pixel = 0;
    lcd.drawTextureMapTriangle(DrawingSurface{nullptr, W}, v, TextureSurface{&pixel, nullptr, 1, 1, 1},
                               Rect(0, 0, W, H), Rect(0, 0, W, H), 0, 255, 8);
    // The painter is chosen before the vertices are checked, so the lookup is counted even here.
    EXPECT_EQ(1, lcd.selections);
    EXPECT_EQ(0, hal.locks);
    EXPECT_TRUE(lcd.recorder.calls.empty());
}

TEST_F(ScanLineTest, TextureIsAddressedInFrameBufferOrientationOnATurnedDisplay)
{
    // The rotation is a static of HAL shared with other tests in the process, so it is put back at
    // the end.
    const DisplayRotation saved = HAL::DISPLAY_ROTATION;
    for (DisplayRotation rotation : {rotate0, rotate90})
    {
        HAL::DISPLAY_ROTATION = rotation;
        lcd.recorder.calls.clear();
        const Point3D v[3] = {vertex(0, 0, 0, 0), vertex(10, 0, 0, 0), vertex(0, 10, 0, 0)};
        uint16_t pixel = 0;
        // The passed stride of 99 is not used: the painter receives the original width 7 as stride
        // in both orientations, while width and height are exchanged at 90 degrees.
        lcd.drawTextureMapTriangle(DrawingSurface{nullptr, W}, v, TextureSurface{&pixel, nullptr, 7, 3, 99},
                                   Rect(0, 0, W, H), Rect(0, 0, W, H), 0, 255, 8);
        ASSERT_FALSE(lcd.recorder.calls.empty());
        const TextureSurface& t = lcd.recorder.calls[0].texture;
        EXPECT_EQ(rotation == rotate90 ? 3 : 7, t.width);
        EXPECT_EQ(rotation == rotate90 ? 7 : 3, t.height);
        EXPECT_EQ(7, t.stride);
    }
    HAL::DISPLAY_ROTATION = saved;
}

TEST(TextureMapQuad, DrawsTriangles012And023ThroughTheVirtualTriangle)
{
    class TriangleLog : public LCD16bpp
    {
    public:
        virtual void drawTextureMapTriangle(const DrawingSurface&, const Point3D* v, const TextureSurface&,
                                            const Rect&, const Rect&, uint16_t, uint8_t, uint16_t)
        {
            // Vertex i of the quad carries u = i, so the logged u values name the vertices and
            // their order.
            triangles.push_back({v[0].u, v[1].u, v[2].u});
        }
        std::vector<std::vector<float>> triangles;
    } lcd;
    const Point3D q[4] = {vertex(0, 0, 0, 0), vertex(1, 0, 1, 0), vertex(1, 1, 2, 0), vertex(0, 1, 3, 0)};
    uint16_t pixel = 0;
    lcd.drawTextureMapQuad(DrawingSurface{&pixel, 1}, q, TextureSurface{&pixel, nullptr, 1, 1, 1},
                           Rect(0, 0, 1, 1), Rect(0, 0, 1, 1), 0, 255, 8);
    const std::vector<std::vector<float>> expected = {{0, 1, 2}, {0, 2, 3}};
    EXPECT_EQ(expected, lcd.triangles);
}

TEST_F(ScanLineTest, ZeroSubdivisionLengthDrawsNothing)
{
    // A row cannot be cut into stretches of length 0, so the call has to end without reaching the
    // painter.
    drawRow(0, 10, Rect(0, 0, W, H), 0);
    EXPECT_TRUE(lcd.recorder.calls.empty());
}
} // namespace test
} // namespace hmi
