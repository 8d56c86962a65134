// The simulator HAL's skins: images that frame the display, one per orientation, read from a
// file, checked for size, and shaped into the window where they are transparent.

#include <cstdio>
#include <cstring>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_shape.h>

#include <hmi/Utils.hpp>
#include <hmi/hal/Assert.hpp>
#include <platform/hal/simulator/sdl2/HALSDL2.hpp>

namespace hmi
{
namespace
{
/// Width and height from the header of a PNG file; false when the file is no PNG.
bool readPngSize(const char* path, int& width, int& height)
{
    FILE* file = fopen(path, "rb");
    if (!file)
    {
        return false;
    }
    // Signature (8 bytes), then the IHDR chunk: length, type, width and height big-endian.
    uint8 header[24];
    const bool complete = fread(header, 1, sizeof(header), file) == sizeof(header);
    fclose(file);
    static const uint8 signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!complete || memcmp(header, signature, 8) != 0 || memcmp(header + 12, "IHDR", 4) != 0)
    {
        return false;
    }
    const uint32 w =
        (uint32(header[16]) << 24) | (uint32(header[17]) << 16) | (uint32(header[18]) << 8) | header[19];
    const uint32 h =
        (uint32(header[20]) << 24) | (uint32(header[21]) << 16) | (uint32(header[22]) << 8) | header[23];
    // Sizes beyond int are simply very large.
    width = w > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(w);
    height = h > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(h);
    return true;
}
} // namespace

void HALSDL2::loadSkin(DisplayOrientation orientation, int x, int y)
{
    HMI_ASSERT(sdl_initialized && "Please call sdl_init() before loading a skin");
    const bool portrait = orientation == ORIENTATION_PORTRAIT;
    char path[320];
    localFileName(path, sizeof(path), portrait ? "portrait.png" : "landscape.png");
    int displayWidth = 0;
    int displayHeight = 0;
    displaySizeIn(orientation, displayWidth, displayHeight);
    // A path cut short by the buffer would name some other file; treat it as missing.
    SDL_Surface* surface = 0;
    if (strlen(programPath) + strlen("landscape.png") < sizeof(path))
    {
        surface = readSkinImage(path, displayWidth, displayHeight);
    }
    else
    {
        hmi_printf("Unable to load skin image from %s\n", path);
    }
    setSkin(orientation, surface, x, y);
}

bool HALSDL2::loadSkinFile(DisplayOrientation orientation, const char* path)
{
    HMI_ASSERT(sdl_initialized && "Please call sdl_init() before loading a skin");
    int displayWidth = 0;
    int displayHeight = 0;
    displaySizeIn(orientation, displayWidth, displayHeight);
    SDL_Surface* surface = readSkinImage(path, displayWidth, displayHeight);
    const int x = surface ? (surface->w - displayWidth) / 2 : 0;
    const int y = surface ? (surface->h - displayHeight) / 2 : 0;
    setSkin(orientation, surface, x, y);
    return surface != 0;
}

SDL_Surface* HALSDL2::readSkinImage(const char* path, int displayWidth, int displayHeight)
{
    // A PNG tells its size in its header: a huge one is refused before it is decoded.
    int width = 0;
    int height = 0;
    if (readPngSize(path, width, height) && (width > limits::MAX_SKIN_SIZE || height > limits::MAX_SKIN_SIZE))
    {
        hmi_printf("Skin image %s is %d x %d pixels, larger than %d x %d\n", path, width, height,
                   limits::MAX_SKIN_SIZE, limits::MAX_SKIN_SIZE);
        return 0;
    }
    SDL_Surface* surface = IMG_Load(path);
    if (!surface)
    {
        hmi_printf("Unable to load skin image from %s\n", path);
        return 0;
    }
    if (surface->w > limits::MAX_SKIN_SIZE || surface->h > limits::MAX_SKIN_SIZE)
    {
        hmi_printf("Skin image %s is %d x %d pixels, larger than %d x %d\n", path, surface->w, surface->h,
                   limits::MAX_SKIN_SIZE, limits::MAX_SKIN_SIZE);
        SDL_FreeSurface(surface);
        return 0;
    }
    if (surface->w < displayWidth || surface->h < displayHeight)
    {
        hmi_printf("Skin image %s is %d x %d pixels, smaller than the %d x %d display\n", path, surface->w,
                   surface->h, displayWidth, displayHeight);
        SDL_FreeSurface(surface);
        return 0;
    }
    return surface;
}

void HALSDL2::setSkin(DisplayOrientation orientation, SDL_Surface* surface, int x, int y)
{
    SkinInfo& skin = orientation == ORIENTATION_PORTRAIT ? portraitSkin : landscapeSkin;
    if (skin.surface && skin.surface != surface)
    {
        SDL_FreeSurface(skin.surface); // the skin it replaces is the HAL's to free
    }
    skin.surface = surface;
    skin.offsetX = surface ? x : 0;
    skin.offsetY = surface ? y : 0;
    if (surface)
    {
        alphaChannelCheck(surface, skin.isOpaque, skin.hasSemiTransparency);
    }
    if (orientation == getDisplayOrientation())
    {
        updateCurrentSkin();
        recreateWindow(false);
    }
}

void HALSDL2::displaySizeIn(DisplayOrientation orientation, int& width, int& height) const
{
    // The display is the narrow side up in portrait and the wide side up in landscape.
    const int shortSide = DISPLAY_WIDTH < DISPLAY_HEIGHT ? DISPLAY_WIDTH : DISPLAY_HEIGHT;
    const int longSide = DISPLAY_WIDTH < DISPLAY_HEIGHT ? DISPLAY_HEIGHT : DISPLAY_WIDTH;
    width = orientation == ORIENTATION_PORTRAIT ? shortSide : longSide;
    height = orientation == ORIENTATION_PORTRAIT ? longSide : shortSide;
}

void HALSDL2::updateCurrentSkin()
{
    currentSkin = 0;
    if (getDisplayOrientation() == ORIENTATION_PORTRAIT)
    {
        if (portraitSkin.surface)
        {
            currentSkin = &portraitSkin;
        }
    }
    else if (landscapeSkin.surface)
    {
        currentSkin = &landscapeSkin;
    }
}

void HALSDL2::alphaChannelCheck(SDL_Surface* surface, bool& isOpaque, bool& hasSemiTransparency)
{
    isOpaque = true;
    hasSemiTransparency = false;
    if (!surface || surface->format->BitsPerPixel < 32 || surface->format->BytesPerPixel < 4)
    {
        return;
    }
    // A 32-bit image without an alpha channel (XRGB) is opaque, not fully transparent.
    const Uint32 alphaMask = surface->format->Amask;
    if (alphaMask == 0 || SDL_LockSurface(surface) != 0)
    {
        return;
    }
    const uint8* rows = static_cast<const uint8*>(surface->pixels);
    for (int y = 0; y < surface->h && (isOpaque || !hasSemiTransparency); y++)
    {
        const uint8* row = rows + static_cast<size_t>(y) * surface->pitch;
        for (int x = 0; x < surface->w; x++)
        {
            Uint32 pixel;
            memcpy(&pixel, row + x * surface->format->BytesPerPixel, sizeof(pixel));
            const Uint32 alpha = pixel & alphaMask;
            if (alpha == 0)
            {
                isOpaque = false;
            }
            else if (alpha < alphaMask)
            {
                hasSemiTransparency = true;
            }
            if (!isOpaque && hasSemiTransparency)
            {
                break;
            }
        }
    }
    SDL_UnlockSurface(surface);
}

} // namespace hmi
