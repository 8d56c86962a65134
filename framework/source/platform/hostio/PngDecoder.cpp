/*
 * Reads a PNG file into RGBA bytes through libpng's simplified interface. The header is read
 * first, so an image wider or higher than maxSide is refused before memory is taken for its
 * pixels. width and height are set only on success.
 */
#include <platform/hostio/PngDecoder.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <png.h>

namespace hmi
{
namespace hostio
{
bool readPngRgba(const std::string& path, int maxSide, std::vector<uint8_t>& rgba, int& width, int& height,
                 std::string& reason)
{
    rgba.clear();
    FILE* file = fopen(path.c_str(), "rb");
    if (!file)
    {
        reason = strerror(errno);
        return false;
    }
    png_image image;
    memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    // The simplified interface reads from a stream it does not close.
    bool read = png_image_begin_read_from_stdio(&image, file) != 0;
    if (read &&
        (image.width > static_cast<png_uint_32>(maxSide) || image.height > static_cast<png_uint_32>(maxSide)))
    {
        reason = "is " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                 " pixels, larger than " + std::to_string(maxSide) + " x " + std::to_string(maxSide);
        png_image_free(&image);
        fclose(file);
        return false;
    }
    if (read)
    {
        // libpng converts other colour types to this format. An image of 100 x 50 pixels needs 100
        // * 50 * 4 = 20000 bytes.
        image.format = PNG_FORMAT_RGBA;
        rgba.assign(PNG_IMAGE_SIZE(image), 0);
        read = png_image_finish_read(&image, 0, rgba.data(), 0, 0) != 0;
    }
    if (!read)
    {
        // libpng leaves its error text in the image struct. rgba is emptied below so that no
        // half-decoded pixels reach the caller.
        reason = image.message[0] ? image.message : "not a PNG image";
        png_image_free(&image);
        rgba.clear();
        fclose(file);
        return false;
    }
    fclose(file);
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return true;
}

} // namespace hostio
} // namespace hmi
