// PNG decoding through libpng, from a file read into memory.
//
// The whole file is read first and fed to libpng from memory by a reader that refuses to
// run past the end, so a truncated file becomes a libpng error, never a read out of bounds.
// libpng reports errors by longjmp to the setjmp point in decode(); the error handler keeps
// the message. Every colour type and bit depth is expanded to 8-bit RGBA: palettes and low
// bit depths are expanded, 16-bit channels reduced, grey replicated, a missing alpha channel
// filled with 255. Interlaced images are de-interlaced by libpng. Images wider or taller
// than MAX_SIDE are refused after the header, before any pixel memory is taken.

#include "PngImage.hpp"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace imageconvert
{
namespace
{
struct MemoryReader
{
    const std::vector<uint8_t>* bytes;
    size_t position;
    std::string message;
    bool tooLarge;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t length)
{
    MemoryReader* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (length > reader->bytes->size() - reader->position)
    {
        png_error(png, "unexpected end of file");
    }
    std::memcpy(out, reader->bytes->data() + reader->position, length);
    reader->position += length;
}

void onError(png_structp png, png_const_charp message)
{
    MemoryReader* reader = static_cast<MemoryReader*>(png_get_error_ptr(png));
    reader->message = message;
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp)
{
    // Warnings (unknown chunks, odd gamma values) do not stop the conversion.
}

bool readFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
    {
        return false;
    }
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
    {
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

// Decodes `bytes` into `rgba`; false with `reader.message` set on any libpng error. Kept
// free of objects with destructors between setjmp and a possible longjmp.
bool decode(MemoryReader& reader, uint32_t& width, uint32_t& height, std::vector<uint8_t>& rgba)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, onError, onWarning);
    if (!png)
    {
        reader.message = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info)
    {
        png_destroy_read_struct(&png, 0, 0);
        reader.message = "out of memory";
        return false;
    }
    std::vector<png_bytep>* rows = new std::vector<png_bytep>();
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_read_struct(&png, &info, 0);
        delete rows;
        rgba.clear();
        return false;
    }
    png_set_read_fn(png, &reader, readFromMemory);
    png_read_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    if (width > PngImage::MAX_SIDE || height > PngImage::MAX_SIDE)
    {
        reader.tooLarge = true;
        png_error(png, "image too large");
    }

    const png_byte colorType = png_get_color_type(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
    {
        png_set_gray_to_rgb(png);
    }
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
    {
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4)
    {
        png_error(png, "unsupported pixel layout");
    }
    rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    rows->resize(height);
    for (uint32_t y = 0; y < height; y++)
    {
        (*rows)[y] = &rgba[static_cast<size_t>(y) * width * 4];
    }
    png_read_image(png, rows->data());
    png_read_end(png, 0);
    png_destroy_read_struct(&png, &info, 0);
    delete rows;
    return true;
}
} // namespace

bool PngImage::load(const std::string& path, std::string& error)
{
    width = height = 0;
    rgba.clear();

    std::vector<uint8_t> bytes;
    if (!readFile(path, bytes))
    {
        error = "cannot read '" + path + "'";
        return false;
    }
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0)
    {
        error = "'" + path + "' is not a PNG file";
        return false;
    }

    MemoryReader reader = {&bytes, 0, std::string(), false};
    uint32_t w = 0;
    uint32_t h = 0;
    std::vector<uint8_t> pixels;
    if (!decode(reader, w, h, pixels))
    {
        if (reader.tooLarge)
        {
            error = "'" + path + "' is " + std::to_string(w) + " x " + std::to_string(h) +
                    " pixels, more than " + std::to_string(MAX_SIDE) + " in one direction";
            return false;
        }
        error = "'" + path + "' is truncated or corrupt (" + reader.message + ")";
        return false;
    }
    width = w;
    height = h;
    rgba.swap(pixels);
    return true;
}

} // namespace imageconvert
