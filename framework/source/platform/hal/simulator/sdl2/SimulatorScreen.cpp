// The simulator's screen: window, presentation and skins, and the placement of the display
// among them.
//
// Skins are images that frame the display, one per orientation, read from a file, checked for
// size, and shaped into the window where they are transparent. A skin that is opaque or has
// soft (semi-transparent) pixels is drawn under the display; one with only fully transparent
// and fully opaque pixels over it, so the display shows through its hole.

#include <platform/hal/simulator/sdl2/SimulatorScreen.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include <hmi/Utils.hpp>
#include <hmi/hal/HAL.hpp>
#include <platform/hal/simulator/sdl2/DisplayImage.hpp>
#include <platform/hal/simulator/sdl2/SimulatorLimits.hpp>
#include <platform/hostio/PngDecoder.hpp>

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

/// "W x H".
std::string sizeText(int width, int height)
{
    return std::to_string(width) + " x " + std::to_string(height);
}

/// Whether the skin lies under the display image (opaque or with soft edges) or over it.
bool skinIsUnderDisplay(const SimulatorScreen::SkinInfo& skin)
{
    return skin.isOpaque || skin.hasSemiTransparency;
}

/// A 32-bit surface of every scale-th pixel of source, along both axes; null when out of memory.
SDL_Surface* shrink(SDL_Surface* source, int scale)
{
    const int w = source->w / scale;
    const int h = source->h / scale;
    SDL_Surface* small =
        SDL_CreateRGBSurfaceWithFormat(0, w > 0 ? w : 1, h > 0 ? h : 1, 32, source->format->format);
    if (!small)
    {
        return 0;
    }
    for (int y = 0; y < h; y++)
    {
        const Uint32* from = reinterpret_cast<const Uint32*>(static_cast<const uint8*>(source->pixels) +
                                                             static_cast<size_t>(y) * scale * source->pitch);
        Uint32* to = reinterpret_cast<Uint32*>(static_cast<uint8*>(small->pixels) +
                                               static_cast<size_t>(y) * small->pitch);
        for (int x = 0; x < w; x++)
        {
            to[x] = from[x * scale];
        }
    }
    return small;
}
} // namespace

SimulatorScreen::SimulatorScreen()
    : portraitSkin(), landscapeSkin(), currentSkin(0), window(), presentation(), placement(),
      isSkinActive(true), isWindowBorderless(false), windowVisible(true), flashing(false), zoomedShape(0)
{
    place();
}

SimulatorScreen::~SimulatorScreen()
{
    closeWindow();
    releaseSkins();
}

void SimulatorScreen::place()
{
    const bool shown = isSkinShown();
    placement.originX = shown ? currentSkin->offsetX : 0;
    placement.originY = shown ? currentSkin->offsetY : 0;
    placement.skin = shown ? Rect(0, 0, static_cast<int16>(currentSkin->surface->w),
                                  static_cast<int16>(currentSkin->surface->h))
                           : Rect();
}

void SimulatorScreen::setZoom(int zoom)
{
    placement.zoom = zoom;
}

bool SimulatorScreen::isSkinShown() const
{
    // currentSkin only ever points to a skin whose surface is loaded.
    return isSkinActive && currentSkin && currentSkin->surface;
}

void SimulatorScreen::fitZoom()
{
    // What the window shows at zoom 1: the skin, or the display.
    const int width = isSkinShown() ? placement.skin.width : HAL::DISPLAY_WIDTH;
    const int height = isSkinShown() ? placement.skin.height : HAL::DISPLAY_HEIGHT;
    int largestWidth = limits::MAX_WINDOW_SIDE;
    int largestHeight = limits::MAX_WINDOW_SIDE;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0)
    {
        const int screensWide = usable.w * limits::WINDOW_SCREENS;
        const int screensHigh = usable.h * limits::WINDOW_SCREENS;
        largestWidth = screensWide < largestWidth ? screensWide : largestWidth;
        largestHeight = screensHigh < largestHeight ? screensHigh : largestHeight;
    }
    int fitting = placement.zoom;
    while (fitting > limits::MIN_ZOOM && (width * fitting > largestWidth || height * fitting > largestHeight))
    {
        fitting--;
    }
    if (fitting != placement.zoom)
    {
        hmi_printf("Zoom %d would make a window of %d x %d pixels, larger than %d x %d: zoom %d instead\n",
                   placement.zoom, width * placement.zoom, height * placement.zoom, largestWidth,
                   largestHeight, fitting);
        placement.zoom = fitting;
    }
}

bool SimulatorScreen::openWindow(const char* title, const uint16* icon)
{
    presentation.releaseTextures();
    fitZoom();
    const int zoom = placement.zoom;
    SimulatorWindow::Kind kind;
    kind.width = HAL::DISPLAY_WIDTH * zoom;
    kind.height = HAL::DISPLAY_HEIGHT * zoom;
    kind.borderless = isWindowBorderless;
    kind.hidden = !windowVisible;
    kind.shape = 0;
    if (zoomedShape)
    {
        SDL_FreeSurface(zoomedShape);
        zoomedShape = 0;
    }
    if (isSkinShown())
    {
        SDL_Surface* skin = currentSkin->surface;
        kind.width = placement.skin.width * zoom;
        kind.height = placement.skin.height * zoom;
        kind.borderless = true;
        kind.shape = skin;
        // The window's shape is the skin enlarged like everything else, pixel by pixel, and
        // always holds the display's rectangle: only fully opaque skin pixels belong to the
        // window, so a hole with soft (semi-transparent) edges, or a transparent hole at all,
        // would otherwise leave the display outside the window, however well it is composed.
        zoomedShape =
            SDL_CreateRGBSurfaceWithFormat(0, kind.width, kind.height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (zoomedShape)
        {
            SDL_SetSurfaceBlendMode(skin, SDL_BLENDMODE_NONE);
            SDL_BlitScaled(skin, 0, zoomedShape, 0);
            const Rect display = placement.toWindow(Rect(0, 0, HAL::DISPLAY_WIDTH, HAL::DISPLAY_HEIGHT));
            SDL_Rect area = {display.x, display.y, display.width, display.height};
            SDL_FillRect(zoomedShape, &area, SDL_MapRGBA(zoomedShape->format, 0, 0, 0, 255));
            kind.shape = zoomedShape;
        }
    }
    if (!window.create(title, kind))
    {
        return false;
    }
    presentation.setKeepsBackBuffer(window.keepsBackBuffer());
    presentation.invalidateWindow();
    window.setIcon(icon);
    return true;
}

void SimulatorScreen::closeWindow()
{
    presentation.releaseTextures();
    window.destroy();
    if (zoomedShape)
    {
        SDL_FreeSurface(zoomedShape);
        zoomedShape = 0;
    }
}

Result SimulatorScreen::readSkinImage(const char* path, int displayWidth, int displayHeight,
                                      SDL_Surface*& surface)
{
    surface = 0;
    const std::string name = path;
    const std::string unreadable = "Unable to load skin image from " + name + ": ";
    // The size comes from the header: a huge image is refused before anything is decoded, and
    // the file is decoded as PNG only (by libpng, whose complaints become the reason), so no
    // decoder of another format ever allocates whatever its own header claims.
    FILE* file = fopen(path, "rb");
    if (!file)
    {
        return Result::failure(unreadable + strerror(errno));
    }
    fclose(file);
    int width = 0;
    int height = 0;
    if (!readPngSize(path, width, height))
    {
        return Result::failure(unreadable + "not a PNG image");
    }
    std::vector<uint8> rgba;
    std::string reason;
    if (!hostio::readPngRgba(path, limits::MAX_SKIN_SIZE, rgba, width, height, reason))
    {
        // The size refusal reads "is W x H pixels, larger than ...".
        return Result::failure(reason.compare(0, 3, "is ") == 0 ? "Skin image " + name + " " + reason
                                                                : unreadable + reason);
    }
    if (width < displayWidth || height < displayHeight)
    {
        return Result::failure("Skin image " + name + " is " + sizeText(width, height) +
                               " pixels, smaller than the " + sizeText(displayWidth, displayHeight) +
                               " display");
    }
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!image)
    {
        return Result::failure(unreadable + SDL_GetError());
    }
    for (int y = 0; y < height; y++)
    {
        memcpy(static_cast<uint8*>(image->pixels) + static_cast<size_t>(y) * image->pitch,
               &rgba[static_cast<size_t>(y) * width * 4], static_cast<size_t>(width) * 4);
    }
    surface = image;
    return Result();
}

void SimulatorScreen::setSkin(bool portrait, SDL_Surface* surface, int x, int y)
{
    SkinInfo& skin = portrait ? portraitSkin : landscapeSkin;
    if (skin.surface && skin.surface != surface)
    {
        SDL_FreeSurface(skin.surface); // the skin it replaces is the screen's to free
    }
    skin.surface = surface;
    skin.offsetX = surface ? x : 0;
    skin.offsetY = surface ? y : 0;
    if (surface)
    {
        alphaChannelCheck(surface, skin.isOpaque, skin.hasSemiTransparency);
    }
    if (currentSkin == &skin && !surface)
    {
        currentSkin = 0;
    }
    place();
}

void SimulatorScreen::selectSkin(bool portrait)
{
    SkinInfo& skin = portrait ? portraitSkin : landscapeSkin;
    currentSkin = skin.surface ? &skin : 0;
    place();
}

void SimulatorScreen::releaseSkins()
{
    // Skins are loaded after start-up and belong to this run of SDL.
    for (SkinInfo* skin : {&portraitSkin, &landscapeSkin})
    {
        if (skin->surface)
        {
            SDL_FreeSurface(skin->surface);
            skin->surface = 0;
        }
    }
    currentSkin = 0;
    place();
}

void SimulatorScreen::toggleSkinOrBorder()
{
    if (currentSkin && currentSkin->surface)
    {
        isSkinActive = !isSkinActive;
    }
    else
    {
        isWindowBorderless = !isWindowBorderless;
    }
    place();
}

void SimulatorScreen::alphaChannelCheck(SDL_Surface* surface, bool& isOpaque, bool& hasSemiTransparency)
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

void SimulatorScreen::compose()
{
    const bool skinShown = isSkinShown();
    presentation.compose(window.getRenderer(), skinShown ? currentSkin->surface : 0,
                         skinShown && skinIsUnderDisplay(*currentSkin), placement);
}

void SimulatorScreen::flash(const Rect& area)
{
    SDL_Renderer* renderer = window.getRenderer();
    if (!renderer)
    {
        return;
    }
    const Rect r = placement.toWindow(area);
    const SDL_Rect windowArea = {r.x, r.y, r.width, r.height};
    const uint8 shades[] = {0, 255}; // black, then white, at half opacity
    for (uint8 shade : shades)
    {
        compose();
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, shade, shade, shade, 127);
        SDL_RenderFillRect(renderer, &windowArea);
        SDL_RenderPresent(renderer);
    }
    // The flash is drawn over the window: the next presentation composes all of it.
    presentation.invalidateWindow();
}

void SimulatorScreen::show(const Rect& area, const uint8* display24)
{
    SDL_Renderer* renderer = window.getRenderer();
    if (!renderer || !display24)
    {
        return;
    }
    presentation.upload(renderer, area, display24);
    if (flashing)
    {
        // Keeps the flash of the flushed areas visible for a moment.
        SDL_Delay(1);
    }
    const Rect windowArea = placement.toWindow(area);
    const bool skinShown = isSkinShown();
    const bool partial =
        presentation.compose(renderer, skinShown ? currentSkin->surface : 0,
                             skinShown && skinIsUnderDisplay(*currentSkin), placement, &windowArea);
    window.present(partial ? &windowArea : 0);
}

Result SimulatorScreen::captureBmp(std::vector<uint8>& bmp)
{
    bmp.clear();
    SDL_Renderer* renderer = window.getRenderer();
    if (!renderer)
    {
        return Result();
    }
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0)
    {
        return Result();
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurface(0, width, height, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
    if (!surface)
    {
        return Result();
    }
    // The back buffer's content after a present is undefined on some renderers, so the window
    // is composed again before it is read. The pixels are read in the surface's own format;
    // SDL converts from whatever the window uses.
    compose();
    SDL_RenderReadPixels(renderer, 0, surface->format->format, surface->pixels, surface->pitch);
    // A zoomed window (or one on a high-DPI desktop) shows each pixel as a square of equal
    // pixels; the capture keeps one of each, so it does not depend on the zoom.
    const int scale = placement.zoom * window.getDeviceScale();
    if (scale > 1)
    {
        SDL_Surface* unzoomed = shrink(surface, scale);
        SDL_FreeSurface(surface);
        surface = unzoomed;
        if (!surface)
        {
            return Result();
        }
    }
    const Result encoded = DisplayImage::encodeBmp(surface, bmp);
    SDL_FreeSurface(surface);
    return encoded;
}
} // namespace hmi
