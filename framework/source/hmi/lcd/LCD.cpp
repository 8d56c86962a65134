// The pixel-format independent half of texture mapping: the geometry of a triangle.
//
// A triangle is drawn row by row between two edges (see TextureMapTypes). Its vertices are
// sorted by y into top, middle and bottom; the long edge top-to-bottom lies on one side, the two
// short edges on the other. Which side is decided from the vertex order, not from the geometry:
// a triangle whose vertices run clockwise on the screen (y downwards) is drawn, the other winding
// gives rows whose left end lies right of their right end, which draw nothing.
//
// Pixel (x, y) is painted when the integer point (x, y) lies inside the triangle, with a top-left
// rule on the boundary (the left and top edges are inside, the right and bottom ones outside),
// so triangles sharing an edge paint every pixel once. Rows and columns outside the dirty area
// are skipped before any pixel work.
//
// Each row is cut into affine stretches of subdivisionLength pixels: 1/z, u/z and v/z, which are
// linear in screen space, are divided at both ends of a stretch; inside it U and V step linearly in
// 16.16 fixed point. The painter (currentTextureMapper) then reads texels and writes pixels.

#include <hmi/lcd/LCD.hpp>

#include <hmi/TextureMapTypes.hpp>
#include <hmi/hal/HAL.hpp>
#include <hmi/widgets/canvas/CWRUtil.hpp>

namespace hmi
{
colortype LCD::defaultColor = 0;

namespace
{
/// Rows of one half of a triangle: skips those above the dirty area (stepping both edges of
/// the half), limits the count to the dirty area's bottom, and returns the rows to draw.
int32 rowsInDirtyArea(Edge& left, Edge& right, int32 rows, const Rect& widgetRect, const Rect& dirtyRect)
{
    const int32 rowY = widgetRect.y + left.y;
    if (rowY >= dirtyRect.bottom())
    {
        return 0;
    }
    if (rowY < dirtyRect.y && rows > 0)
    {
        const int32 skip = dirtyRect.y - rowY < rows ? dirtyRect.y - rowY : rows;
        left.step(skip);
        right.step(skip);
        rows -= skip;
    }
    const int32 limit = dirtyRect.bottom() - (widgetRect.y + left.y);
    return rows < limit ? rows : limit;
}
} // namespace

void LCD::drawTextureMapTriangle(const DrawingSurface& dest, const Point3D* vertices,
                                 const TextureSurface& texture, const Rect& absoluteRect,
                                 const Rect& dirtyAreaAbsolute, uint16_t renderVariant, uint8_t alpha,
                                 uint16_t subDivisionSize)
{
    currentTextureMapper = getTextureMapperDrawScanLine(texture, renderVariant, alpha);
    if (currentTextureMapper == 0)
    {
        return;
    }

    // Texel addressing uses the texture's own line length; on a display turned by 90 degrees
    // the texture is addressed in frame-buffer orientation.
    TextureSurface workingTexture = texture;
    workingTexture.stride = texture.width;
    if (HAL::DISPLAY_ROTATION == rotate90)
    {
        workingTexture.width = texture.height;
        workingTexture.height = texture.width;
    }

    // Depth at or below 10 and coordinates beyond about +-10000 pixels are refused before
    // anything is locked.
    for (int i = 0; i < 3; i++)
    {
        const Point3D& p = vertices[i];
        const int32 maxCoordinate = i < 2 ? 160000 : 159999;
        if (!(p.z > 10.0f) || p.x < -159999 || p.y < -159999 || p.x > maxCoordinate || p.y > maxCoordinate)
        {
            return;
        }
    }

    // Sort by y. The ranks encode the order of the vertices around the triangle, so that
    // "middle ranked before bottom" means the middle vertex is on the right side.
    const int32 y0 = vertices[0].y;
    const int32 y1 = vertices[1].y;
    const int32 y2 = vertices[2].y;
    int top, middle, bottom, middleRank, bottomRank;
    if (y0 < y1)
    {
        if (y2 < y0)
        {
            top = 2, middle = 0, bottom = 1, middleRank = 0, bottomRank = 1;
        }
        else if (y1 < y2)
        {
            top = 0, middle = 1, bottom = 2, middleRank = 1, bottomRank = 2;
        }
        else
        {
            top = 0, middle = 2, bottom = 1, middleRank = 2, bottomRank = 1;
        }
    }
    else
    {
        if (y2 < y1)
        {
            top = 2, middle = 1, bottom = 0, middleRank = 1, bottomRank = 0;
        }
        else if (y0 < y2)
        {
            top = 1, middle = 0, bottom = 2, middleRank = 3, bottomRank = 2;
        }
        else
        {
            top = 1, middle = 2, bottom = 0, middleRank = 2, bottomRank = 3;
        }
    }

    const Gradients gradients(vertices);
    Edge topToBottom(gradients, vertices, top, bottom);
    Edge topToMiddle(gradients, vertices, top, middle);
    Edge middleToBottom(gradients, vertices, middle, bottom);

    const bool middleIsLeft = !(middleRank < bottomRank);

    DrawingSurface workingDest = dest;
    if (dest.address == 0)
    {
        workingDest.address = HAL::getInstance()->lockFrameBuffer();
    }

    // Upper half between top-to-middle and top-to-bottom, lower half between middle-to-bottom
    // and the rest of top-to-bottom.
    for (int half = 0; half < 2; half++)
    {
        Edge& shortEdge = half == 0 ? topToMiddle : middleToBottom;
        Edge& left = middleIsLeft ? shortEdge : topToBottom;
        Edge& right = middleIsLeft ? topToBottom : shortEdge;

        int32 rows = rowsInDirtyArea(left, right, shortEdge.height, absoluteRect, dirtyAreaAbsolute);
        for (; rows > 0; rows--)
        {
            if (absoluteRect.x + right.x > dirtyAreaAbsolute.x &&
                absoluteRect.x + left.x <= dirtyAreaAbsolute.right())
            {
                drawTextureMapScanLine(workingDest, gradients, &left, &right, workingTexture, absoluteRect,
                                       dirtyAreaAbsolute, renderVariant, alpha, subDivisionSize);
            }
            left.step();
            right.step();
        }
    }

    if (dest.address == 0)
    {
        HAL::getInstance()->unlockFrameBuffer();
    }
}

void LCD::drawTextureMapQuad(const DrawingSurface& dest, const Point3D* vertices,
                             const TextureSurface& texture, const Rect& absoluteRect,
                             const Rect& dirtyAreaAbsolute, uint16_t renderVariant, uint8_t alpha,
                             uint16_t subDivisionSize)
{
    drawTextureMapTriangle(dest, vertices, texture, absoluteRect, dirtyAreaAbsolute, renderVariant, alpha,
                           subDivisionSize);
    const Point3D second[3] = {vertices[0], vertices[2], vertices[3]};
    drawTextureMapTriangle(dest, second, texture, absoluteRect, dirtyAreaAbsolute, renderVariant, alpha,
                           subDivisionSize);
}

LCD::DrawTextureMapScanLineBase* LCD::getTextureMapperDrawScanLine(const TextureSurface& /*texture*/,
                                                                   uint16_t /*renderVariant*/,
                                                                   uint8_t /*alpha*/)
{
    return 0;
}

void LCD::drawTextureMapScanLine(const DrawingSurface& dest, const Gradients& gradients, const Edge* leftEdge,
                                 const Edge* rightEdge, const TextureSurface& texture,
                                 const Rect& absoluteRect, const Rect& dirtyAreaAbsolute,
                                 uint16_t /*renderVariant*/, uint8_t alpha, uint16_t subDivisionSize)
{
    int32 xStart = leftEdge->x;
    int32 width = rightEdge->x - leftEdge->x;
    // An empty row, or no stretch length, draws nothing (and must not reach the divisions).
    if (width < 1 || subDivisionSize < 1 || currentTextureMapper == 0)
    {
        return;
    }
    const int32 sub = width < subDivisionSize ? width : subDivisionSize;

    // Changes of the three quantities over one stretch.
    const float dOneOverZdXAff = gradients.dOneOverZdX * sub;
    const float dUOverZdXAff = gradients.dUOverZdX * sub;
    const float dVOverZdXAff = gradients.dVOverZdX * sub;

    float ZLeft = 1.0f / leftEdge->oneOverZ;
    float ULeft = ZLeft * leftEdge->uOverZ;
    float VLeft = ZLeft * leftEdge->vOverZ;

    float OneOverZRight = leftEdge->oneOverZ + dOneOverZdXAff;
    float UOverZRight = leftEdge->uOverZ + dUOverZdXAff;
    float VOverZRight = leftEdge->vOverZ + dVOverZdXAff;

    // A row starting left of the dirty area skips whole stretches (J) and then pixels (K) inside
    // the first remaining one, keeping the texture coordinates of the unclipped row.
    int32 skippedPixels = 0;
    if (absoluteRect.x + xStart < dirtyAreaAbsolute.x)
    {
        const int32 clip = dirtyAreaAbsolute.x - (absoluteRect.x + xStart);
        const int32 wholeStretches = clip / sub;
        skippedPixels = clip % sub;

        OneOverZRight += wholeStretches * dOneOverZdXAff;
        UOverZRight += wholeStretches * dUOverZdXAff;
        VOverZRight += wholeStretches * dVOverZdXAff;

        if (wholeStretches > 0)
        {
            const float h = OneOverZRight - dOneOverZdXAff;
            ZLeft = h == 0.0f ? 1.0f : 1.0f / h;
            ULeft = ZLeft * (UOverZRight - dUOverZdXAff);
            VLeft = ZLeft * (VOverZRight - dVOverZdXAff);
        }
        width -= sub * wholeStretches;
        xStart += sub * wholeStretches;
    }

    if (absoluteRect.x + xStart + width > dirtyAreaAbsolute.right())
    {
        width = dirtyAreaAbsolute.right() - absoluteRect.x - xStart;
    }
    if (width < 1)
    {
        return;
    }

    const int32 subdivisions = width / sub;
    const int32 widthModLength = width % sub;

    int32 U = DrawTextureMapScanLineBase::toFixed16_16(ULeft);
    int32 V = DrawTextureMapScanLineBase::toFixed16_16(VLeft);
    const float ZRight = 1.0f / OneOverZRight;
    const float URight = ZRight * UOverZRight;
    const float VRight = ZRight * VOverZRight;
    const int32 dUdx = DrawTextureMapScanLineBase::toFixed16_16(URight - ULeft) / sub;
    const int32 dVdx = DrawTextureMapScanLineBase::toFixed16_16(VRight - VLeft) / sub;

    const int32 furtherSubdivisions = widthModLength == 0 ? subdivisions - 1 : subdivisions;
    const int32 lastLength = widthModLength == 0 ? sub : widthModLength;
    const int32 firstPixels = (furtherSubdivisions > 0 ? sub : lastLength) - skippedPixels;

    currentTextureMapper->drawTextureMapScanLineSubdivisions(
        furtherSubdivisions, lastLength, firstPixels, sub, OneOverZRight, UOverZRight, VOverZRight,
        static_cast<int32>(static_cast<uint32>(U) +
                           static_cast<uint32>(skippedPixels) * static_cast<uint32>(dUdx)),
        static_cast<int32>(static_cast<uint32>(V) +
                           static_cast<uint32>(skippedPixels) * static_cast<uint32>(dVdx)),
        dUdx, dVdx, ULeft, VLeft, URight, VRight, ZRight, dest, absoluteRect.x + xStart + skippedPixels,
        absoluteRect.y + leftEdge->y, texture, alpha, dOneOverZdXAff, dUOverZdXAff, dVOverZdXAff);
}
} // namespace hmi
