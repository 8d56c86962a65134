// Registration and selection of the texture-mapping painters of the 16-bit driver. The
// painters themselves are not part of the driver yet: the table stays empty, so every
// selection answers null and no texture is drawn.

#include <platform/driver/lcd/LCD16bpp.hpp>

namespace hmi
{
void LCD16bpp::enableTextureMapperAll() {}

LCD::DrawTextureMapScanLineBase* LCD16bpp::getTextureMapperDrawScanLine(const TextureSurface& /*texture*/,
                                                                        uint16_t /*renderVariant*/,
                                                                        uint8_t /*alpha*/)
{
    return 0;
}
} // namespace hmi
