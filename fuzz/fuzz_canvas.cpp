// The canvas: polygons with any Q5 coordinates (the rasteriser), a circle with any centre,
// radius, line width, precision and arc (angles as raw Q5 values and as floats, NaN and
// infinities included), and texture-mapped triangles with any 28.4 positions and any floats
// for depth and texture coordinates. Everything is drawn into a 64 x 64 display.

#include "FuzzDisplay.hpp"
#include "FuzzInput.hpp"

#include <hmi/TextureMapTypes.hpp>
#include <hmi/canvas_widget_renderer/CanvasWidgetRenderer.hpp>
#include <hmi/widgets/canvas/Canvas.hpp>
#include <hmi/widgets/canvas/Circle.hpp>
#include <hmi/widgets/canvas/PainterRGB565.hpp>

#include <vector>

using namespace hmi;

namespace
{
const uint16_t SIZE = 64;

// Takes one alpha byte, one count byte and 8 bytes per point; a count of 0 renders an empty
// canvas.
void polygon(fuzz::FuzzInput& in, const AbstractPainter& painter)
{
    const uint8_t alpha = in.u8();
    const int points = in.u8() % 16;
    Canvas canvas(&painter, Rect(0, 0, SIZE, SIZE), Rect(0, 0, SIZE, SIZE), alpha);
    for (int i = 0; i < points; i++)
    {
        const CWRUtil::Q5 x(in.i32()), y(in.i32());
        if (i == 0)
        {
            canvas.moveTo(x, y);
        }
        else
        {
            canvas.lineTo(x, y);
        }
    }
    canvas.render();
}

void circle(fuzz::FuzzInput& in, AbstractPainter& painter)
{
    Circle c;
    c.setPosition(0, 0, SIZE, SIZE);
    c.setPainter(painter);
    const uint8_t mode = in.u8();
    // Bit 0 picks the setters: the float branch consumes 24 bytes and the integer branch 16, so
    // the fields after it shift with the mode.
    if (mode & 1)
    {
        c.setCenter(in.f32(), in.f32());
        c.setRadius(in.f32());
        c.setLineWidth(in.f32());
        c.setArc(in.f32(), in.f32());
    }
    else
    {
        // Maps each coordinate to -64..191, on and around the display; a field of 0x0100 gives 0 -
        // 64 = -64.
        c.setCenter(static_cast<int>(in.u16() % 256) - 64, static_cast<int>(in.u16() % 256) - 64);
        c.setRadius(static_cast<int>(in.u16()));
        c.setLineWidth(static_cast<int>(in.u16()));
        c.setArc(static_cast<int>(in.i32()), static_cast<int>(in.i32()));
    }
    c.setPrecision(in.u8());
    c.setCapPrecision(in.u8());
    c.getMinimalRect();
    c.drawCanvasWidget(Rect(0, 0, SIZE, SIZE));
    const CWRUtil::Q5 start(in.i32()), end(in.i32());
    // Both queries run while the old arc is still set, before updateArc() replaces it. Their
    // results are dropped, as only the calculation is being exercised.
    c.getMinimalRectForUpdatedStartAngle(start);
    c.getMinimalRectForUpdatedEndAngle(end);
    c.updateArc(start, end);
    c.drawCanvasWidget(Rect(0, 0, SIZE, SIZE));
}

void triangle(fuzz::FuzzInput& in, fuzz::FuzzDisplay& display)
{
    static uint16_t texels[8 * 8];
    for (int i = 0; i < 64; i++)
    {
        // The cast keeps the low 16 bits: i = 15 gives 69901, stored as 4365. The fixed pattern
        // makes a run independent of earlier inputs.
        texels[i] = static_cast<uint16_t>(0x1234 * i + 1);
    }
    const TextureSurface texture = {texels, nullptr, 8, 8, 8};
    // Four vertices of 20 bytes are read for a triangle too, so the flags byte follows at offset
    // 80 for both shapes.
    Point3D v[4];
    for (Point3D& p : v)
    {
        p.x = in.i32();
        p.y = in.i32();
        p.z = in.f32();
        p.u = in.f32();
        p.v = in.f32();
    }
    const uint8_t flags = in.u8();
    // Bit 0 of the flags adds bilinear filtering to the RGB565 variant; bit 1 below chooses the
    // quad over the triangle.
    const uint16_t variant = static_cast<uint16_t>((Bitmap::RGB565 << RenderingVariant_FormatShift) |
                                                   ((flags & 1) ? RenderingVariant_Bilinear : 0));
    const uint16_t subdivisions = static_cast<uint16_t>(in.u8());
    const Rect screen(0, 0, SIZE, SIZE);
    if (flags & 2)
    {
        display.lcd.drawTextureMapQuad(DrawingSurface{nullptr, SIZE}, v, texture, screen, screen, variant,
                                       in.u8(), subdivisions);
    }
    else
    {
        display.lcd.drawTextureMapTriangle(DrawingSurface{nullptr, SIZE}, v, texture, screen, screen, variant,
                                           in.u8(), subdivisions);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::FuzzInput in(data, size);
    fuzz::FuzzDisplay display(SIZE);
    // 512 elements of 8 bytes make the 4096 bytes handed over below, aligned for 64-bit access.
    std::vector<uint64_t> cells(4096 / 8);
    CanvasWidgetRenderer::setupBuffer(reinterpret_cast<uint8_t*>(cells.data()), 4096);
    PainterRGB565 painter(0xFFFF);
    // Each pass consumes at least the selector byte, so the loop ends. A shape cut off by the end
    // of the input is completed with zeros: the single byte 5 selects a triangle (5 % 3 = 2) whose
    // vertices are all zero.
    while (in.remaining() > 0)
    {
        switch (in.u8() % 3)
        {
        case 0:
            polygon(in, painter);
            break;
        case 1:
            circle(in, painter);
            break;
        default:
            triangle(in, display);
            break;
        }
    }
    // Detaches the renderer while cells still exists, so it keeps no pointer to freed memory
    // between inputs.
    CanvasWidgetRenderer::resetBuffer();
    return 0;
}
