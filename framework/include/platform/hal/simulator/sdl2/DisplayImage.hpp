#ifndef HMI_PLATFORM_HAL_SIMULATOR_SDL2_DISPLAYIMAGE_HPP
#define HMI_PLATFORM_HAL_SIMULATOR_SDL2_DISPLAYIMAGE_HPP

#include <string>
#include <vector>

#include <hmi/Bitmap.hpp>
#include <hmi/hal/Types.hpp>
#include <platform/hal/simulator/sdl2/Result.hpp>

struct SDL_Surface;

namespace hmi
{
/**
 * The display's picture as the device shows it: display orientation, unzoomed, no skin,
 * 8-bit red, green and blue per pixel. It is what headless runs write and what golden images
 * are compared against, so a golden never depends on the window's zoom or skin.
 */
class DisplayImage
{
public:
    DisplayImage() : width(0), height(0) {}
    DisplayImage(int w, int h) : width(w), height(h), rgb(static_cast<size_t>(w) * h * 3, 0) {}

    /**
     * The display image held by frame buffer fb (of the HAL's frame-buffer size and the given
     * format), turned into display orientation.
     */
    static DisplayImage fromFrameBuffer(const uint16* fb, Bitmap::BitmapFormat format);

    int getWidth() const { return width; }
    int getHeight() const { return height; }
    /** 0xRRGGBB of pixel (x, y). */
    uint32 pixel(int x, int y) const;
    void setPixel(int x, int y, uint32 color);

    /**
     * Writes the image as PNG or BMP, chosen by the file name's extension. The bytes depend
     * only on the pixels, so equal images give equal files. A failure names the path and the
     * reason.
     */
    Result save(const std::string& path) const;

    /**
     * The BMP file SDL writes for surface, encoded into memory. A failure gives SDL's reason
     * when SDL cannot encode it.
     */
    static Result encodeBmp(SDL_Surface* surface, std::vector<uint8>& bmp);

    /** Reads a PNG or BMP file; a failure names the path and the reason. */
    Result load(const std::string& path);

    /** How an image differs from a reference. */
    struct Difference
    {
        bool sizesDiffer = false;
        uint32 pixels = 0; ///< differing pixels (0 when the sizes differ)
        int firstX = -1;   ///< first differing pixel in reading order
        int firstY = -1;
        uint32 expected = 0; ///< 0xRRGGBB of the reference at the first differing pixel
        uint32 actual = 0;   ///< 0xRRGGBB of this image there
    };

    Difference compareWith(const DisplayImage& reference) const;

    /**
     * This image dimmed to a quarter of its brightness with every pixel that differs from
     * reference in pure red, so the differences stand out even on a black display. The
     * images must have the same size.
     */
    DisplayImage diffAgainst(const DisplayImage& reference) const;

private:
    int width;
    int height;
    std::vector<uint8> rgb; ///< rows top to bottom, red, green, blue per pixel
};

} // namespace hmi

#endif // HMI_PLATFORM_HAL_SIMULATOR_SDL2_DISPLAYIMAGE_HPP
