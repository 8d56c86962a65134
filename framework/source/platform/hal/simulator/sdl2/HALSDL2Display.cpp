// Frame presentation of the simulator: from the frame buffer the framework draws into to the
// pixels of the window.
//
// The simulator allocates three frame buffers (two for double buffering and the animation
// storage). Every flushed area is collected in `dirty`; when the HAL's buffer swap hands over
// a finished frame, the frame buffer is converted to a 24-bit image (blue, green, red bytes
// per pixel, rows without gaps) in frame-buffer orientation, turned into display orientation
// when the display is rotated or narrower than the frame buffer, and the dirty part of that
// image is uploaded into one streaming texture that holds the whole display image.
//
// The window is then composed in full for every presentation: the skin (when it lies under the
// display), the display texture at the skin offset, and the skin again when it lies over the
// display (a skin with only fully transparent and fully opaque pixels frames the display
// through its hole). Composing the whole window each time keeps it complete on renderers that
// do not keep the back buffer between presents, while only the changed area is copied.
//
// Under the partial frame-buffer strategy a transfer thread copies the finished blocks of the
// application's allocator into the shown buffer; the drawing side and the thread meet through
// two semaphores that are only ever raised to 1, so each works as a flag.

#include <cstdlib>
#include <cstring>

#include <SDL.h>

#include <hmi/hal/Assert.hpp>
#include <hmi/hal/FrameBufferAllocator.hpp>
#include <hmi/lcd/LCD.hpp>
#include <platform/hal/simulator/sdl2/HALSDL2.hpp>

#include "HALSDL2State.hpp"

namespace hmi
{
namespace sdl2sim
{
uint16* single_buf = 0;
uint16* double_buf = 0;
uint16* anim_store = 0;
uint16* tft = 0;
Rect dirty;
uint16 HALSDL2__FRAME_BUFFER_WIDTH = 0;
uint16 HALSDL2__FRAME_BUFFER_HEIGHT = 0;
uint8* tft_framebuffer24 = 0;
bool tft_framebuffer24_allocated = false;
uint8* tft_display24 = 0;
bool tft_display24_allocated = false;
SDL_sem* sem_transfer_ready = 0;
SDL_sem* sem_transfer_done = 0;
} // namespace sdl2sim

using namespace sdl2sim;

namespace
{
// Sizes in bytes of the allocated 24-bit images, so a later, larger frame buffer or display
// gets a larger image instead of a write past the end.
size_t framebuffer24Size = 0;
size_t display24Size = 0;

// The textures the window is composed from; they belong to simulatorRenderer.
SDL_Texture* displayTexture = 0; ///< the whole display image, DISPLAY_WIDTH x DISPLAY_HEIGHT
int displayTextureWidth = 0;
int displayTextureHeight = 0;
SDL_Texture* skinTexture = 0;        ///< texture of skinTextureSurface
SDL_Surface* skinTextureSurface = 0; ///< the skin surface skinTexture was made from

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

/// Whether the skin lies under the display image (opaque or with soft edges) or over it.
bool skinIsUnderDisplay(const HALSDL2::SkinInfo& skin)
{
    return skin.isOpaque || skin.hasSemiTransparency;
}
} // namespace

void sdl2sim::releaseTextures()
{
    // SDL destroys a renderer's textures with it; here only our references are dropped.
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

void sdl2sim::releaseFrameBuffers()
{
    if (tft_display24_allocated)
    {
        free(tft_display24);
    }
    tft_display24 = 0;
    tft_display24_allocated = false;
    display24Size = 0;
    if (tft_framebuffer24_allocated)
    {
        free(tft_framebuffer24);
    }
    tft_framebuffer24 = 0;
    tft_framebuffer24_allocated = false;
    framebuffer24Size = 0;
    free(single_buf);
    free(double_buf);
    free(anim_store);
    single_buf = double_buf = anim_store = 0;
    tft = 0;
}

void HALSDL2::setFrameBufferSize(uint16 width, uint16 height)
{
    HAL::setFrameBufferSize(width, height);
    HALSDL2__FRAME_BUFFER_WIDTH = FRAME_BUFFER_WIDTH;
    HALSDL2__FRAME_BUFFER_HEIGHT = FRAME_BUFFER_HEIGHT;

    free(single_buf);
    free(double_buf);
    free(anim_store);

    // Buffer size in 16-bit words: stride in bytes times height, rounded up to whole words.
    const size_t words = (static_cast<size_t>(lcd().framebufferStride()) * FRAME_BUFFER_HEIGHT + 1) / 2;
    single_buf = static_cast<uint16*>(calloc(words, sizeof(uint16)));
    double_buf = static_cast<uint16*>(calloc(words, sizeof(uint16)));
    anim_store = static_cast<uint16*>(calloc(words, sizeof(uint16)));
    HMI_ASSERT(single_buf && double_buf && anim_store && "Out of memory for the simulator frame buffers");

    // All three buffers always exist; the configuration alone decides which are used.
    const bool useAnimationStorage = USE_ANIMATION_STORAGE;
    const bool useDoubleBuffering = USE_DOUBLE_BUFFERING;
    setFrameBufferStartAddresses(single_buf, double_buf, anim_store);
    USE_ANIMATION_STORAGE = useAnimationStorage;
    USE_DOUBLE_BUFFERING = useDoubleBuffering;

    tft = single_buf;
}

uint16* HALSDL2::getTFTFrameBuffer() const
{
    return tft;
}

void HALSDL2::flushFrameBuffer()
{
    flushFrameBuffer(Rect(0, 0, DISPLAY_WIDTH, DISPLAY_HEIGHT));
}

void HALSDL2::flushFrameBuffer(const Rect& rect)
{
    if (flashInvalidatedRect && simulatorRenderer)
    {
        SDL_Rect area = {rect.x + getCurrentSkinX(), rect.y + getCurrentSkinY(), rect.width, rect.height};
        composeWindow();
        SDL_SetRenderDrawBlendMode(simulatorRenderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(simulatorRenderer, 0, 0, 0, 127);
        SDL_RenderFillRect(simulatorRenderer, &area);
        SDL_RenderPresent(simulatorRenderer);
        composeWindow();
        SDL_SetRenderDrawBlendMode(simulatorRenderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(simulatorRenderer, 255, 255, 255, 127);
        SDL_RenderFillRect(simulatorRenderer, &area);
        SDL_RenderPresent(simulatorRenderer);
    }
    if (getFrameRefreshStrategy() != REFRESH_STRATEGY_PARTIAL_FRAMEBUFFER)
    {
        dirty.expandToFit(rect);
    }
    else
    {
        getFrameBufferAllocator()->markBlockReadyForTransfer();
    }
    // The base's rectangle form only marks the client buffer dirty, through a virtual call of
    // the plain form, which here comes back to this function; the plain base form is called.
    HAL::flushFrameBuffer();
}

void HALSDL2::setTFTFrameBuffer(uint16* adr)
{
    if (getFrameRefreshStrategy() != REFRESH_STRATEGY_PARTIAL_FRAMEBUFFER)
    {
        tft = adr;
        renderLCD_FrameBufferToMemory(dirty, doRotate(scaleTo24bpp(adr, lcd().framebufferFormat())));
    }
    else
    {
        while (getFrameBufferAllocator()->hasBlockReadyForTransfer())
        {
            FrameBufferAllocatorWaitOnTransfer();
        }
        // Nothing collects the transferred blocks' areas, so the whole display is shown.
        renderLCD_FrameBufferToMemory(Rect(0, 0, DISPLAY_WIDTH, DISPLAY_HEIGHT),
                                      doRotate(scaleTo24bpp(tft, lcd().framebufferFormat())));
    }
    dirty = Rect();
}

void HALSDL2::setFlashInvalidatedAreas(bool flash)
{
    flashInvalidatedRect = flash;
    updateTitle();
}

uint8* HALSDL2::scaleTo24bpp(uint16* src, Bitmap::BitmapFormat format)
{
    if (format == Bitmap::RGB888)
    {
        // Already the 24-bit layout: borrowed, not copied.
        if (tft_framebuffer24_allocated)
        {
            free(tft_framebuffer24);
            tft_framebuffer24_allocated = false;
            framebuffer24Size = 0;
        }
        tft_framebuffer24 = reinterpret_cast<uint8*>(src);
        return tft_framebuffer24;
    }

    const int w = HALSDL2__FRAME_BUFFER_WIDTH;
    const int h = HALSDL2__FRAME_BUFFER_HEIGHT;
    const size_t needed = static_cast<size_t>(w) * h * 3;
    if (!tft_framebuffer24_allocated || framebuffer24Size < needed)
    {
        if (tft_framebuffer24_allocated)
        {
            free(tft_framebuffer24);
        }
        tft_framebuffer24 = static_cast<uint8*>(malloc(needed > 0 ? needed : 1));
        HMI_ASSERT(tft_framebuffer24 && "Out of memory for the 24-bit frame buffer image");
        tft_framebuffer24_allocated = true;
        framebuffer24Size = needed;
    }

    const uint8* bytes = reinterpret_cast<const uint8*>(src);
    uint8* dst = tft_framebuffer24;
    switch (format)
    {
    case Bitmap::RGB565:
        for (int i = 0; i < w * h; i++, dst += 3)
        {
            const uint16 v = src[i];
            uint8 r = static_cast<uint8>((v >> 8) & 0xF8);
            uint8 g = static_cast<uint8>((v >> 3) & 0xFC);
            uint8 b = static_cast<uint8>((v << 3) & 0xF8);
            putBGR(dst, static_cast<uint8>(r | (r >> 5)), static_cast<uint8>(g | (g >> 6)),
                   static_cast<uint8>(b | (b >> 5)));
        }
        break;
    case Bitmap::ARGB8888:
        // Little-endian 32-bit words: blue, green, red, alpha in memory; alpha is not shown.
        for (int i = 0; i < w * h; i++, dst += 3)
        {
            putBGR(dst, bytes[i * 4 + 2], bytes[i * 4 + 1], bytes[i * 4]);
        }
        break;
    case Bitmap::BW:
    case Bitmap::GRAY2:
    case Bitmap::GRAY4:
    {
        // Sub-byte formats: every row starts on a new byte. BW keeps its leftmost pixel in the
        // most significant bit, the grey formats theirs in the least significant bits.
        const int bits = format == Bitmap::BW ? 1 : (format == Bitmap::GRAY2 ? 2 : 4);
        const int perByte = 8 / bits;
        const int rowBytes = (w + perByte - 1) / perByte;
        const unsigned mask = (1u << bits) - 1;
        const unsigned scale = 255 / mask; // 0xFF, 0x55 or 0x11
        for (int y = 0; y < h; y++)
        {
            const uint8* row = bytes + static_cast<size_t>(y) * rowBytes;
            for (int x = 0; x < w; x++, dst += 3)
            {
                const int slot = x % perByte;
                const int shift = format == Bitmap::BW ? 7 - slot : slot * bits;
                const uint8 v = static_cast<uint8>(((row[x / perByte] >> shift) & mask) * scale);
                putBGR(dst, v, v, v);
            }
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
        for (int i = 0; i < w * h; i++, dst += 3)
        {
            const uint8 v = bytes[i];
            putBGR(dst, expand2(v >> rs), expand2(v >> gs), expand2(v >> bs));
        }
        break;
    }
    default:
        HMI_ASSERT(0 && "unsupported screen depth");
        break;
    }
    return tft_framebuffer24;
}

uint8* HALSDL2::doRotate(uint8* src)
{
    if (DISPLAY_ROTATION == rotate0 && DISPLAY_WIDTH == HALSDL2__FRAME_BUFFER_WIDTH)
    {
        return src;
    }
    const size_t needed = static_cast<size_t>(DISPLAY_WIDTH) * DISPLAY_HEIGHT * 3;
    if (!tft_display24_allocated || display24Size < needed)
    {
        free(tft_display24);
        tft_display24 = static_cast<uint8*>(malloc(needed > 0 ? needed : 1));
        HMI_ASSERT(tft_display24 && "Out of memory for the 24-bit display image");
        tft_display24_allocated = true;
        display24Size = needed;
    }

    const size_t srcStride = static_cast<size_t>(HALSDL2__FRAME_BUFFER_WIDTH) * 3;
    const size_t dstStride = static_cast<size_t>(DISPLAY_WIDTH) * 3;
    if (DISPLAY_ROTATION == rotate0)
    {
        // The frame buffer is wider than the display: show its top-left part.
        for (int y = 0; y < DISPLAY_HEIGHT; y++)
        {
            memcpy(tft_display24 + y * dstStride, src + y * srcStride, dstStride);
        }
    }
    else if (DISPLAY_ROTATION == rotate90)
    {
        // Display pixel (x, y) is frame-buffer pixel (y, DISPLAY_WIDTH - 1 - x).
        for (int y = 0; y < DISPLAY_HEIGHT; y++)
        {
            uint8* dst = tft_display24 + y * dstStride;
            for (int x = 0; x < DISPLAY_WIDTH; x++, dst += 3)
            {
                const uint8* p = src + (DISPLAY_WIDTH - 1 - x) * srcStride + static_cast<size_t>(y) * 3;
                dst[0] = p[0];
                dst[1] = p[1];
                dst[2] = p[2];
            }
        }
    }
    else
    {
        return 0;
    }
    return tft_display24;
}

void HALSDL2::composeWindow()
{
    if (!simulatorRenderer)
    {
        return;
    }
    const bool skinShown = isSkinShown();
    if (skinShown && skinTextureSurface != currentSkin->surface)
    {
        if (skinTexture)
        {
            SDL_DestroyTexture(skinTexture);
        }
        skinTexture = SDL_CreateTextureFromSurface(simulatorRenderer, currentSkin->surface);
        if (skinTexture)
        {
            SDL_SetTextureBlendMode(skinTexture, SDL_BLENDMODE_BLEND);
        }
        skinTextureSurface = currentSkin->surface;
    }

    SDL_SetRenderDrawColor(simulatorRenderer, 0, 0, 0, 255);
    SDL_RenderClear(simulatorRenderer);
    if (skinShown && skinTexture && skinIsUnderDisplay(*currentSkin))
    {
        SDL_RenderCopy(simulatorRenderer, skinTexture, 0, 0);
    }
    if (displayTexture)
    {
        SDL_Rect dst = {getCurrentSkinX(), getCurrentSkinY(), displayTextureWidth, displayTextureHeight};
        SDL_RenderCopy(simulatorRenderer, displayTexture, 0, &dst);
    }
    if (skinShown && skinTexture && !skinIsUnderDisplay(*currentSkin))
    {
        SDL_RenderCopy(simulatorRenderer, skinTexture, 0, 0);
    }
}

void HALSDL2::renderLCD_FrameBufferToMemory(const Rect& _rectToUpdate, uint8* frameBuffer)
{
    if (!simulatorRenderer || !frameBuffer)
    {
        return;
    }
    Rect rectToUpdate = _rectToUpdate;
    rectToUpdate &= Rect(0, 0, DISPLAY_WIDTH, DISPLAY_HEIGHT);

    if (!displayTexture || displayTextureWidth != DISPLAY_WIDTH || displayTextureHeight != DISPLAY_HEIGHT)
    {
        if (displayTexture)
        {
            SDL_DestroyTexture(displayTexture);
        }
        // BGR24 is the memory order blue, green, red of the 24-bit images.
        displayTexture = SDL_CreateTexture(simulatorRenderer, SDL_PIXELFORMAT_BGR24,
                                           SDL_TEXTUREACCESS_STREAMING, DISPLAY_WIDTH, DISPLAY_HEIGHT);
        displayTextureWidth = DISPLAY_WIDTH;
        displayTextureHeight = DISPLAY_HEIGHT;
        if (displayTexture)
        {
            SDL_SetTextureBlendMode(displayTexture, SDL_BLENDMODE_NONE);
        }
        // A new texture holds nothing yet: fill all of it once.
        rectToUpdate = Rect(0, 0, DISPLAY_WIDTH, DISPLAY_HEIGHT);
    }
    if (displayTexture && !rectToUpdate.isEmpty())
    {
        const SDL_Rect area = {rectToUpdate.x, rectToUpdate.y, rectToUpdate.width, rectToUpdate.height};
        const size_t pitch = static_cast<size_t>(DISPLAY_WIDTH) * 3;
        SDL_UpdateTexture(displayTexture, &area, frameBuffer + rectToUpdate.y * pitch + rectToUpdate.x * 3,
                          static_cast<int>(pitch));
    }
    if (flashInvalidatedRect)
    {
        // Keeps the flash of the flushed areas visible for a moment.
        SDL_Delay(1);
    }
    composeWindow();
    SDL_RenderPresent(simulatorRenderer);
}

int sdl2sim::transferThreadMain(void*)
{
    FrameBufferAllocator* allocator = HAL::getInstance()->getFrameBufferAllocator();
    const Bitmap::BitmapFormat format = HAL::lcd().framebufferFormat();
    for (;;)
    {
        SDL_SemWait(sem_transfer_ready);
        while (allocator->hasBlockReadyForTransfer())
        {
            Rect rect;
            const uint8* block = allocator->getBlockForTransfer(rect);
            int bytesPerPixel = 0;
            switch (format)
            {
            case Bitmap::RGB565:
                bytesPerPixel = 2;
                break;
            case Bitmap::RGB888:
                bytesPerPixel = 3;
                break;
            default:
                // One literal: the report prints the expression as written.
                // clang-format off
                HMI_ASSERT(!"HALSDL2::REFRESH_STRATEGY_PARTIAL_FRAMEBUFFER only supports 16bit or 24bit framebuffer");
                // clang-format on
                break;
            }
            // Only the part of the block inside the frame buffer is copied.
            Rect visible = rect;
            visible &= Rect(0, 0, HALSDL2__FRAME_BUFFER_WIDTH, HALSDL2__FRAME_BUFFER_HEIGHT);
            if (block && !visible.isEmpty())
            {
                const size_t srcStride = static_cast<size_t>(rect.width) * bytesPerPixel;
                const size_t dstStride = static_cast<size_t>(HALSDL2__FRAME_BUFFER_WIDTH) * bytesPerPixel;
                const size_t rowBytes = static_cast<size_t>(visible.width) * bytesPerPixel;
                const uint8* from =
                    block + (visible.y - rect.y) * srcStride + (visible.x - rect.x) * bytesPerPixel;
                uint8* to = reinterpret_cast<uint8*>(tft) + visible.y * dstStride + visible.x * bytesPerPixel;
                for (int row = 0; row < visible.height; row++)
                {
                    memcpy(to + row * dstStride, from + row * srcStride, rowBytes);
                }
            }
            allocator->freeBlockAfterTransfer();
        }
        if (SDL_SemValue(sem_transfer_done) == 0)
        {
            SDL_SemPost(sem_transfer_done);
        }
    }
    return 0;
}

void FrameBufferAllocatorWaitOnTransfer()
{
    SDL_SemWait(sem_transfer_done);
}

void FrameBufferAllocatorSignalBlockDrawn()
{
    if (SDL_SemValue(sem_transfer_ready) == 0)
    {
        SDL_SemPost(sem_transfer_ready);
    }
}

} // namespace hmi
