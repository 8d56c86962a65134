// Display images: capture from a frame buffer, PNG and BMP files, and the comparison with a
// golden image. An image is encoded into memory first (PNG by libpng, BMP by SDL from a 24-bit
// surface) and then written by the host's one file writer, which checks every step and leaves
// no partial file; neither encoder stores a time or other run-dependent data, so equal pixels
// give equal bytes.

#include <platform/hal/simulator/sdl2/DisplayImage.hpp>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include <SDL.h>
#include <SDL_image.h>

#include <hmi/Color.hpp>
#include <hmi/hal/Assert.hpp>
#include <hmi/hal/HAL.hpp>
#include <hmi/transforms/DisplayTransformation.hpp>
#include <platform/hostio/OutputFile.hpp>
#include <platform/hostio/PngDecoder.hpp>
#include <platform/hostio/PngEncoder.hpp>

namespace hmi
{
namespace
{
// Compares the last four characters without regard to case, so "shot.BMP" matches. The length test
// comes first because a shorter path would put the pointer before the start of the string. In
// save, any path that fails this test is written as PNG.
bool endsWithBMP(const std::string& path)
{
    return path.size() >= 4 && strcasecmp(path.c_str() + path.size() - 4, ".bmp") == 0;
}

/// Largest width or height of an image read back; displays are far smaller.
const int32 MAX_IMAGE_SIDE = 8192;

// PNG order, most significant byte first: 00 00 03 20 gives 800. Each byte is widened to unsigned
// before the shift, so a first byte of 0x80 or more does not run into the sign bit of an int.
uint32 bigEndian32(const uint8* p)
{
    return (static_cast<uint32>(p[0]) << 24) | (static_cast<uint32>(p[1]) << 16) |
           (static_cast<uint32>(p[2]) << 8) | p[3];
}

// BMP order, least significant byte first: 20 03 00 00 gives 800.
uint32 littleEndian32(const uint8* p)
{
    return (static_cast<uint32>(p[3]) << 24) | (static_cast<uint32>(p[2]) << 16) |
           (static_cast<uint32>(p[1]) << 8) | p[0];
}

/// The size a PNG or BMP file's header gives and the decoder to use (SDL_image's type name);
/// false for any other file. A BMP stored top row first has a negative height.
bool imageSize(const uint8* header, size_t size, int32& w, int32& h, const char*& type)
{
    static const uint8 PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size >= 24 && memcmp(header, PNG_SIGNATURE, 8) == 0 && memcmp(header + 12, "IHDR", 4) == 0)
    {
        const uint32 pw = bigEndian32(header + 16);
        const uint32 ph = bigEndian32(header + 20);
        w = pw > 0x7FFFFFFFu ? -1 : static_cast<int32>(pw);
        h = ph > 0x7FFFFFFFu ? -1 : static_cast<int32>(ph);
        type = "PNG";
        return true;
    }
    if (size >= 26 && header[0] == 'B' && header[1] == 'M')
    {
        type = "BMP";
        if (littleEndian32(header + 14) == 12)
        {
            // The oldest header has 16-bit sizes.
            w = header[18] | (header[19] << 8);
            h = header[20] | (header[21] << 8);
            return true;
        }
        w = static_cast<int32>(littleEndian32(header + 18));
        const int32 bh = static_cast<int32>(littleEndian32(header + 22));
        h = bh == INT32_MIN ? -1 : (bh < 0 ? -bh : bh);
        return true;
    }
    return false;
}

/// 0xRRGGBB of frame-buffer pixel (x, y) in the given format.
uint32 frameBufferPixel(const uint16* fb, Bitmap::BitmapFormat format, int x, int y)
{
    // Rows are FRAME_BUFFER_WIDTH pixels long, which need not equal the display width. The index
    // counts pixels; each format below scales it to its own pixel size.
    const size_t index = static_cast<size_t>(y) * HAL::FRAME_BUFFER_WIDTH + x;
    switch (format)
    {
    case Bitmap::RGB565:
    {
        const uint16 v = fb[index];
        return (static_cast<uint32>(Color::getRedFromRGB565(v)) << 16) |
               (static_cast<uint32>(Color::getGreenFromRGB565(v)) << 8) | Color::getBlueFromRGB565(v);
    }
    case Bitmap::RGB888:
    {
        // Blue, green, red in memory.
        const uint8* p = reinterpret_cast<const uint8*>(fb) + index * 3;
        return (static_cast<uint32>(p[2]) << 16) | (static_cast<uint32>(p[1]) << 8) | p[0];
    }
    default:
    {
        const uint32* p = reinterpret_cast<const uint32*>(fb) + index;
        // The top byte is dropped, so two pixels that differ only there give the same colour.
        return *p & 0xFFFFFF;
    }
    }
}
} // namespace

// Walks the image in display coordinates and looks up where each pixel lies in the frame buffer,
// so the result has the orientation the viewer sees.
DisplayImage DisplayImage::fromFrameBuffer(const uint16* fb, Bitmap::BitmapFormat format)
{
    HMI_ASSERT((format == Bitmap::RGB565 || format == Bitmap::RGB888 || format == Bitmap::ARGB8888) &&
               "Display images are taken from 16-, 24- or 32-bit frame buffers");
    DisplayImage image(HAL::DISPLAY_WIDTH, HAL::DISPLAY_HEIGHT);
    for (int y = 0; y < image.height; y++)
    {
        for (int x = 0; x < image.width; x++)
        {
            int16 fx = static_cast<int16>(x);
            int16 fy = static_cast<int16>(y);
            // Rewrites both coordinates in place, which is why each pixel starts from fresh copies
            // instead of the loop counters.
            DisplayTransformation::transformDisplayToFrameBuffer(fx, fy);
            image.setPixel(x, y, frameBufferPixel(fb, format, fx, fy));
        }
    }
    return image;
}

// Pixels are three bytes each, red first, in rows without padding. The coordinates are not
// checked; the caller keeps them inside the image.
uint32 DisplayImage::pixel(int x, int y) const
{
    const uint8* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return (static_cast<uint32>(p[0]) << 16) | (static_cast<uint32>(p[1]) << 8) | p[2];
}

void DisplayImage::setPixel(int x, int y, uint32 color)
{
    uint8* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    p[0] = static_cast<uint8>(color >> 16);
    p[1] = static_cast<uint8>(color >> 8);
    p[2] = static_cast<uint8>(color);
}

Result DisplayImage::encodeBmp(SDL_Surface* surface, std::vector<uint8>& bmp)
{
    // SDL writes at most a 124-byte information header after the 14-byte file header, and rows
    // of at most four bytes per pixel padded to four bytes.
    const size_t bound = 14 + 124 + 1024 + static_cast<size_t>(surface->h) * ((surface->w * 4u + 3u) & ~3u);
    bmp.assign(bound, 0);
    SDL_RWops* memory = SDL_RWFromMem(bmp.data(), static_cast<int>(bound));
    if (!memory)
    {
        return Result::failure(SDL_GetError());
    }
    const bool encoded = SDL_SaveBMP_RW(surface, memory, 0) == 0;
    const Sint64 size = SDL_RWtell(memory);
    SDL_RWclose(memory);
    if (!encoded || size <= 0)
    {
        return Result::failure(SDL_GetError());
    }
    bmp.resize(static_cast<size_t>(size));
    return Result();
}

Result DisplayImage::save(const std::string& path) const
{
    std::vector<uint8> bytes;
    std::string reason;
    bool encoded = false;
    if (endsWithBMP(path))
    {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<uint8*>(rgb.data()), width, height, 24, width * 3, SDL_PIXELFORMAT_RGB24);
        if (!surface)
        {
            reason = SDL_GetError();
        }
        else
        {
            const Result bmp = encodeBmp(surface, bytes);
            encoded = bmp.ok();
            reason = bmp.message();
            SDL_FreeSurface(surface);
        }
    }
    else
    {
        encoded = hostio::encodePng(rgb.data(), width, height, 3, 0, bytes, reason);
    }
    if (!encoded || !hostio::writeFile(path, bytes, reason))
    {
        return Result::failure(path + ": cannot write the image: " + reason);
    }
    return Result();
}

Result DisplayImage::load(const std::string& path)
{
    FILE* probe = fopen(path.c_str(), "rb");
    if (!probe)
    {
        return Result::failure(path + ": cannot read the image: " + strerror(errno));
    }
    uint8 header[26] = {0};
    const size_t headerSize = fread(header, 1, sizeof(header), probe);
    fclose(probe);
    // The size is checked before anything is decoded, so a file that claims a huge image
    // is refused instead of being allocated.
    int32 w = 0;
    int32 h = 0;
    const char* type = 0;
    if (!imageSize(header, headerSize, w, h, type))
    {
        return Result::failure(path + ": cannot read the image: not a PNG or BMP file");
    }
    if (w <= 0 || h <= 0 || w > MAX_IMAGE_SIDE || h > MAX_IMAGE_SIDE)
    {
        return Result::failure(path + ": cannot read the image: " + std::to_string(w) + " x " +
                               std::to_string(h) + " pixels is not a display's size");
    }
    if (strcmp(type, "PNG") == 0)
    {
        // libpng's own words become the reason, instead of lines it would print.
        std::vector<uint8> rgba;
        std::string reason;
        if (!hostio::readPngRgba(path, MAX_IMAGE_SIDE, rgba, width, height, reason))
        {
            return Result::failure(path + ": cannot read the image: " + reason);
        }
        rgb.assign(static_cast<size_t>(width) * height * 3, 0);
        for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; i++)
        {
            memcpy(&rgb[i * 3], &rgba[i * 4], 3);
        }
        return Result();
    }
    // Decoded as what the header was checked as, never as whatever SDL_image takes it for.
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    SDL_Surface* loaded = file ? IMG_LoadTyped_RW(file, 1, type) : 0;
    if (!loaded)
    {
        return Result::failure(path + ": cannot read the image: " + SDL_GetError());
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(loaded);
    if (!converted)
    {
        return Result::failure(path + ": cannot read the image: " + SDL_GetError());
    }
    width = converted->w;
    height = converted->h;
    rgb.assign(static_cast<size_t>(width) * height * 3, 0);
    for (int y = 0; y < height; y++)
    {
        memcpy(&rgb[static_cast<size_t>(y) * width * 3],
               static_cast<const uint8*>(converted->pixels) + static_cast<size_t>(y) * converted->pitch,
               static_cast<size_t>(width) * 3);
    }
    SDL_FreeSurface(converted);
    return Result();
}

// Images of different sizes are reported as such without comparing pixels. Otherwise the scan runs
// row by row, so the first difference is the leftmost one in the topmost differing row.
DisplayImage::Difference DisplayImage::compareWith(const DisplayImage& reference) const
{
    Difference difference;
    if (width != reference.width || height != reference.height)
    {
        difference.sizesDiffer = true;
        return difference;
    }
    for (int y = 0; y < height; y++)
    {
        for (int x = 0; x < width; x++)
        {
            if (pixel(x, y) != reference.pixel(x, y))
            {
                if (difference.pixels == 0)
                {
                    difference.firstX = x;
                    difference.firstY = y;
                    difference.expected = reference.pixel(x, y);
                    difference.actual = pixel(x, y);
                }
                difference.pixels++;
            }
        }
    }
    return difference;
}

// Both images must have the same size, so callers rule out sizesDiffer from compareWith first.
DisplayImage DisplayImage::diffAgainst(const DisplayImage& reference) const
{
    HMI_ASSERT(width == reference.width && height == reference.height && "Images of different sizes");
    DisplayImage diff(width, height);
    for (int y = 0; y < height; y++)
    {
        for (int x = 0; x < width; x++)
        {
            const uint32 c = pixel(x, y);
            // Differing pixels turn pure red; equal ones are dimmed to a quarter so that the red
            // stands out. The mask removes bits shifted in from the neighbouring component:
            // 0xFF8040 becomes 0x3FE010, then 0x3F2010.
            diff.setPixel(x, y, c != reference.pixel(x, y) ? 0xFF0000u : (c >> 2) & 0x3F3F3Fu);
        }
    }
    return diff;
}

} // namespace hmi
