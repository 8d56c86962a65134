// The 16-bit driver's glyph drawing and the glyph-stepping offsets of each text rotation.

#include <platform/driver/lcd/LCD16bpp.hpp>

#include <hmi/hal/Assert.hpp>
#include <hmi/lcd/GlyphRows.hpp>
#include <hmi/transforms/DisplayTransformation.hpp>

namespace hmi
{

int LCD16bpp::nextPixel(bool rotatedDisplay, TextRotation textRotation)
{
    const int w = getFramebufferStride() / 2;
    switch (textRotation)
    {
    case TEXT_ROTATE_0:
        return rotatedDisplay ? -w : 1;
    case TEXT_ROTATE_90:
        return rotatedDisplay ? 1 : w;
    case TEXT_ROTATE_180:
        return rotatedDisplay ? w : -1;
    case TEXT_ROTATE_270:
        return rotatedDisplay ? -1 : -w;
    }
    HMI_ASSERT(false && "Unexpected text rotation");
    return 0;
}

int LCD16bpp::nextLine(bool rotatedDisplay, TextRotation textRotation)
{
    const int w = getFramebufferStride() / 2;
    switch (textRotation)
    {
    case TEXT_ROTATE_0:
        return rotatedDisplay ? 1 : w;
    case TEXT_ROTATE_90:
        return rotatedDisplay ? w : -1;
    case TEXT_ROTATE_180:
        return rotatedDisplay ? -1 : -w;
    case TEXT_ROTATE_270:
        return rotatedDisplay ? -w : 1;
    }
    HMI_ASSERT(false && "Unexpected text rotation");
    return 0;
}

// Glyph blending. The glyph image is height() rows of width() alpha values of bitsPerPixel
// bits, the leftmost pixel of a byte in its least significant bits; with byteAlignRow every row
// starts on a new byte. (x, y) is the pen position and the glyph's top row in the text
// coordinates of widgetArea; image column c lies at x + left + c. offsetX and offsetY are the
// image columns and rows before the invalidated area. Whatever lies outside the invalidated
// area or the display is cut here as well, so no pixel outside them is ever written (inside
// them, pixels next to a glyph row may be stored again unchanged where rows go through vector
// lanes, eight pixels at a time).
//
// A pixel value v of n bits is coverage v * (255 / (2^n - 1)), exact for every n used. Full
// coverage at alpha 255 stores the colour; otherwise a = div255(alpha * coverage) blends the
// colour onto the pixel, widened by replication like every colour fill.
void LCD16bpp::drawGlyph(uint16_t* wbuf16, Rect widgetArea, int16_t x, int16_t y, uint16_t offsetX,
                         uint16_t offsetY, const Rect& invalidatedArea, const GlyphNode* glyph,
                         const uint8_t* glyphData, uint8_t byteAlignRow, colortype color,
                         uint8_t bitsPerPixel, uint8_t alpha, TextRotation rotation)
{
    if (glyph == 0 || glyphData == 0 || alpha == 0)
    {
        return;
    }
    const int width = glyph->width();
    const int height = glyph->height();
    if (width == 0 || height == 0 ||
        !(bitsPerPixel == 1 || bitsPerPixel == 2 || bitsPerPixel == 4 || bitsPerPixel == 8))
    {
        return;
    }

    // The part of the widget on the display, in widget coordinates, then turned into text
    // coordinates, within the invalidated area.
    int vx0 = widgetArea.x < 0 ? -widgetArea.x : 0;
    int vy0 = widgetArea.y < 0 ? -widgetArea.y : 0;
    int vx1 = HAL::DISPLAY_WIDTH - widgetArea.x;
    int vy1 = HAL::DISPLAY_HEIGHT - widgetArea.y;
    vx1 = widgetArea.width < vx1 ? widgetArea.width : vx1;
    vy1 = widgetArea.height < vy1 ? widgetArea.height : vy1;
    if (vx1 <= vx0 || vy1 <= vy0)
    {
        return;
    }
    if (rotation != TEXT_ROTATE_0)
    {
        Rect visible(static_cast<int16>(vx0), static_cast<int16>(vy0), static_cast<int16>(vx1 - vx0),
                     static_cast<int16>(vy1 - vy0));
        rotateRect(visible, Rect(0, 0, widgetArea.width, widgetArea.height), rotation);
        vx0 = visible.x;
        vy0 = visible.y;
        vx1 = visible.right();
        vy1 = visible.bottom();
    }
    const int clipX0 = vx0 > invalidatedArea.x ? vx0 : invalidatedArea.x;
    const int clipY0 = vy0 > invalidatedArea.y ? vy0 : invalidatedArea.y;
    const int clipX1 = vx1 < invalidatedArea.right() ? vx1 : invalidatedArea.right();
    const int clipY1 = vy1 < invalidatedArea.bottom() ? vy1 : invalidatedArea.bottom();

    // Visible image columns [c0, c1) and rows [r0, r1).
    const int imageX = x + glyph->left;
    int c0 = offsetX;
    if (clipX0 - imageX > c0)
    {
        c0 = clipX0 - imageX;
    }
    int c1 = width < clipX1 - imageX ? width : clipX1 - imageX;
    int r0 = offsetY;
    if (clipY0 - y > r0)
    {
        r0 = clipY0 - y;
    }
    const int r1 = height < clipY1 - y ? height : clipY1 - y;
    if (c0 >= c1 || r0 >= r1)
    {
        return;
    }

    // The first visible pixel on the display, then in the frame buffer.
    const int16 tx = static_cast<int16>(imageX + c0);
    const int16 ty = static_cast<int16>(y + r0);
    int16 fx = static_cast<int16>(rotation == TEXT_ROTATE_0 ? widgetArea.x + tx
                                                            : realX(widgetArea, tx, ty, rotation));
    int16 fy = static_cast<int16>(rotation == TEXT_ROTATE_0 ? widgetArea.y + ty
                                                            : realY(widgetArea, tx, ty, rotation));
    const bool rotatedDisplay = HAL::DISPLAY_ROTATION == rotate90;
    if (rotatedDisplay)
    {
        DisplayTransformation::transformDisplayToFrameBuffer(fx, fy);
    }
    const int rowBits = byteAlignRow ? ((width * bitsPerPixel + 7) & ~7) : width * bitsPerPixel;

    // Glyph rows run along frame-buffer lines when the text turns with the display; then the
    // DMA engine can take A4 and A8 masks whose visible part starts and ends on whole bytes.
    if (wbuf16 == 0 &&
        ((rotation == TEXT_ROTATE_0 && !rotatedDisplay) || (rotation == TEXT_ROTATE_90 && rotatedDisplay)))
    {
        const uint32_t caps = HAL::getInstance()->getBlitCaps();
        const bool a4 = bitsPerPixel == 4 && byteAlignRow && (caps & BLIT_OP_COPY_A4);
        const bool a8 = bitsPerPixel == 8 && (caps & BLIT_OP_COPY_A8);
        if ((a4 && c0 % 2 == 0 && (c1 % 2 == 0 || c1 == width)) || a8)
        {
            const uint8_t* src = glyphData + r0 * (rowBits / 8) + c0 * bitsPerPixel / 8;
            HAL::getInstance()->blitCopyGlyph(src, static_cast<uint16_t>(fx), static_cast<uint16_t>(fy),
                                              static_cast<uint16_t>(c1 - c0), static_cast<uint16_t>(r1 - r0),
                                              static_cast<uint16_t>(rowBits / bitsPerPixel), color, alpha,
                                              a4 ? BLIT_OP_COPY_A4 : BLIT_OP_COPY_A8, false);
            return;
        }
    }

    uint16_t* const frameBuffer = wbuf16 ? wbuf16 : HAL::getInstance()->lockFrameBuffer();
    const int lineLength = getFramebufferStride() / 2;
    // Unturned text on an unturned display steps along lines and down by lines.
    const bool unturned = rotation == TEXT_ROTATE_0 && !rotatedDisplay;
    const int pixelStep = unturned ? 1 : nextPixel(rotatedDisplay, rotation);
    const int lineStep = unturned ? lineLength : nextLine(rotatedDisplay, rotation);
    const glyph::Ink ink(color.color, alpha);
    const int count = c1 - c0;

    // Pixel offsets into the frame buffer: they step by whole lines or pixels in any direction.
    int32 rowOffset = fx + static_cast<int32>(fy) * lineLength;
    uint32_t bit = static_cast<uint32_t>(r0 * rowBits + c0 * bitsPerPixel);
    bool drawn = false;
#if HMI_GLYPH_ROW_VECTORS
    // Rows along frame-buffer lines go eight pixels at a time; the rest of the clipped area on
    // either side of a row is room for the lanes.
    drawn = pixelStep == 1 &&
            glyph::blendRowsVector(frameBuffer + rowOffset, lineStep, r1 - r0, glyphData,
                                   glyphData + (static_cast<uint32_t>(rowBits) * height + 7) / 8, bit,
                                   static_cast<uint32_t>(rowBits), count, bitsPerPixel, imageX + c0 - clipX0,
                                   clipX1 - (imageX + c1), ink);
#endif
    for (int r = r0; !drawn && r < r1; r++, rowOffset += lineStep, bit += static_cast<uint32_t>(rowBits))
    {
        glyph::blendRowScalar(frameBuffer + rowOffset, pixelStep, glyphData, bit, count, bitsPerPixel, ink);
    }
    if (wbuf16 == 0)
    {
        HAL::getInstance()->unlockFrameBuffer();
    }
}

} // namespace hmi
