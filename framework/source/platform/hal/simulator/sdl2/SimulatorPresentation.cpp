// Frame presentation: from the frame buffer the framework draws into to the pixels of the
// window.
//
// A presentation converts the pixels of the shown frame buffer inside the flushed area to the
// 24-bit image (blue, green, red bytes per pixel) in frame-buffer orientation, turns that area
// into display orientation when the display is rotated or narrower than the frame buffer, and
// writes it into one streaming texture, in the texture's own pixel format, that holds the whole
// display image. The window is composed from that texture and the skin: in full where the
// renderer may lose its back buffer at a present (or after anything drew over the window), and
// only inside the changed area where it keeps it (the software renderer draws straight into
// the window surface), which is then the only part handed to the window system.
//
// Cost: per frame the work is proportional to the flushed area, not to the display; a frame
// that flushed nothing is not presented at all.

#include <platform/hal/simulator/sdl2/SimulatorPresentation.hpp>

#include <cstdlib>
#include <cstring>

#include <SDL.h>

#include <hmi/hal/Assert.hpp>
#include <hmi/hal/HAL.hpp>
#include <hmi/lcd/Pixel.hpp>
#include <hmi/lcd/PixelFormat.hpp>

namespace hmi
{
namespace
{
/// Expands 2-bit channel c (0..3) to 8 bits.
inline uint8 expand2(unsigned c)
{
    return static_cast<uint8>((c & 3) * 0x55);
}

inline void putBGR(uint8* dst, uint8 r, uint8 g, uint8 b)
{
    dst[0] = b;
    dst[1] = g;
    dst[2] = r;
}

/// Texture formats the display image is written in directly.
bool isWritableFormat(Uint32 format)
{
    return format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888 ||
           format == SDL_PIXELFORMAT_ABGR8888 || format == SDL_PIXELFORMAT_BGR888 ||
           format == SDL_PIXELFORMAT_BGR24;
}

/// The format of the display texture. The software renderer copies a texture onto the window
/// surface: in the surface's own format that copy is a plain copy of the rows, in any other a
/// conversion of every pixel. Other renderers take their own first format, which needs no
/// conversion when the texture is drawn. The 24-bit image is converted into it while it is
/// copied in.
Uint32 textureFormatFor(SDL_Renderer* renderer)
{
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || info.num_texture_formats == 0)
    {
        return SDL_PIXELFORMAT_ARGB8888;
    }
    SDL_Window* window = SDL_RenderGetWindow(renderer);
    const Uint32 windowFormat = window ? SDL_GetWindowPixelFormat(window) : Uint32(SDL_PIXELFORMAT_UNKNOWN);
    if ((info.flags & SDL_RENDERER_SOFTWARE) != 0 && isWritableFormat(windowFormat))
    {
        for (Uint32 i = 0; i < info.num_texture_formats; i++)
        {
            if (info.texture_formats[i] == windowFormat)
            {
                return windowFormat;
            }
        }
    }
    return isWritableFormat(info.texture_formats[0]) ? info.texture_formats[0]
                                                     : Uint32(SDL_PIXELFORMAT_ARGB8888);
}

/// The 32-bit pixel of a texture of the given format (opaque alpha) from the blue-green-red
/// pixel bgr read as a little-endian word (blue in bits 0-7, red in bits 16-23).
inline Uint32 texturePixel(Uint32 bgr, bool redHigh)
{
    return 0xFF000000u | (redHigh ? bgr : __builtin_bswap32(bgr) >> 8);
}

/// Writes count blue-green-red pixels into one row of a texture of the given format.
void writePixels(uint8* to, const uint8* from, int count, SDL_PixelFormatEnum format)
{
    if (format == SDL_PIXELFORMAT_BGR24)
    {
        memcpy(to, from, static_cast<size_t>(count) * 3);
        return;
    }
    // 32-bit words with opaque alpha: red in bits 23-16 (ARGB, XRGB) or 7-0 (ABGR, XBGR).
    const bool redHigh = format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
    Uint32* out = reinterpret_cast<Uint32*>(to);
    int x = 0;
    // Four pixels are three little-endian words.
    for (; x + 4 <= count; x += 4, from += 12)
    {
        Uint32 w[3];
        memcpy(w, from, sizeof(w));
        out[x] = texturePixel(w[0] & 0xFFFFFF, redHigh);
        out[x + 1] = texturePixel((w[0] >> 24) | ((w[1] & 0xFFFF) << 8), redHigh);
        out[x + 2] = texturePixel((w[1] >> 16) | ((w[2] & 0xFF) << 16), redHigh);
        out[x + 3] = texturePixel(w[2] >> 8, redHigh);
    }
    for (; x < count; x++, from += 3)
    {
        out[x] = texturePixel(from[0] | (from[1] << 8) | (static_cast<Uint32>(from[2]) << 16), redHigh);
    }
}

/// The blue-green-red bytes of every RGB565 pixel, as a little-endian word (blue in bits 0-7),
/// in two halves: each 8-bit channel widened by replication takes its bits from one byte of
/// the pixel, except green, whose top three bits come from the high byte and the next three
/// from the low one; replicated, the high byte's three fill bits 5-7 and (their top two
/// again) 0-1, the low byte's bits 2-4. No bit has two sources, so the halves are ORed.
struct RGB565ToBGR
{
    RGB565ToBGR()
    {
        for (unsigned byte = 0; byte < 256; byte++)
        {
            low[byte] = bgrOf(static_cast<uint16>(byte));
            high[byte] = bgrOf(static_cast<uint16>(byte << 8));
        }
    }
    static Uint32 bgrOf(uint16 v)
    {
        return pixel::replicatedBlue(v) | (pixel::replicatedGreen(v) << 8) |
               (static_cast<Uint32>(pixel::replicatedRed(v)) << 16);
    }
    Uint32 operator()(uint16 v) const { return low[v & 0xFF] | high[v >> 8]; }

    Uint32 low[256];
    Uint32 high[256];
};

const RGB565ToBGR& rgb565ToBGR()
{
    static const RGB565ToBGR table;
    return table;
}

/// Writes count RGB565 pixels as blue-green-red bytes.
void convertRGB565(uint8* dst, const uint16* src, int count)
{
    const RGB565ToBGR& bgr = rgb565ToBGR();
    // Each pixel is stored as a whole word whose top byte the next pixel overwrites; the last
    // one byte by byte, so nothing after it is touched.
    for (; count > 1; count--, src++, dst += 3)
    {
        const Uint32 p = bgr(*src);
        memcpy(dst, &p, sizeof(p));
    }
    if (count == 1)
    {
        const Uint32 p = bgr(*src);
        dst[0] = static_cast<uint8>(p);
        dst[1] = static_cast<uint8>(p >> 8);
        dst[2] = static_cast<uint8>(p >> 16);
    }
}

/// Makes sure buffer holds at least needed bytes; the old content is not kept.
uint8* ensureBytes(uint8* buffer, size_t& size, size_t needed)
{
    if (buffer && size >= needed)
    {
        return buffer;
    }
    free(buffer);
    size = needed;
    return static_cast<uint8*>(malloc(needed > 0 ? needed : 1));
}
} // namespace

SimulatorPresentation::SimulatorPresentation()
    : singleBuffer(0), doubleBuffer(0), animationStorage(0), shown(0), frameBufferWidth(0),
      frameBufferHeight(0), dirty(), frameHeld(false), heldArea(), frameBuffer24(0),
      frameBuffer24Allocated(false), frameBuffer24Size(0), convertedFormat(Bitmap::RGB565),
      frameBuffer24Complete(false), display24(0), display24Size(0), display24Complete(false),
      display24Width(0), display24Height(0), display24Rotation(rotate0), displayTexture(0),
      displayTextureFormat(0), displayTextureWidth(0), displayTextureHeight(0), skinTexture(0),
      skinTextureSurface(0), keepsBackBuffer(false), windowComplete(false), transferThread(0),
      transferStopping(false), transferFrom(0), transferFormat(Bitmap::RGB565)
{
}

SimulatorPresentation::~SimulatorPresentation()
{
    stopTransfer();
    releaseFrameBuffers();
}

void SimulatorPresentation::setFrameBufferSize(uint16 width, uint16 height)
{
    if (width != frameBufferWidth || height != frameBufferHeight)
    {
        frameBufferWidth = width;
        frameBufferHeight = height;
        frameBuffer24Complete = false;
        display24Complete = false;
    }
}

void SimulatorPresentation::allocateFrameBuffers(uint16 width, uint16 height, size_t words)
{
    free(singleBuffer);
    free(doubleBuffer);
    free(animationStorage);
    setFrameBufferSize(width, height);
    singleBuffer = static_cast<uint16*>(calloc(words, sizeof(uint16)));
    doubleBuffer = static_cast<uint16*>(calloc(words, sizeof(uint16)));
    animationStorage = static_cast<uint16*>(calloc(words, sizeof(uint16)));
    HMI_ASSERT(singleBuffer && doubleBuffer && animationStorage &&
               "Out of memory for the simulator frame buffers");
    shown = singleBuffer;
    frameBuffer24Complete = false;
    display24Complete = false;
}

void SimulatorPresentation::releaseFrameBuffers()
{
    free(display24);
    display24 = 0;
    display24Size = 0;
    display24Complete = false;
    if (frameBuffer24Allocated)
    {
        free(frameBuffer24);
    }
    frameBuffer24 = 0;
    frameBuffer24Allocated = false;
    frameBuffer24Size = 0;
    frameBuffer24Complete = false;
    free(singleBuffer);
    free(doubleBuffer);
    free(animationStorage);
    singleBuffer = doubleBuffer = animationStorage = 0;
    shown = 0;
}

void SimulatorPresentation::addDirty(const Rect& rect)
{
    dirty.expandToFit(rect);
}

uint8* SimulatorPresentation::toFrameBuffer24(const uint16* src, Bitmap::BitmapFormat format,
                                              const Rect* onlyArea)
{
    if (format == Bitmap::RGB888)
    {
        // Already the 24-bit layout: borrowed, not copied.
        if (frameBuffer24Allocated)
        {
            free(frameBuffer24);
            frameBuffer24Allocated = false;
            frameBuffer24Size = 0;
        }
        frameBuffer24 = reinterpret_cast<uint8*>(const_cast<uint16*>(src));
        frameBuffer24Complete = false;
        display24Complete = false;
        convertedFormat = format;
        return frameBuffer24;
    }

    const size_t needed = static_cast<size_t>(frameBufferWidth) * frameBufferHeight * 3;
    if (!frameBuffer24Allocated || frameBuffer24Size < needed)
    {
        uint8* old = frameBuffer24Allocated ? frameBuffer24 : 0;
        frameBuffer24 = ensureBytes(old, frameBuffer24Size, needed);
        HMI_ASSERT(frameBuffer24 && "Out of memory for the 24-bit frame buffer image");
        frameBuffer24Allocated = true;
        frameBuffer24Complete = false;
    }
    if (format != convertedFormat)
    {
        frameBuffer24Complete = false;
    }

    Rect part(0, 0, static_cast<int16>(frameBufferWidth), static_cast<int16>(frameBufferHeight));
    if (onlyArea && frameBuffer24Complete)
    {
        // The display area in frame-buffer coordinates: under rotate90 display column x is
        // frame-buffer row W - 1 - x and display row y is frame-buffer column y.
        Rect area = *onlyArea;
        if (HAL::DISPLAY_ROTATION == rotate90)
        {
            area = Rect(onlyArea->y, static_cast<int16>(HAL::DISPLAY_WIDTH - onlyArea->right()),
                        onlyArea->height, onlyArea->width);
        }
        part &= area;
    }
    convertArea(src, format, part);
    convertedFormat = format;
    frameBuffer24Complete = true;
    return frameBuffer24;
}

void SimulatorPresentation::convertArea(const uint16* src, Bitmap::BitmapFormat format, const Rect& part)
{
    const int w = frameBufferWidth;
    const int x0 = part.x;
    const int x1 = part.right();
    const uint8* bytes = reinterpret_cast<const uint8*>(src);
    for (int y = part.y; y < part.bottom(); y++)
    {
        uint8* dst = frameBuffer24 + (static_cast<size_t>(y) * w + x0) * 3;
        const size_t first = static_cast<size_t>(y) * w; // first pixel of the row, for whole-unit formats
        switch (format)
        {
        case Bitmap::RGB565:
            convertRGB565(dst, src + first + x0, x1 - x0);
            break;
        case Bitmap::ARGB8888:
            // Little-endian 32-bit words: blue, green, red, alpha in memory; alpha is not shown.
            for (int x = x0; x < x1; x++, dst += 3)
            {
                const uint8* p = bytes + (first + x) * 4;
                putBGR(dst, p[2], p[1], p[0]);
            }
            break;
        case Bitmap::BW:
        case Bitmap::GRAY2:
        case Bitmap::GRAY4:
        {
            // Sub-byte formats: every row starts on a new byte. BW keeps its leftmost pixel in
            // the most significant bit, the grey formats theirs in the least significant bits.
            const int bits = pixelformat::bitsPerPixel(format);
            const int perByte = 8 / bits;
            const size_t rowBytes = pixelformat::bytesPerRow(format, static_cast<uint32>(w));
            const unsigned mask = (1u << bits) - 1;
            const unsigned scale = 255 / mask; // 0xFF, 0x55 or 0x11
            const uint8* row = bytes + static_cast<size_t>(y) * rowBytes;
            for (int x = x0; x < x1; x++, dst += 3)
            {
                const int slot = x % perByte;
                const int shift = format == Bitmap::BW ? 7 - slot : slot * bits;
                const uint8 v = static_cast<uint8>(((row[x / perByte] >> shift) & mask) * scale);
                putBGR(dst, v, v, v);
            }
            break;
        }
        case Bitmap::ARGB2222:
        case Bitmap::ABGR2222:
        case Bitmap::RGBA2222:
        case Bitmap::BGRA2222:
        {
            // Bit positions of red, green and blue within the byte.
            int rs = 4;
            int gs = 2;
            int bs = 0;
            if (format == Bitmap::ABGR2222)
            {
                rs = 0;
                bs = 4;
            }
            else if (format == Bitmap::RGBA2222)
            {
                rs = 6;
                gs = 4;
                bs = 2;
            }
            else if (format == Bitmap::BGRA2222)
            {
                bs = 6;
                gs = 4;
                rs = 2;
            }
            for (int x = x0; x < x1; x++, dst += 3)
            {
                const uint8 v = bytes[first + x];
                putBGR(dst, expand2(v >> rs), expand2(v >> gs), expand2(v >> bs));
            }
            break;
        }
        default:
            HMI_ASSERT(0 && "unsupported screen depth");
            return;
        }
    }
}

uint8* SimulatorPresentation::toDisplay24(uint8* src, const Rect* area)
{
    const int displayWidth = HAL::DISPLAY_WIDTH;
    const int displayHeight = HAL::DISPLAY_HEIGHT;
    if (HAL::DISPLAY_ROTATION == rotate0 && displayWidth == frameBufferWidth)
    {
        return src;
    }
    if (HAL::DISPLAY_ROTATION != rotate0 && HAL::DISPLAY_ROTATION != rotate90)
    {
        return 0;
    }
    const size_t needed = static_cast<size_t>(displayWidth) * displayHeight * 3;
    if (!display24 || display24Size < needed)
    {
        display24 = ensureBytes(display24, display24Size, needed);
        HMI_ASSERT(display24 && "Out of memory for the 24-bit display image");
        display24Complete = false;
    }
    if (display24Width != displayWidth || display24Height != displayHeight ||
        display24Rotation != HAL::DISPLAY_ROTATION)
    {
        display24Width = displayWidth;
        display24Height = displayHeight;
        display24Rotation = HAL::DISPLAY_ROTATION;
        display24Complete = false;
    }

    Rect part(0, 0, static_cast<int16>(displayWidth), static_cast<int16>(displayHeight));
    if (area && display24Complete)
    {
        part &= *area;
    }
    const size_t srcStride = static_cast<size_t>(frameBufferWidth) * 3;
    const size_t dstStride = static_cast<size_t>(displayWidth) * 3;
    for (int y = part.y; y < part.bottom(); y++)
    {
        uint8* dst = display24 + y * dstStride + static_cast<size_t>(part.x) * 3;
        if (HAL::DISPLAY_ROTATION == rotate0)
        {
            // The frame buffer is wider than the display: show its top-left part.
            memcpy(dst, src + y * srcStride + static_cast<size_t>(part.x) * 3,
                   static_cast<size_t>(part.width) * 3);
            continue;
        }
        // Display pixel (x, y) is frame-buffer pixel (y, DISPLAY_WIDTH - 1 - x).
        for (int x = part.x; x < part.right(); x++, dst += 3)
        {
            const uint8* p = src + (displayWidth - 1 - x) * srcStride + static_cast<size_t>(y) * 3;
            dst[0] = p[0];
            dst[1] = p[1];
            dst[2] = p[2];
        }
    }
    display24Complete = true;
    return display24;
}

uint8* SimulatorPresentation::displayImage(Bitmap::BitmapFormat format)
{
    if (!shown)
    {
        return 0;
    }
    return toDisplay24(toFrameBuffer24(shown, format));
}

void SimulatorPresentation::releaseTextures()
{
    if (displayTexture)
    {
        SDL_DestroyTexture(displayTexture);
        displayTexture = 0;
    }
    if (skinTexture)
    {
        SDL_DestroyTexture(skinTexture);
        skinTexture = 0;
    }
    skinTextureSurface = 0;
    displayTextureWidth = 0;
    displayTextureHeight = 0;
    windowComplete = false;
}

void SimulatorPresentation::upload(SDL_Renderer* renderer, const Rect& area, const uint8* image)
{
    if (!renderer || !image)
    {
        return;
    }
    Rect part = area;
    part &= Rect(0, 0, HAL::DISPLAY_WIDTH, HAL::DISPLAY_HEIGHT);
    if (!displayTexture || displayTextureWidth != HAL::DISPLAY_WIDTH ||
        displayTextureHeight != HAL::DISPLAY_HEIGHT)
    {
        if (displayTexture)
        {
            SDL_DestroyTexture(displayTexture);
        }
        displayTextureFormat = textureFormatFor(renderer);
        displayTexture = SDL_CreateTexture(renderer, displayTextureFormat, SDL_TEXTUREACCESS_STREAMING,
                                           HAL::DISPLAY_WIDTH, HAL::DISPLAY_HEIGHT);
        displayTextureWidth = HAL::DISPLAY_WIDTH;
        displayTextureHeight = HAL::DISPLAY_HEIGHT;
        if (displayTexture)
        {
            SDL_SetTextureBlendMode(displayTexture, SDL_BLENDMODE_NONE);
        }
        // A new texture holds nothing yet: fill all of it once.
        part = Rect(0, 0, HAL::DISPLAY_WIDTH, HAL::DISPLAY_HEIGHT);
        windowComplete = false;
    }
    if (!displayTexture || part.isEmpty())
    {
        return;
    }
    const SDL_Rect r = {part.x, part.y, part.width, part.height};
    void* pixels = 0;
    int pitch = 0;
    if (SDL_LockTexture(displayTexture, &r, &pixels, &pitch) != 0)
    {
        return;
    }
    const size_t imagePitch = static_cast<size_t>(HAL::DISPLAY_WIDTH) * 3;
    const SDL_PixelFormatEnum format = static_cast<SDL_PixelFormatEnum>(displayTextureFormat);
    for (int y = 0; y < part.height; y++)
    {
        const uint8* from = image + (part.y + y) * imagePitch + static_cast<size_t>(part.x) * 3;
        uint8* to = static_cast<uint8*>(pixels) + static_cast<size_t>(y) * pitch;
        writePixels(to, from, part.width, format);
    }
    SDL_UnlockTexture(displayTexture);
}

bool SimulatorPresentation::compose(SDL_Renderer* renderer, SDL_Surface* skin, bool skinUnder,
                                    const DisplayPlacement& placement, const Rect* windowArea)
{
    if (!renderer)
    {
        return false;
    }
    if (skin != skinTextureSurface)
    {
        if (skinTexture)
        {
            SDL_DestroyTexture(skinTexture);
            skinTexture = 0;
        }
        if (skin)
        {
            skinTexture = SDL_CreateTextureFromSurface(renderer, skin);
        }
        if (skinTexture)
        {
            SDL_SetTextureBlendMode(skinTexture, SDL_BLENDMODE_BLEND);
        }
        skinTextureSurface = skin;
        windowComplete = false;
    }
    // Where the back buffer still holds the last window, only the changed area is drawn: the
    // clip keeps every copy below to it.
    const bool partial = windowArea && keepsBackBuffer && windowComplete;
    const Rect display = placement.toWindow(
        Rect(0, 0, static_cast<int16>(displayTextureWidth), static_cast<int16>(displayTextureHeight)));
    // The display texture replaces what lies under it (it is drawn without blending), so a
    // changed area inside it needs neither the background nor a skin under the display.
    const bool onlyDisplay = partial && displayTexture && display.includes(*windowArea);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    if (partial)
    {
        const SDL_Rect clip = {windowArea->x, windowArea->y, windowArea->width, windowArea->height};
        SDL_RenderSetClipRect(renderer, &clip);
        if (!onlyDisplay)
        {
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_RenderFillRect(renderer, &clip);
        }
    }
    else
    {
        SDL_RenderSetClipRect(renderer, 0);
        SDL_RenderClear(renderer);
    }
    if (skinTexture && skinUnder && !onlyDisplay)
    {
        SDL_RenderCopy(renderer, skinTexture, 0, 0);
    }
    if (displayTexture)
    {
        const SDL_Rect dst = {display.x, display.y, display.width, display.height};
        SDL_RenderCopy(renderer, displayTexture, 0, &dst);
    }
    if (skinTexture && !skinUnder)
    {
        SDL_RenderCopy(renderer, skinTexture, 0, 0);
    }
    SDL_RenderSetClipRect(renderer, 0);
    windowComplete = true;
    return partial;
}
} // namespace hmi
