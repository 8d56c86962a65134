// Coarse clipping of a polygon against the invalidated area before rasterisation.
//
// Each point gets an outside code (one bit per side of the area it lies beyond; 0 inside, the left
// and top edges inside, the right and bottom edges outside). A segment whose two ends lie beyond
// the same side cannot cover any pixel of the area and is not sent; a chain of such segments is
// replaced by the straight segment from its first to its last point, sent once the chain turns
// back. The difference between the chain and that segment is a closed loop beyond one side, which
// changes no coverage inside the area. So a large shape drawn in a small strip needs only the cells
// of its edges near the strip.
//
// Coordinates: widget-relative CWRUtil::Q5 (1/32 pixel) in, area-relative 1/32 pixel out to the
// rasteriser, in frame-buffer orientation.

#include <hmi/widgets/canvas/Canvas.hpp>
#include <hmi/PortableMath.hpp>
#include <hmi/canvas_widget_renderer/CanvasWidgetRenderer.hpp>
#include <hmi/hal/Assert.hpp>
#include <hmi/hal/HAL.hpp>
#include <hmi/lcd/LCD.hpp>
#include <hmi/lcd/PixelFormat.hpp>
#include <hmi/transforms/DisplayTransformation.hpp>

#include <cmath>

namespace hmi
{
Canvas::Canvas(const AbstractPainter* const painter_, const Rect& canvasAreaAbs,
               const Rect& invalidatedAreaRel, uint8_t globalAlpha)
    : painter(painter_), canvasAreaWidth(canvasAreaAbs.width), canvasAlpha(globalAlpha), dirtyAreaAbsolute(),
      areaRel(), rasterizer(), offsetX(0), offsetY(0), invalidatedAreaWidth(0), invalidatedAreaHeight(0),
      isPenDown(false), wasPenDown(false), previousX(0), previousY(0), previousOutside(0), penDownOutside(0),
      initialMoveToX(0), initialMoveToY(0)
{
    HMI_ASSERT(CanvasWidgetRenderer::hasBuffer() && "No buffer allocated for CanvasWidgetRenderer drawing");

    dirtyAreaAbsolute = Rect(static_cast<int16>(canvasAreaAbs.x + invalidatedAreaRel.x),
                             static_cast<int16>(canvasAreaAbs.y + invalidatedAreaRel.y),
                             invalidatedAreaRel.width, invalidatedAreaRel.height);
    DisplayTransformation::transformDisplayToFrameBuffer(dirtyAreaAbsolute);
    Rect area = invalidatedAreaRel;
    DisplayTransformation::transformDisplayToFrameBuffer(area, canvasAreaAbs);

    areaRel = area;
    rasterizer.reset(area.x, area.y);
    offsetX = CWRUtil::toQ5<int>(area.x);
    offsetY = CWRUtil::toQ5<int>(area.y);
    invalidatedAreaWidth = CWRUtil::toQ5<int>(area.width);
    invalidatedAreaHeight = CWRUtil::toQ5<int>(area.height);
    rasterizer.setMaxRender(dirtyAreaAbsolute.width, dirtyAreaAbsolute.height);
}

Canvas::~Canvas() {}

void Canvas::transformToArea(CWRUtil::Q5& x, CWRUtil::Q5& y) const
{
    if (HAL::DISPLAY_ROTATION == rotate90)
    {
        const CWRUtil::Q5 t = x;
        x = y;
        y = CWRUtil::toQ5<int>(canvasAreaWidth) - t;
    }
    x -= offsetX;
    y -= offsetY;
}

uint8_t Canvas::outsideCode(const CWRUtil::Q5& x, const CWRUtil::Q5& y) const
{
    uint8_t code = 0;
    if (y.v < 0)
    {
        code |= OUTSIDE_TOP;
    }
    else if (y.v >= invalidatedAreaHeight.v)
    {
        code |= OUTSIDE_BOTTOM;
    }
    if (x.v < 0)
    {
        code |= OUTSIDE_LEFT;
    }
    else if (x.v >= invalidatedAreaWidth.v)
    {
        code |= OUTSIDE_RIGHT;
    }
    return code;
}

void Canvas::moveTo(CWRUtil::Q5 x, CWRUtil::Q5 y)
{
    if (isPenDown)
    {
        if (!close())
        {
            return;
        }
    }
    transformToArea(x, y);
    const uint8_t code = outsideCode(x, y);
    if (code != 0)
    {
        isPenDown = false;
    }
    else
    {
        penDownOutside = 0;
        rasterizer.moveTo(x.v, y.v);
        isPenDown = wasPenDown = true;
    }
    initialMoveToX = previousX = x;
    initialMoveToY = previousY = y;
    previousOutside = code;
}

void Canvas::lineTo(CWRUtil::Q5 x, CWRUtil::Q5 y)
{
    transformToArea(x, y);
    uint8_t code = outsideCode(x, y);
    if (previousOutside == 0)
    {
        rasterizer.lineTo(x.v, y.v);
    }
    else if (code != 0 && (previousOutside & code) != 0)
    {
        // Still beyond a common side: keep only the sides both points share.
        code &= previousOutside;
    }
    else
    {
        if (!isPenDown)
        {
            penDownOutside = previousOutside;
            rasterizer.moveTo(previousX.v, previousY.v);
            isPenDown = wasPenDown = true;
        }
        else
        {
            rasterizer.lineTo(previousX.v, previousY.v);
        }
        rasterizer.lineTo(x.v, y.v);
    }
    previousX = x;
    previousY = y;
    previousOutside = code;
}

bool Canvas::close()
{
    if (isPenDown && (previousOutside & penDownOutside) == 0)
    {
        if (previousOutside != 0)
        {
            rasterizer.lineTo(previousX.v, previousY.v);
        }
        rasterizer.lineTo(initialMoveToX.v, initialMoveToY.v);
    }
    isPenDown = false;
    return !rasterizer.wasOutlineTooComplex();
}

bool Canvas::render(uint8_t customAlpha)
{
    const uint8_t alpha = LCD::div255(static_cast<uint16_t>(customAlpha * canvasAlpha));
    if (alpha == 0 || !wasPenDown)
    {
        return true;
    }
    if (!close())
    {
        return false;
    }
    return paintLocked([&](uint8_t* buffer, int16 stride, uint8_t xAdjust)
                       { return rasterizer.render(painter, buffer, stride, xAdjust, alpha); });
}

const Cell* Canvas::sortedCells(unsigned& numCells)
{
    if (!close())
    {
        numCells = 0;
        return 0;
    }
    return rasterizer.sortedCells(numCells);
}

void Canvas::renderCells(const Cell* cells, unsigned numCells, const Rect& cellAreaRel, uint8_t customAlpha)
{
    HMI_ASSERT(HAL::DISPLAY_ROTATION == rotate0 && cellAreaRel.includes(areaRel));
    const uint8_t alpha = LCD::div255(static_cast<uint16_t>(customAlpha * canvasAlpha));
    if (alpha == 0 || numCells == 0)
    {
        return;
    }
    paintLocked(
        [&](uint8_t* buffer, int16 stride, uint8_t xAdjust)
        {
            rasterizer.renderCells(cells, numCells, areaRel.x - cellAreaRel.x, areaRel.y - cellAreaRel.y,
                                   painter, buffer, stride, xAdjust, alpha);
            return true;
        });
}

template <class Paint> bool Canvas::paintLocked(Paint paint)
{
    uint8_t* buffer = reinterpret_cast<uint8_t*>(
        HAL::getInstance()->lockFrameBufferForRenderingMethod(painter->getRenderingMethod()));
    const int16 stride = static_cast<int16>(HAL::lcd().framebufferStride());
    const int x = dirtyAreaAbsolute.x;
    const int y = dirtyAreaAbsolute.y;
    const Bitmap::BitmapFormat format = HAL::lcd().framebufferFormat();
    if (!pixelformat::facts(format).frameBuffer)
    {
        HMI_ASSERT(false && "Unsupported bit depth");
    }
    buffer += pixelformat::pixelOffset(format, stride, x, y);
    const uint8_t xAdjust = pixelformat::pixelInByte(format, x);
    const bool result = paint(buffer, stride, xAdjust);
    painter->tearDown();
    HAL::getInstance()->unlockFrameBuffer();
    return result;
}

// ---------------------------------------------------------------------------------------------
// Curves, flattened by de Casteljau halving. A piece is drawn as one segment to its midpoint once
// it is flat enough: its control points lie within half a pixel of the chord (the distance
// measures below are that distance times the chord length, hence the comparison with a quarter
// of the squared chord) and its direction turns by less than a tenth of a radian. Collinear
// pieces stop when the curve's midpoint is within half a pixel of the chord's. At most nine
// levels are used.

namespace
{
const float COLLINEAR = 1e-10f;
const float MAX_TURN = 0.1f; // radians
const unsigned MAX_LEVEL = 8;

/// The turn between direction (ax, ay) and direction (bx, by), folded into 0..pi.
float turnAngle(float ax, float ay, float bx, float by)
{
    float da = std::fabs(portable::atan2(by, bx) - portable::atan2(ay, ax));
    if (da >= PI)
    {
        da = 2 * PI - da;
    }
    return da;
}

float squaredDistance(float x1, float y1, float x2, float y2)
{
    return (x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1);
}
} // namespace

void Canvas::recursiveQuadraticBezier(float x1, float y1, float x2, float y2, float x3, float y3,
                                      unsigned level)
{
    if (level > MAX_LEVEL)
    {
        return;
    }
    const float x12 = (x1 + x2) / 2, y12 = (y1 + y2) / 2;
    const float x23 = (x2 + x3) / 2, y23 = (y2 + y3) / 2;
    const float x123 = (x12 + x23) / 2, y123 = (y12 + y23) / 2;

    const float d = std::fabs((x2 - x3) * (y3 - y1) - (y2 - y3) * (x3 - x1));
    if (d > COLLINEAR)
    {
        if (d * d <= 0.25f * squaredDistance(x1, y1, x3, y3) &&
            turnAngle(x2 - x1, y2 - y1, x3 - x2, y3 - y2) < MAX_TURN)
        {
            lineTo(x123, y123);
            return;
        }
    }
    else if (squaredDistance((x1 + x3) / 2, (y1 + y3) / 2, x123, y123) <= 0.25f)
    {
        lineTo(x123, y123);
        return;
    }
    recursiveQuadraticBezier(x1, y1, x12, y12, x123, y123, level + 1);
    recursiveQuadraticBezier(x123, y123, x23, y23, x3, y3, level + 1);
}

void Canvas::recursiveCubicBezier(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                                  float y4, unsigned level)
{
    if (level > MAX_LEVEL)
    {
        return;
    }
    const float x12 = (x1 + x2) / 2, y12 = (y1 + y2) / 2;
    const float x23 = (x2 + x3) / 2, y23 = (y2 + y3) / 2;
    const float x34 = (x3 + x4) / 2, y34 = (y3 + y4) / 2;
    const float x123 = (x12 + x23) / 2, y123 = (y12 + y23) / 2;
    const float x234 = (x23 + x34) / 2, y234 = (y23 + y34) / 2;
    const float x1234 = (x123 + x234) / 2, y1234 = (y123 + y234) / 2;

    if (level > 0)
    {
        const float dx = x4 - x1, dy = y4 - y1;
        const float chord2 = dx * dx + dy * dy;
        const float d2 = std::fabs((x2 - x4) * dy - (y2 - y4) * dx);
        const float d3 = std::fabs((x3 - x4) * dy - (y3 - y4) * dx);
        const bool curved2 = d2 > COLLINEAR;
        const bool curved3 = d3 > COLLINEAR;
        if (curved2 && curved3)
        {
            if ((d2 + d3) * (d2 + d3) <= 0.25f * chord2 &&
                turnAngle(x2 - x1, y2 - y1, x3 - x2, y3 - y2) +
                        turnAngle(x3 - x2, y3 - y2, x4 - x3, y4 - y3) <
                    MAX_TURN)
            {
                lineTo(x1234, y1234);
                return;
            }
        }
        else if (curved2)
        {
            if (d2 * d2 <= 0.25f * chord2 && turnAngle(x2 - x1, y2 - y1, x3 - x2, y3 - y2) < MAX_TURN)
            {
                lineTo(x2, y2);
                lineTo(x3, y3);
                return;
            }
        }
        else if (curved3)
        {
            if (d3 * d3 <= 0.25f * chord2 && turnAngle(x3 - x2, y3 - y2, x4 - x3, y4 - y3) < MAX_TURN)
            {
                lineTo(x2, y2);
                lineTo(x3, y3);
                return;
            }
        }
        else if (squaredDistance((x1 + x4) / 2, (y1 + y4) / 2, x1234, y1234) <= 0.25f)
        {
            lineTo(x1234, y1234);
            return;
        }
    }
    recursiveCubicBezier(x1, y1, x12, y12, x123, y123, x1234, y1234, level + 1);
    recursiveCubicBezier(x1234, y1234, x234, y234, x34, y34, x4, y4, level + 1);
}

} // namespace hmi
