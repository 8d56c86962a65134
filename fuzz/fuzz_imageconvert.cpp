// The image converter's input: a PNG file decoded by PngImage and encoded in every output
// format and L8 compression, with the solid-rectangle search. Images larger than 256 x 256
// pixels (by their header) are passed over to keep each run short; the size limit itself has
// its own tests.

#include <imageconvert/BitmapEncoder.hpp>
#include <imageconvert/PngImage.hpp>

#include <cstdio>
#include <string>
#include <unistd.h>

using namespace imageconvert;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size >= 24)
    {
        const uint32_t w = (data[16] << 24) | (data[17] << 16) | (data[18] << 8) | data[19];
        const uint32_t h = (data[20] << 24) | (data[21] << 16) | (data[22] << 8) | data[23];
        if (static_cast<uint64_t>(w) * h > 256 * 256)
        {
            return 0;
        }
    }
    // The converter reads files: hand it one, in memory-backed storage where there is some.
    static const std::string path =
        (access("/dev/shm", W_OK) == 0 ? std::string("/dev/shm") : std::string("/tmp")) +
        "/fuzz_imageconvert." + std::to_string(getpid()) + ".png";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
    {
        return 0;
    }
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    PngImage image;
    std::string error;
    const bool loaded = image.load(path, error);
    std::remove(path.c_str());
    if (!loaded)
    {
        return 0;
    }
    uint32_t x, y, w, h;
    BitmapEncoder::largestOpaqueRect(image, x, y, w, h);
    const OutputFormat formats[] = {OutputFormat::ARGB8888,
                                    OutputFormat::RGB888,
                                    OutputFormat::RGB565,
                                    OutputFormat::RGB565A8,
                                    OutputFormat::L8_ARGB8888,
                                    OutputFormat::L8_RGB888,
                                    OutputFormat::L8_RGB565,
                                    OutputFormat::COMPRESSED_RGB565,
                                    OutputFormat::COMPRESSED_RGB888,
                                    OutputFormat::COMPRESSED_ARGB8888};
    for (OutputFormat format : formats)
    {
        EncodedBitmap out;
        BitmapEncoder::encode(image, format, out, error);
    }
    const L8Compression methods[] = {L8Compression::L4, L8Compression::RLE, L8Compression::LZW9};
    for (L8Compression method : methods)
    {
        EncodedBitmap out;
        BitmapEncoder::encode(image, OutputFormat::L8_ARGB8888, out, error, method);
    }
    return 0;
}
