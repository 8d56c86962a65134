// Registration of the decompressing blitters of the 16-bit driver. Each decompressor is one
// function-local static, created on first registration and kept until program exit.

#include <platform/driver/lcd/DecompressorL8_L4.hpp>
#include <platform/driver/lcd/DecompressorL8_LZW9.hpp>
#include <platform/driver/lcd/DecompressorL8_RLE.hpp>
#include <platform/driver/lcd/DecompressorRGB_QOI.hpp>
#include <platform/driver/lcd/LCD16bpp.hpp>

namespace hmi
{
void LCD16bpp::enableDecompressorL8_All()
{
    enableDecompressorL8_L4();
    enableDecompressorL8_RLE();
    enableDecompressorL8_LZW9();
}

void LCD16bpp::enableDecompressorL8_L4()
{
    static DecompressorL8_L4 decompL8_L4;
    decompressorL8_L4 = &decompL8_L4;
}

void LCD16bpp::enableDecompressorL8_RLE()
{
    static DecompressorL8_RLE decompL8_RLE;
    decompressorL8_RLE = &decompL8_RLE;
}

void LCD16bpp::enableDecompressorL8_LZW9()
{
    static DecompressorL8_LZW9 decompL8_LZW9;
    decompressorL8_LZW9 = &decompL8_LZW9;
}

void LCD16bpp::enableDecompressorRGB()
{
    static DecompressorRGB_QOI decompRGB_QOI;
    decompressorRGB = &decompRGB_QOI;
}
} // namespace hmi
