// Display images: capture from a frame buffer, PNG and BMP files, and the comparison with a
// golden image. Files go through SDL2_image (PNG) and SDL (BMP) from a 24-bit surface;
// neither writer stores a time or other run-dependent data, so equal pixels give equal bytes.

#include <platform/hal/simulator/sdl2/DisplayImage.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include <SDL.h>
#include <SDL_image.h>

#include <hmi/Color.hpp>
#include <hmi/hal/Assert.hpp>
#include <hmi/hal/HAL.hpp>
#include <hmi/transforms/DisplayTransformation.hpp>

namespace hmi
{
namespace
{
bool endsWithBMP(const std::string& path)
{
    return path.size() >= 4 && strcasecmp(path.c_str() + path.size() - 4, ".bmp") == 0;
}

/// 0xRRGGBB of frame-buffer pixel (x, y) in the given format.
uint32 frameBufferPixel(const uint16* fb, Bitmap::BitmapFormat format, int x, int y)
{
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
        return *p & 0xFFFFFF;
    }
    }
}
} // namespace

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
            DisplayTransformation::transformDisplayToFrameBuffer(fx, fy);
            image.setPixel(x, y, frameBufferPixel(fb, format, fx, fy));
        }
    }
    return image;
}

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

bool DisplayImage::save(const std::string& path, std::string& error) const
{
    // Opening the file first gives the system's reason for a file that cannot be written.
    FILE* probe = fopen(path.c_str(), "wb");
    if (!probe)
    {
        error = path + ": cannot write the image: " + strerror(errno);
        return false;
    }
    fclose(probe);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8*>(rgb.data()), width, height, 24,
                                                              width * 3, SDL_PIXELFORMAT_RGB24);
    if (!surface)
    {
        error = path + ": cannot write the image: " + SDL_GetError();
        return false;
    }
    const int result = endsWithBMP(path) ? SDL_SaveBMP(surface, path.c_str()) : IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    if (result != 0)
    {
        error = path + ": cannot write the image: " + SDL_GetError();
        return false;
    }
    return true;
}

bool DisplayImage::load(const std::string& path, std::string& error)
{
    FILE* probe = fopen(path.c_str(), "rb");
    if (!probe)
    {
        error = path + ": cannot read the image: " + strerror(errno);
        return false;
    }
    fclose(probe);
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded)
    {
        error = path + ": cannot read the image: " + SDL_GetError();
        return false;
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(loaded);
    if (!converted)
    {
        error = path + ": cannot read the image: " + SDL_GetError();
        return false;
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
    return true;
}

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

DisplayImage DisplayImage::diffAgainst(const DisplayImage& reference) const
{
    HMI_ASSERT(width == reference.width && height == reference.height && "Images of different sizes");
    DisplayImage diff(width, height);
    for (int y = 0; y < height; y++)
    {
        for (int x = 0; x < width; x++)
        {
            const uint32 c = pixel(x, y);
            diff.setPixel(x, y, c != reference.pixel(x, y) ? 0xFF0000u : (c >> 2) & 0x3F3F3Fu);
        }
    }
    return diff;
}

} // namespace hmi
