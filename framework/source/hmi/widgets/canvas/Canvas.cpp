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
#include <hmi/canvas_widget_renderer/CanvasWidgetRenderer.hpp>
#include <hmi/hal/Assert.hpp>
#include <hmi/hal/HAL.hpp>
#include <hmi/lcd/LCD.hpp>
#include <hmi/transforms/DisplayTransformation.hpp>

namespace hmi
{
Canvas::Canvas(const AbstractPainter* const painter_, const Rect& canvasAreaAbs,
               const Rect& invalidatedAreaRel, uint8_t globalAlpha)
    : painter(painter_), canvasAreaWidth(canvasAreaAbs.width), canvasAlpha(globalAlpha), dirtyAreaAbsolute(),
      rasterizer(), offsetX(0), offsetY(0), invalidatedAreaWidth(0), invalidatedAreaHeight(0),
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

    uint8_t* buffer = reinterpret_cast<uint8_t*>(
        HAL::getInstance()->lockFrameBufferForRenderingMethod(painter->getRenderingMethod()));
    const int16 stride = static_cast<int16>(HAL::lcd().framebufferStride());
    const int x = dirtyAreaAbsolute.x;
    const int y = dirtyAreaAbsolute.y;
    uint8_t xAdjust = 0;
    switch (HAL::lcd().framebufferFormat())
    {
    case Bitmap::RGB565:
        buffer += x * 2 + y * stride;
        break;
    case Bitmap::RGB888:
        buffer += x * 3 + y * stride;
        break;
    case Bitmap::ARGB8888:
        buffer += x * 4 + y * stride;
        break;
    case Bitmap::BW:
        buffer += x / 8 + y * stride;
        xAdjust = static_cast<uint8_t>(x % 8);
        break;
    case Bitmap::GRAY2:
        buffer += x / 4 + y * stride;
        xAdjust = static_cast<uint8_t>(x % 4);
        break;
    case Bitmap::GRAY4:
        buffer += x / 2 + y * stride;
        xAdjust = static_cast<uint8_t>(x % 2);
        break;
    case Bitmap::ARGB2222:
    case Bitmap::ABGR2222:
    case Bitmap::RGBA2222:
    case Bitmap::BGRA2222:
    case Bitmap::L8:
        buffer += x + y * stride;
        break;
    default:
        HMI_ASSERT(false && "Unsupported bit depth");
        break;
    }
    const bool result = rasterizer.render(painter, buffer, stride, xAdjust, alpha);
    painter->tearDown();
    HAL::getInstance()->unlockFrameBuffer();
    return result;
}
} // namespace hmi
