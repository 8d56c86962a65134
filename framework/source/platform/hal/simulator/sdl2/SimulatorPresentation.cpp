// Frame presentation: from the frame buffer the framework draws into to the pixels of the
// window.
//
// A presentation converts the rows of the shown frame buffer that hold the flushed area to the
// 24-bit image (blue, green, red bytes per pixel) in frame-buffer orientation, turns that area
// into display orientation when the display is rotated or narrower than the frame buffer, and
// uploads it into one streaming texture that holds the whole display image. The window is then
// composed in full from that texture and the skin, so renderers that do not keep the back
// buffer between presents still show a whole picture, while only the changed area is copied.

#include <platform/hal/simulator/sdl2/SimulatorPresentation.hpp>

#include <cstdlib>
#include <cstring>

#include <SDL.h>

#include <hmi/hal/Assert.hpp>
#include <hmi/hal/HAL.hpp>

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
      frameBufferHeight(0), dirty(), frameBuffer24(0), frameBuffer24Allocated(false), frameBuffer24Size(0),
      convertedFormat(Bitmap::RGB565), frameBuffer24Complete(false), display24(0), display24Size(0),
      display24Complete(false), display24Width(0), display24Height(0), display24Rotation(rotate0),
      displayTexture(0), displayTextureWidth(0), displayTextureHeight(0), skinTexture(0),
      skinTextureSurface(0)
{
}

SimulatorPresentation::~SimulatorPresentation()
{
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
                                              const Rect* onlyRows)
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

    int firstRow = 0;
    int endRow = frameBufferHeight;
    if (onlyRows && frameBuffer24Complete)
    {
        // The display area's frame-buffer rows: under rotate90 display column x is row W - 1 - x.
        if (HAL::DISPLAY_ROTATION == rotate90)
        {
            firstRow = HAL::DISPLAY_WIDTH - onlyRows->right();
            endRow = HAL::DISPLAY_WIDTH - onlyRows->x;
        }
        else
        {
            firstRow = onlyRows->y;
            endRow = onlyRows->bottom();
        }
        firstRow = firstRow < 0 ? 0 : firstRow;
        endRow = endRow > frameBufferHeight ? frameBufferHeight : endRow;
    }
    convertRows(src, format, firstRow, endRow);
    convertedFormat = format;
    frameBuffer24Complete = true;
    return frameBuffer24;
}

void SimulatorPresentation::convertRows(const uint16* src, Bitmap::BitmapFormat format, int firstRow,
                                        int endRow)
{
    const int w = frameBufferWidth;
    const uint8* bytes = reinterpret_cast<const uint8*>(src);
    for (int y = firstRow; y < endRow; y++)
    {
        uint8* dst = frameBuffer24 + static_cast<size_t>(y) * w * 3;
        const size_t first = static_cast<size_t>(y) * w; // first pixel of the row, for whole-unit formats
        switch (format)
        {
        case Bitmap::RGB565:
            for (int x = 0; x < w; x++, dst += 3)
            {
                const uint16 v = src[first + x];
                const uint8 r = static_cast<uint8>((v >> 8) & 0xF8);
                const uint8 g = static_cast<uint8>((v >> 3) & 0xFC);
                const uint8 b = static_cast<uint8>((v << 3) & 0xF8);
                putBGR(dst, static_cast<uint8>(r | (r >> 5)), static_cast<uint8>(g | (g >> 6)),
                       static_cast<uint8>(b | (b >> 5)));
            }
            break;
        case Bitmap::ARGB8888:
            // Little-endian 32-bit words: blue, green, red, alpha in memory; alpha is not shown.
            for (int x = 0; x < w; x++, dst += 3)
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
            const int bits = format == Bitmap::BW ? 1 : (format == Bitmap::GRAY2 ? 2 : 4);
            const int perByte = 8 / bits;
            const int rowBytes = (w + perByte - 1) / perByte;
            const unsigned mask = (1u << bits) - 1;
            const unsigned scale = 255 / mask; // 0xFF, 0x55 or 0x11
            const uint8* row = bytes + static_cast<size_t>(y) * rowBytes;
            for (int x = 0; x < w; x++, dst += 3)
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
            for (int x = 0; x < w; x++, dst += 3)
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
        // BGR24 is the memory order blue, green, red of the 24-bit images.
        displayTexture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_BGR24, SDL_TEXTUREACCESS_STREAMING,
                                           HAL::DISPLAY_WIDTH, HAL::DISPLAY_HEIGHT);
        displayTextureWidth = HAL::DISPLAY_WIDTH;
        displayTextureHeight = HAL::DISPLAY_HEIGHT;
        if (displayTexture)
        {
            SDL_SetTextureBlendMode(displayTexture, SDL_BLENDMODE_NONE);
        }
        // A new texture holds nothing yet: fill all of it once.
        part = Rect(0, 0, HAL::DISPLAY_WIDTH, HAL::DISPLAY_HEIGHT);
    }
    if (displayTexture && !part.isEmpty())
    {
        const SDL_Rect r = {part.x, part.y, part.width, part.height};
        const size_t pitch = static_cast<size_t>(HAL::DISPLAY_WIDTH) * 3;
        SDL_UpdateTexture(displayTexture, &r, image + part.y * pitch + part.x * 3, static_cast<int>(pitch));
    }
}

void SimulatorPresentation::compose(SDL_Renderer* renderer, SDL_Surface* skin, bool skinUnder, int displayX,
                                    int displayY, int zoom)
{
    if (!renderer)
    {
        return;
    }
    if (skin && skinTextureSurface != skin)
    {
        if (skinTexture)
        {
            SDL_DestroyTexture(skinTexture);
        }
        skinTexture = SDL_CreateTextureFromSurface(renderer, skin);
        if (skinTexture)
        {
            SDL_SetTextureBlendMode(skinTexture, SDL_BLENDMODE_BLEND);
        }
        skinTextureSurface = skin;
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    if (skin && skinTexture && skinUnder)
    {
        SDL_RenderCopy(renderer, skinTexture, 0, 0);
    }
    if (displayTexture)
    {
        const SDL_Rect dst = {displayX, displayY, displayTextureWidth * zoom, displayTextureHeight * zoom};
        SDL_RenderCopy(renderer, displayTexture, 0, &dst);
    }
    if (skin && skinTexture && !skinUnder)
    {
        SDL_RenderCopy(renderer, skinTexture, 0, 0);
    }
}
} // namespace hmi
