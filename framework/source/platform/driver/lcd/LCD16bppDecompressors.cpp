// Registration of the decompressing blitters of the 16-bit driver. The decoders are not part
// of the driver yet: nothing is registered, so compressed bitmaps are not drawn (the driver
// checks every decompressor pointer before it uses it).

#include <platform/driver/lcd/LCD16bpp.hpp>

namespace hmi
{
void LCD16bpp::enableDecompressorL8_All()
{
    enableDecompressorL8_L4();
    enableDecompressorL8_RLE();
    enableDecompressorL8_LZW9();
}

void LCD16bpp::enableDecompressorL8_L4() {}

void LCD16bpp::enableDecompressorL8_RLE() {}

void LCD16bpp::enableDecompressorL8_LZW9() {}

void LCD16bpp::enableDecompressorRGB() {}
} // namespace hmi
