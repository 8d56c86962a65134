// Registration, selection and pixel arithmetic of the 16-bit driver's texture mappers.
//
// Notation of the pixel functions: d is the destination pixel, d8 its 8-bit components widened
// by shifting (low bits 0); g is the global alpha; blend(c, a) writes, per component,
// div255(c * a + (255 - a) * d8). Texels of a bilinear sample whose weight is 0 are not read.
// Samples on the texture's border (writePixelOnEdge) take the destination pixel for texels
// outside an opaque texture, so the picture fades into what is already on the screen, and
// transparency (alpha 0, colour 0) for texels outside a texture with an alpha channel.

#include <platform/driver/lcd/LCD16bppTextureMappers.hpp>

#include <hmi/hal/Assert.hpp>
#include <hmi/lcd/Pixel.hpp>

#include <cstring>

namespace hmi
{
namespace
{
struct Rgb8
{
    int r;
    int g;
    int b;
};

/// Division by 255 as LCD::div255, on an int so that no sum is cut to 16 bits.
inline int div255(int x)
{
    return ((x + 1) + (x >> 8)) >> 8;
}

inline Rgb8 widen565(uint16_t c)
{
    return {pixel::shiftRed(c), pixel::shiftGreen(c), pixel::shiftBlue(c)};
}

inline Rgb8 split888(uint32_t rgb)
{
    return {static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
            static_cast<int>(rgb & 0xFF)};
}

inline uint16_t pack(int r, int g, int b)
{
    return pixel::fromRGB(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
}

inline uint16_t blend(const Rgb8& c, int a, uint16_t d)
{
    return pixel::blendOntoShifted(static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g),
                                   static_cast<uint8_t>(c.b), d, static_cast<uint8_t>(a));
}

/// A premultiplied colour C of coverage A over d with the global alpha g.
inline uint16_t premultipliedOverGA(const Rgb8& c, int A, int g, uint16_t d)
{
    const Rgb8 d8 = widen565(d);
    const int ia = 255 - div255(A * g);
    return pack(div255(c.r * g + ia * d8.r), div255(c.g * g + ia * d8.g), div255(c.b * g + ia * d8.b));
}

/// A premultiplied colour C of coverage A over d.
inline uint16_t premultipliedOver(const Rgb8& c, int A, uint16_t d)
{
    const Rgb8 d8 = widen565(d);
    const int ia = 255 - A;
    return pack(c.r + div255(ia * d8.r), c.g + div255(ia * d8.g), c.b + div255(ia * d8.b));
}

// Texel readers. The data pointer is read as the format's unit; palettes are read as the
// pixel header reads them (entries behind the 4-byte header, little-endian).

inline int texelIndex(const TextureSurface& t, int X, int Y)
{
    return X + Y * t.width;
}

inline uint16_t rgb565Texel(const TextureSurface& t, int X, int Y)
{
    return t.data[texelIndex(t, X, Y)];
}

inline uint8_t alphaPlaneTexel(const TextureSurface& t, int X, int Y)
{
    return t.extraData[texelIndex(t, X, Y)];
}

inline uint32_t argb8888Texel(const TextureSurface& t, int X, int Y)
{
    return reinterpret_cast<const uint32_t*>(t.data)[texelIndex(t, X, Y)];
}

inline uint8_t l8Index(const TextureSurface& t, int X, int Y)
{
    return reinterpret_cast<const uint8_t*>(t.data)[texelIndex(t, X, Y)];
}

inline uint16_t paletteRGB565(const TextureSurface& t, int X, int Y)
{
    return pixel::readUint16(pixel::paletteEntries(t.extraData) + 2 * l8Index(t, X, Y));
}

/// Blue, green, red bytes of the entry.
inline const uint8_t* paletteRGB888(const TextureSurface& t, int X, int Y)
{
    return pixel::paletteEntries(t.extraData) + 3 * l8Index(t, X, Y);
}

inline Rgb8 paletteRGB888Colour(const TextureSurface& t, int X, int Y)
{
    const uint8_t* bgr = paletteRGB888(t, X, Y);
    return {bgr[2], bgr[1], bgr[0]};
}

inline uint32_t paletteARGB8888(const TextureSurface& t, int X, int Y)
{
    return pixel::readUint32(pixel::paletteEntries(t.extraData) + 4 * l8Index(t, X, Y));
}

inline uint8_t a4Texel(const TextureSurface& t, int X, int Y)
{
    return LCD::getAlphaFromA4(t.data, static_cast<uint32_t>(Y * ((t.width + 1) & ~1) + X));
}

/// The four texels of a bilinear sample at (X, Y): c[0] = (X, Y), c[1] = (X + 1, Y),
/// c[2] = (X, Y + 1), c[3] = (X + 1, Y + 1). Inside the texture all four are read without a
/// test (a texel of weight 0 adds nothing to the sample). On the texture's border a texel of
/// weight 0 is not read, nor one outside the texture; both take the value outside.
template <class T, class Read>
inline void gather(T (&c)[4], const TextureSurface& t, int X, int Y, uint8_t fx, uint8_t fy, bool onEdge,
                   const T& outside, Read read)
{
    if (!onEdge)
    {
        c[0] = read(t, X, Y);
        c[1] = read(t, X + 1, Y);
        c[2] = read(t, X, Y + 1);
        c[3] = read(t, X + 1, Y + 1);
        return;
    }
    const bool row0 = !onEdge || (Y >= 0 && Y < t.height);
    const bool row1 = fy != 0 && (!onEdge || (Y + 1 >= 0 && Y + 1 < t.height));
    const bool col0 = !onEdge || (X >= 0 && X < t.width);
    const bool col1 = fx != 0 && (!onEdge || (X + 1 >= 0 && X + 1 < t.width));
    c[0] = row0 && col0 ? read(t, X, Y) : outside;
    c[1] = row0 && col1 ? read(t, X + 1, Y) : outside;
    c[2] = row1 && col0 ? read(t, X, Y + 1) : outside;
    c[3] = row1 && col1 ? read(t, X + 1, Y + 1) : outside;
}

/// A texel with its own alpha: the colour premultiplied by the alpha.
struct PremultipliedTexel
{
    uint32_t rgb;
    uint8_t alpha;
};

inline PremultipliedTexel premultiply8888(uint32_t argb)
{
    const uint8_t a = static_cast<uint8_t>(argb >> 24);
    return {LCD16bpp::div255_888_FFcheck(argb & 0xFFFFFF, a), a};
}

inline PremultipliedTexel premultipliedRGB565Texel(const TextureSurface& t, int X, int Y)
{
    const uint8_t a = alphaPlaneTexel(t, X, Y);
    return {LCD16bpp::div255_565_FFcheck(rgb565Texel(t, X, Y), a), a};
}

/// Coverage and premultiplied 0xRRGGBB colour of a bilinear ARGB8888-like sample.
inline void interpolate8888(const PremultipliedTexel (&c)[4], uint8_t fx, uint8_t fy, int& A, Rgb8& C)
{
    A = LCD16bpp::bilinearInterpolate8(c[0].alpha, c[1].alpha, c[2].alpha, c[3].alpha, fx, fy);
    C = split888(LCD16bpp::bilinearInterpolate888(c[0].rgb, c[1].rgb, c[2].rgb, c[3].rgb, fx, fy));
}

/// The A4 families draw LCD::defaultColor with the texel as coverage t.
template <bool GA> void paintA4Coverage(uint16_t* p, int t, uint8_t g)
{
    if (t == 0)
    {
        return;
    }
    const colortype colour = LCD::defaultColor;
    const int a = GA ? div255(t * g) : t;
    *p = a == 255 ? LCD16bpp::getNativeColor(colour) : blend(split888(colour.color), a, *p);
}

/// Opaque RGB565 texels as read: the bitmap's own pixels or the entries of an RGB565 palette.
template <uint16_t (*read)(const TextureSurface&, int, int)> struct Opaque565
{
    template <bool GA> static void paintNearest(uint16_t* p, const TextureSurface& t, int X, int Y, uint8_t g)
    {
        const uint16_t texel = read(t, X, Y);
        *p = GA ? blend(widen565(texel), g, *p) : texel;
    }

    template <bool GA, bool OnEdge>
    static void paintBilinear(uint16_t* p, const TextureSurface& t, int X, int Y, uint8_t fx, uint8_t fy,
                              uint8_t g)
    {
        uint16_t c[4];
        gather(c, t, X, Y, fx, fy, OnEdge, *p, read);
        const uint16_t sample = LCD16bpp::bilinearInterpolate565(c[0], c[1], c[2], c[3], fx, fy);
        *p = GA ? blend(widen565(sample), g, *p) : sample;
    }

    /// The 2 x 2 block at (X, Y), inside the texture, as two rows of texel pairs (first texel
    /// in the low half).
    static void pairs(const TextureSurface& t, int X, int Y, uint32_t& top, uint32_t& bottom)
    {
        if constexpr (read == rgb565Texel)
        {
            // Inside the texture the index is not negative: unsigned, it needs no sign extension.
            const uint16_t* texels = t.data + static_cast<uint32_t>(texelIndex(t, X, Y));
            std::memcpy(&top, texels, sizeof(top));
            std::memcpy(&bottom, texels + t.width, sizeof(bottom));
        }
        else
        {
            top = pairOf(read(t, X, Y), read(t, X + 1, Y));
            bottom = pairOf(read(t, X, Y + 1), read(t, X + 1, Y + 1));
        }
    }

    /// The same of a block on the texture's border: texels outside, or of weight 0, are d.
    static void edgePairs(const TextureSurface& t, int X, int Y, uint8_t fx, uint8_t fy, uint16_t d,
                          uint32_t& top, uint32_t& bottom)
    {
        uint16_t c[4];
        gather(c, t, X, Y, fx, fy, true, d, read);
        top = pairOf(c[0], c[1]);
        bottom = pairOf(c[2], c[3]);
    }

private:
    static uint32_t pairOf(uint16_t first, uint16_t second)
    {
        return first | (static_cast<uint32_t>(second) << 16);
    }
};

/// ARGB8888 texels as read: the bitmap's own pixels or the entries of an ARGB8888 palette. A
/// texel of alpha 0 leaves the pixel; a full alpha (with the global alpha) stores the colour,
/// which the blend at alpha 255 yields as well.
template <uint32_t (*read)(const TextureSurface&, int, int)> struct NonOpaque8888
{
    template <bool GA> static void paintNearest(uint16_t* p, const TextureSurface& t, int X, int Y, uint8_t g)
    {
        const uint32_t texel = read(t, X, Y);
        const int A = static_cast<int>(texel >> 24);
        if (A == 0)
        {
            return;
        }
        const int a = GA ? div255(A * g) : A;
        *p = a == 255 ? LCD16bpp::getNativeColor(texel) : blend(split888(texel), a, *p);
    }

    template <bool GA, bool OnEdge>
    static void paintBilinear(uint16_t* p, const TextureSurface& t, int X, int Y, uint8_t fx, uint8_t fy,
                              uint8_t g)
    {
        PremultipliedTexel c[4];
        const PremultipliedTexel transparent = {0, 0};
        gather(c, t, X, Y, fx, fy, OnEdge, transparent,
               [](const TextureSurface& s, int x, int y) { return premultiply8888(read(s, x, y)); });
        int A;
        Rgb8 C;
        interpolate8888(c, fx, fy, A, C);
        if (A == 0)
        {
            return;
        }
        if (GA)
        {
            *p = premultipliedOverGA(C, A, g, *p);
        }
        else
        {
            *p = A == 255 ? pack(C.r, C.g, C.b) : premultipliedOver(C, A, *p);
        }
    }
};

} // namespace

// ---------------------------------------------------------------------------------------------
// The texel kinds: how a texel (nearest neighbour) or a 2 x 2 sample (bilinear) of one texture
// format is painted. GA selects the global-alpha member of a pair; OnEdge the border variant of
// a bilinear sample.

namespace texel
{
struct RGB565_Opaque : Opaque565<rgb565Texel>
{
};
struct L8_RGB565_Opaque : Opaque565<paletteRGB565>
{
};
struct ARGB8888_NonOpaque : NonOpaque8888<argb8888Texel>
{
};
struct L8_ARGB8888_NonOpaque : NonOpaque8888<paletteARGB8888>
{
};

struct RGB565_NonOpaque
{
    template <bool GA> static void paintNearest(uint16_t* p, const TextureSurface& t, int X, int Y, uint8_t g)
    {
        const uint8_t a = alphaPlaneTexel(t, X, Y);
        if (a == 0)
        {
            return;
        }
        const uint16_t texel = rgb565Texel(t, X, Y);
        if (GA)
        {
            *p = blend(widen565(texel), LCD::div255(static_cast<uint16_t>(a * g)), *p);
        }
        else
        {
            *p = a == 255 ? texel : blend(widen565(texel), a, *p);
        }
    }

    template <bool GA, bool OnEdge>
    static void paintBilinear(uint16_t* p, const TextureSurface& t, int X, int Y, uint8_t fx, uint8_t fy,
                              uint8_t g)
    {
        PremultipliedTexel c[4];
        const PremultipliedTexel transparent = {0, 0};
        gather(c, t, X, Y, fx, fy, OnEdge, transparent, premultipliedRGB565Texel);
        int A;
        uint16_t C;
        if (fy == 0)
        {
            A = LCD16bpp::bilinearInterpolate8(c[0].alpha, c[1].alpha, fx);
            C = LCD16bpp::bilinearInterpolate565(static_cast<uint16_t>(c[0].rgb),
                                                 static_cast<uint16_t>(c[1].rgb), fx);
        }
        else
        {
            A = LCD16bpp::bilinearInterpolate8(c[0].alpha, c[1].alpha, c[2].alpha, c[3].alpha, fx, fy);
            C = LCD16bpp::bilinearInterpolate565(
                static_cast<uint16_t>(c[0].rgb), static_cast<uint16_t>(c[1].rgb),
                static_cast<uint16_t>(c[2].rgb), static_cast<uint16_t>(c[3].rgb), fx, fy);
        }
        if (A == 0)
        {
            return;
        }
        if (A == 255 && (!GA || g == 255))
        {
            *p = C;
            return;
        }
        *p = GA ? premultipliedOverGA(widen565(C), A, g, *p) : premultipliedOver(widen565(C), A, *p);
    }
};

struct L8_RGB888_Opaque
{
    template <bool GA> static void paintNearest(uint16_t* p, const TextureSurface& t, int X, int Y, uint8_t g)
    {
        const Rgb8 colour = paletteRGB888Colour(t, X, Y);
        *p = GA ? blend(colour, g, *p) : pack(colour.r, colour.g, colour.b);
    }

    template <bool GA, bool OnEdge>
    static void paintBilinear(uint16_t* p, const TextureSurface& t, int X, int Y, uint8_t fx, uint8_t fy,
                              uint8_t g)
    {
        Rgb8 c[4];
        gather(c, t, X, Y, fx, fy, OnEdge, widen565(*p), paletteRGB888Colour);
        const Rgb8 sample = {
            LCD16bpp::bilinearInterpolate8(static_cast<uint8_t>(c[0].r), static_cast<uint8_t>(c[1].r),
                                           static_cast<uint8_t>(c[2].r), static_cast<uint8_t>(c[3].r), fx,
                                           fy),
            LCD16bpp::bilinearInterpolate8(static_cast<uint8_t>(c[0].g), static_cast<uint8_t>(c[1].g),
                                           static_cast<uint8_t>(c[2].g), static_cast<uint8_t>(c[3].g), fx,
                                           fy),
            LCD16bpp::bilinearInterpolate8(static_cast<uint8_t>(c[0].b), static_cast<uint8_t>(c[1].b),
                                           static_cast<uint8_t>(c[2].b), static_cast<uint8_t>(c[3].b), fx,
                                           fy)};
        *p = GA ? blend(sample, g, *p) : pack(sample.r, sample.g, sample.b);
    }
};

struct A4
{
    template <bool GA> static void paintNearest(uint16_t* p, const TextureSurface& t, int X, int Y, uint8_t g)
    {
        paintA4Coverage<GA>(p, a4Texel(t, X, Y), g);
    }

    template <bool GA, bool OnEdge>
    static void paintBilinear(uint16_t* p, const TextureSurface& t, int X, int Y, uint8_t fx, uint8_t fy,
                              uint8_t g)
    {
        uint8_t c[4];
        const uint8_t transparent = 0;
        gather(c, t, X, Y, fx, fy, OnEdge, transparent, a4Texel);
        paintA4Coverage<GA>(p, LCD16bpp::bilinearInterpolate8(c[0], c[1], c[2], c[3], fx, fy), g);
    }
};
} // namespace texel

// ---------------------------------------------------------------------------------------------
// Registration. Each pair is created on the first call of its operation and lives until program
// exit; a second call stores the same addresses again. The NoGA member follows its GA member.

namespace
{
template <class GA, class NoGA> void enablePair(LCD::DrawTextureMapScanLineBase** table, int gaIndex)
{
    static GA ga;
    static NoGA noGA;
    table[gaIndex] = &ga;
    table[gaIndex + 1] = &noGA;
}
} // namespace

void LCD16bpp::enableTextureMapperAll()
{
    enableTextureMapperA4();
    enableTextureMapperARGB8888();
    enableTextureMapperL8_ARGB8888();
    enableTextureMapperL8_RGB565();
    enableTextureMapperL8_RGB888();
    enableTextureMapperRGB565();
}

void LCD16bpp::enableTextureMapperA4()
{
    enableTextureMapperA4_BilinearInterpolation();
    enableTextureMapperA4_NearestNeighbor();
}

void LCD16bpp::enableTextureMapperARGB8888()
{
    enableTextureMapperARGB8888_BilinearInterpolation();
    enableTextureMapperARGB8888_NearestNeighbor();
}

void LCD16bpp::enableTextureMapperL8_ARGB8888()
{
    enableTextureMapperL8_ARGB8888_BilinearInterpolation();
    enableTextureMapperL8_ARGB8888_NearestNeighbor();
}

void LCD16bpp::enableTextureMapperL8_RGB565()
{
    enableTextureMapperL8_RGB565_BilinearInterpolation();
    enableTextureMapperL8_RGB565_NearestNeighbor();
}

void LCD16bpp::enableTextureMapperL8_RGB888()
{
    enableTextureMapperL8_RGB888_BilinearInterpolation();
    enableTextureMapperL8_RGB888_NearestNeighbor();
}

void LCD16bpp::enableTextureMapperRGB565()
{
    enableTextureMapperRGB565_Opaque_BilinearInterpolation();
    enableTextureMapperRGB565_Opaque_NearestNeighbor();
    enableTextureMapperRGB565_NonOpaque_BilinearInterpolation();
    enableTextureMapperRGB565_NonOpaque_NearestNeighbor();
}

void LCD16bpp::enableTextureMapperL8_RGB565_NearestNeighbor()
{
    enablePair<TextureMapper_L8_RGB565_Opaque_NearestNeighbor_GA,
               TextureMapper_L8_RGB565_Opaque_NearestNeighbor_NoGA>(
        textureMappers, TEXTURE_MAPPER_L8_RGB565_OPAQUE_NEAREST_NEIGHBOR_GA);
}

void LCD16bpp::enableTextureMapperL8_RGB565_BilinearInterpolation()
{
    enablePair<TextureMapper_L8_RGB565_Opaque_BilinearInterpolation_GA,
               TextureMapper_L8_RGB565_Opaque_BilinearInterpolation_NoGA>(
        textureMappers, TEXTURE_MAPPER_L8_RGB565_OPAQUE_BILINEAR_GA);
}

void LCD16bpp::enableTextureMapperL8_RGB888_NearestNeighbor()
{
    enablePair<TextureMapper_L8_RGB888_Opaque_NearestNeighbor_GA,
               TextureMapper_L8_RGB888_Opaque_NearestNeighbor_NoGA>(
        textureMappers, TEXTURE_MAPPER_L8_RGB888_OPAQUE_NEAREST_NEIGHBOR_GA);
}

void LCD16bpp::enableTextureMapperL8_RGB888_BilinearInterpolation()
{
    enablePair<TextureMapper_L8_RGB888_Opaque_BilinearInterpolation_GA,
               TextureMapper_L8_RGB888_Opaque_BilinearInterpolation_NoGA>(
        textureMappers, TEXTURE_MAPPER_L8_RGB888_OPAQUE_BILINEAR_GA);
}

void LCD16bpp::enableTextureMapperL8_ARGB8888_NearestNeighbor()
{
    enablePair<TextureMapper_L8_ARGB8888_NonOpaque_NearestNeighbor_GA,
               TextureMapper_L8_ARGB8888_NonOpaque_NearestNeighbor_NoGA>(
        textureMappers, TEXTURE_MAPPER_L8_ARGB8888_NON_OPAQUE_NEAREST_NEIGHBOR_GA);
}

void LCD16bpp::enableTextureMapperL8_ARGB8888_BilinearInterpolation()
{
    enablePair<TextureMapper_L8_ARGB8888_NonOpaque_BilinearInterpolation_GA,
               TextureMapper_L8_ARGB8888_NonOpaque_BilinearInterpolation_NoGA>(
        textureMappers, TEXTURE_MAPPER_L8_ARGB8888_NON_OPAQUE_BILINEAR_GA);
}

void LCD16bpp::enableTextureMapperRGB565_NonOpaque_NearestNeighbor()
{
    enablePair<TextureMapper_RGB565_NonOpaque_NearestNeighbor_GA,
               TextureMapper_RGB565_NonOpaque_NearestNeighbor_NoGA>(
        textureMappers, TEXTURE_MAPPER_RGB565_NON_OPAQUE_NEAREST_NEIGHBOR_GA);
}

void LCD16bpp::enableTextureMapperRGB565_Opaque_NearestNeighbor()
{
    enablePair<TextureMapper_RGB565_Opaque_NearestNeighbor_GA,
               TextureMapper_RGB565_Opaque_NearestNeighbor_NoGA>(
        textureMappers, TEXTURE_MAPPER_RGB565_OPAQUE_NEAREST_NEIGHBOR_GA);
}

void LCD16bpp::enableTextureMapperRGB565_NonOpaque_BilinearInterpolation()
{
    enablePair<TextureMapper_RGB565_NonOpaque_BilinearInterpolation_GA,
               TextureMapper_RGB565_NonOpaque_BilinearInterpolation_NoGA>(
        textureMappers, TEXTURE_MAPPER_RGB565_NON_OPAQUE_BILINEAR_GA);
}

void LCD16bpp::enableTextureMapperRGB565_Opaque_BilinearInterpolation()
{
    enablePair<TextureMapper_RGB565_Opaque_BilinearInterpolation_GA,
               TextureMapper_RGB565_Opaque_BilinearInterpolation_NoGA>(
        textureMappers, TEXTURE_MAPPER_RGB565_OPAQUE_BILINEAR_GA);
}

void LCD16bpp::enableTextureMapperARGB8888_NearestNeighbor()
{
    enablePair<TextureMapper_ARGB8888_NonOpaque_NearestNeighbor_GA,
               TextureMapper_ARGB8888_NonOpaque_NearestNeighbor_NoGA>(
        textureMappers, TEXTURE_MAPPER_ARGB8888_NON_OPAQUE_NEAREST_NEIGHBOR_GA);
}

void LCD16bpp::enableTextureMapperARGB8888_BilinearInterpolation()
{
    enablePair<TextureMapper_ARGB8888_NonOpaque_BilinearInterpolation_GA,
               TextureMapper_ARGB8888_NonOpaque_BilinearInterpolation_NoGA>(
        textureMappers, TEXTURE_MAPPER_ARGB8888_NON_OPAQUE_BILINEAR_GA);
}

void LCD16bpp::enableTextureMapperA4_NearestNeighbor()
{
    enablePair<TextureMapper_A4_NearestNeighbor_GA, TextureMapper_A4_NearestNeighbor_NoGA>(
        textureMappers, TEXTURE_MAPPER_A4_NEAREST_NEIGHBOR_GA);
}

void LCD16bpp::enableTextureMapperA4_BilinearInterpolation()
{
    enablePair<TextureMapper_A4_BilinearInterpolation_GA, TextureMapper_A4_BilinearInterpolation_NoGA>(
        textureMappers, TEXTURE_MAPPER_A4_BILINEAR_GA);
}

// ---------------------------------------------------------------------------------------------
// Selection: by rendering variant (format << 2 | transparency << 1 | sampling) and, for L8, by
// the palette format; a global alpha below 255 picks the GA member.

LCD::DrawTextureMapScanLineBase* LCD16bpp::getTextureMapperDrawScanLine(const TextureSurface& texture,
                                                                        uint16_t renderVariant, uint8_t alpha)
{
    static const int NONE = -1;
    int pair = NONE;
    const bool bilinear = (renderVariant & RenderingVariant_Bilinear) != 0;
    switch (renderVariant)
    {
    case (Bitmap::RGB565 << RenderingVariant_FormatShift):
    case (Bitmap::RGB565 << RenderingVariant_FormatShift) | RenderingVariant_Bilinear:
        pair = bilinear ? TEXTURE_MAPPER_RGB565_OPAQUE_BILINEAR_GA
                        : TEXTURE_MAPPER_RGB565_OPAQUE_NEAREST_NEIGHBOR_GA;
        break;
    case (Bitmap::RGB565 << RenderingVariant_FormatShift) | RenderingVariant_Alpha:
    case (Bitmap::RGB565 << RenderingVariant_FormatShift) | RenderingVariant_Alpha |
        RenderingVariant_Bilinear:
        pair = bilinear ? TEXTURE_MAPPER_RGB565_NON_OPAQUE_BILINEAR_GA
                        : TEXTURE_MAPPER_RGB565_NON_OPAQUE_NEAREST_NEIGHBOR_GA;
        break;
    case (Bitmap::ARGB8888 << RenderingVariant_FormatShift):
    case (Bitmap::ARGB8888 << RenderingVariant_FormatShift) | RenderingVariant_Bilinear:
    case (Bitmap::ARGB8888 << RenderingVariant_FormatShift) | RenderingVariant_Alpha:
    case (Bitmap::ARGB8888 << RenderingVariant_FormatShift) | RenderingVariant_Alpha |
        RenderingVariant_Bilinear:
        pair = bilinear ? TEXTURE_MAPPER_ARGB8888_NON_OPAQUE_BILINEAR_GA
                        : TEXTURE_MAPPER_ARGB8888_NON_OPAQUE_NEAREST_NEIGHBOR_GA;
        break;
    case (Bitmap::L8 << RenderingVariant_FormatShift):
    case (Bitmap::L8 << RenderingVariant_FormatShift) | RenderingVariant_Bilinear:
    case (Bitmap::L8 << RenderingVariant_FormatShift) | RenderingVariant_Alpha:
    case (Bitmap::L8 << RenderingVariant_FormatShift) | RenderingVariant_Alpha | RenderingVariant_Bilinear:
    {
        HMI_ASSERT(texture.extraData);
        const uint8_t compressionAlgorithm = texture.extraData[1];
        HMI_ASSERT((compressionAlgorithm == Bitmap::COMPRESSION_L8_NONE) &&
                   "Texturemapper only supports uncompressed L8 images");
        const uint8_t clutFormat = texture.extraData[0];
        const bool transparent = (renderVariant & RenderingVariant_Alpha) != 0;
        if (clutFormat == Bitmap::CLUT_FORMAT_L8_ARGB8888)
        {
            pair = bilinear ? TEXTURE_MAPPER_L8_ARGB8888_NON_OPAQUE_BILINEAR_GA
                            : TEXTURE_MAPPER_L8_ARGB8888_NON_OPAQUE_NEAREST_NEIGHBOR_GA;
        }
        else if (transparent)
        {
            // Only an ARGB8888 palette can make pixels transparent.
            pair = NONE;
        }
        else if (clutFormat == Bitmap::CLUT_FORMAT_L8_RGB888)
        {
            pair = bilinear ? TEXTURE_MAPPER_L8_RGB888_OPAQUE_BILINEAR_GA
                            : TEXTURE_MAPPER_L8_RGB888_OPAQUE_NEAREST_NEIGHBOR_GA;
        }
        else if (clutFormat == Bitmap::CLUT_FORMAT_L8_RGB565)
        {
            pair = bilinear ? TEXTURE_MAPPER_L8_RGB565_OPAQUE_BILINEAR_GA
                            : TEXTURE_MAPPER_L8_RGB565_OPAQUE_NEAREST_NEIGHBOR_GA;
        }
        break;
    }
    case (Bitmap::A4 << RenderingVariant_FormatShift):
    case (Bitmap::A4 << RenderingVariant_FormatShift) | RenderingVariant_Bilinear:
    case (Bitmap::A4 << RenderingVariant_FormatShift) | RenderingVariant_Alpha:
    case (Bitmap::A4 << RenderingVariant_FormatShift) | RenderingVariant_Alpha | RenderingVariant_Bilinear:
        pair = bilinear ? TEXTURE_MAPPER_A4_BILINEAR_GA : TEXTURE_MAPPER_A4_NEAREST_NEIGHBOR_GA;
        break;
    default:
        break;
    }
    if (pair == NONE)
    {
        return 0;
    }
    // The NoGA member follows its GA member.
    return textureMappers[alpha == 255 ? pair + 1 : pair];
}
} // namespace hmi
