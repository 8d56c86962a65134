/*
 * Encodes 8-bit RGB or RGBA pixels as a PNG in memory, and writePng then stores the result with
 * writeFile, so a failed encoding does not touch the disk. encodePng checks the arguments and
 * encodeRows drives libpng, whose output and errors come back through callbacks sharing one
 * Encoding.
 */
#include <platform/hostio/OutputFile.hpp>
#include <platform/hostio/PngEncoder.hpp>

#include <csetjmp>
#include <png.h>

namespace hmi
{
namespace hostio
{
namespace
{
struct Encoding
{
    std::vector<uint8_t>* out;
    std::string message;
};

// Called repeatedly with successive pieces of the PNG stream, so each is added at the end.
void appendBytes(png_structp png, png_bytep data, png_size_t size)
{
    Encoding* encoding = static_cast<Encoding*>(png_get_io_ptr(png));
    encoding->out->insert(encoding->out->end(), data, data + size);
}

// Given because libpng would otherwise use its default flush, which takes the io pointer for a
// FILE.
void flushNothing(png_structp) {}

// libpng does not allow an error handler to return. The text is copied first, then the jump lands
// at the setjmp in encodeRows.
void onError(png_structp png, png_const_charp message)
{
    Encoding* encoding = static_cast<Encoding*>(png_get_error_ptr(png));
    encoding->message = message;
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

struct Rows
{
    const uint8_t* pixels;
    int width;
    int height;
    int channels;
    // Bytes from the start of one row to the start of the next.
    size_t stride;
};

/// libpng reports its errors by a long jump back into this function, which therefore keeps
/// nothing in locals that change after the jump point.
bool encodeRows(const Rows& rows, Encoding& encoding)
{
    png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, &encoding, onError, onWarning);
    png_infop info = writer ? png_create_info_struct(writer) : 0;
    // Covers both failures, as info is also null when writer is; png_destroy_write_struct accepts
    // a null writer.
    if (!info)
    {
        png_destroy_write_struct(&writer, 0);
        encoding.message = "out of memory for the PNG encoder";
        return false;
    }
    // Returns 0 when set and 1 after an error in one of the calls below. Both structs exist before
    // this point, so the error path can free them.
    if (setjmp(png_jmpbuf(writer)))
    {
        png_destroy_write_struct(&writer, &info);
        return false;
    }
    png_set_write_fn(writer, &encoding, appendBytes, flushNothing);
    png_set_IHDR(writer, info, static_cast<png_uint_32>(rows.width), static_cast<png_uint_32>(rows.height), 8,
                 rows.channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(writer, info);
    for (int y = 0; y < rows.height; y++)
    {
        png_write_row(writer, const_cast<png_bytep>(rows.pixels + static_cast<size_t>(y) * rows.stride));
    }
    png_write_end(writer, 0);
    png_destroy_write_struct(&writer, &info);
    return true;
}
} // namespace

bool encodePng(const uint8_t* pixels, int width, int height, int channels, size_t stride,
               std::vector<uint8_t>& png, std::string& error)
{
    png.clear();
    if (width <= 0 || height <= 0 || (channels != 3 && channels != 4) || !pixels)
    {
        error = "no image to encode";
        return false;
    }
    // A stride of 0 means rows without padding: 100 RGB pixels make 300 bytes, so row 2 starts at
    // byte 600.
    const Rows rows = {pixels, width, height, channels,
                       stride ? stride : static_cast<size_t>(width) * channels};
    Encoding encoding = {&png, ""};
    if (!encodeRows(rows, encoding))
    {
        png.clear();
        error = "PNG encoding failed: " + encoding.message;
        return false;
    }
    return true;
}

bool writePng(const std::string& path, const uint8_t* pixels, int width, int height, int channels,
              size_t stride, std::string& error)
{
    std::vector<uint8_t> png;
    return encodePng(pixels, width, height, channels, stride, png, error) && writeFile(path, png, error);
}

} // namespace hostio
} // namespace hmi
