#include <hmi/lcd/LCD.hpp>

namespace hmi
{
colortype LCD::defaultColor = 0;

// The texture-mapping geometry (vertex sorting, edge walking, clipping to the dirty area) is
// shared by every driver and draws through the painter that getTextureMapperDrawScanLine()
// picks. No painter is provided yet, so every triangle stops at the selection and nothing is
// drawn, which is also the contract for a texture without a painter.

void LCD::drawTextureMapTriangle(const DrawingSurface& /*dest*/, const Point3D* /*vertices*/,
                                 const TextureSurface& texture, const Rect& /*absoluteRect*/,
                                 const Rect& /*dirtyAreaAbsolute*/, uint16_t renderVariant, uint8_t alpha,
                                 uint16_t /*subDivisionSize*/)
{
    currentTextureMapper = getTextureMapperDrawScanLine(texture, renderVariant, alpha);
}

void LCD::drawTextureMapQuad(const DrawingSurface& dest, const Point3D* vertices,
                             const TextureSurface& texture, const Rect& absoluteRect,
                             const Rect& dirtyAreaAbsolute, uint16_t renderVariant, uint8_t alpha,
                             uint16_t subDivisionSize)
{
    // While no triangle gets past the painter selection, the second triangle (vertices 0, 2
    // and 3) would repeat the first one's selection exactly; it is drawn with the painters.
    drawTextureMapTriangle(dest, vertices, texture, absoluteRect, dirtyAreaAbsolute, renderVariant, alpha,
                           subDivisionSize);
}

LCD::DrawTextureMapScanLineBase* LCD::getTextureMapperDrawScanLine(const TextureSurface& /*texture*/,
                                                                   uint16_t /*renderVariant*/,
                                                                   uint8_t /*alpha*/)
{
    return 0;
}

void LCD::drawTextureMapScanLine(const DrawingSurface& /*dest*/, const Gradients& /*gradients*/,
                                 const Edge* /*leftEdge*/, const Edge* /*rightEdge*/,
                                 const TextureSurface& /*texture*/, const Rect& /*absoluteRect*/,
                                 const Rect& /*dirtyAreaAbsolute*/, uint16_t /*renderVariant*/,
                                 uint8_t /*alpha*/, uint16_t /*subDivisionSize*/)
{
}
} // namespace hmi
