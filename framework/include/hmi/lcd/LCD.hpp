#ifndef HMI_LCD_LCD_HPP
#define HMI_LCD_LCD_HPP

// The abstract display driver. Every widget draws through it (HAL::lcd()), never by writing
// the frame buffer itself. All rectangles handed in are in display coordinates; a driver maps
// them to the frame buffer with DisplayTransformation before it addresses a pixel.
//
// Bitmap-drawing operations take two rectangles: the source, which is the whole bitmap as it
// is placed on the display (position and size), and the part, the region to draw relative to
// the bitmap's top-left corner.

#include <hmi/hal/Types.hpp>
#include <hmi/lcd/Pixel.hpp>
#include <hmi/Bitmap.hpp>
#include <hmi/Font.hpp>
#include <hmi/WideTextAction.hpp>
#include <cstdarg>

namespace hmi
{
struct GlyphNode;
class VectorFontRenderer;
class TextProvider;

// Texture-mapping vocabulary: a vertex, the destination and source surfaces, and the per
// triangle interpolation state. Defined in hmi/TextureMapTypes.hpp.
struct Point3D;
struct DrawingSurface;
struct TextureSurface;
struct Gradients;
struct Edge;

#if defined(__OPTIMIZE_SIZE__)
#define HMI_INLINE_UNLESS_SIZE
#else
#define HMI_INLINE_UNLESS_SIZE __attribute__((always_inline))
#endif

class LCD
{
public:
    /// The pixel painter of one texture-mapped scan line, picked once per triangle.
    class DrawTextureMapScanLineBase
    {
    public:
        virtual ~DrawTextureMapScanLineBase() {}

        /// Draws the stretches of one row. U and V are 16.16 fixed point texel coordinates.
        virtual void drawTextureMapScanLineSubdivisions(
            int subdivisions, const int widthModLength, int pixelsToDraw, const int subdivisionLength,
            float OneOverZRight, float UOverZRight, float VOverZRight, int U, int V, int dUdx, int dVdx,
            float ULeft, float VLeft, float URight, float VRight, float ZRight, const DrawingSurface& dest,
            const int destX, const int destY, const TextureSurface& texture, uint8_t alpha,
            const float dOneOverZdXAff, const float dUOverZdXAff, const float dVOverZdXAff) = 0;

        /// floatToFixed16_16 (f x 65536, truncated) for values that may lie outside the 16.16
        /// range (a stretch extrapolated past a steeply receding triangle, a division by a
        /// vanishing 1/z). Out-of-range values and NaN would make the float-to-int conversion
        /// undefined; they saturate instead (NaN to the minimum), which places the sample far
        /// outside every texture.
        static int32_t toFixed16_16(float f)
        {
            if (!(f < 32768.0f && f >= -32768.0f))
            {
                return f >= 32768.0f ? INT32_MAX : INT32_MIN;
            }
            return static_cast<int32_t>(f * 65536.0f);
        }

    protected:
        /// Moves the current stretch one subdivision to the right (one perspective division).
        /// Inlined unless optimising for size: the mappers' stretch loops then keep their state
        /// in registers across it instead of passing twelve references.
        HMI_INLINE_UNLESS_SIZE void
        drawTextureMapNextSubdivision(float& OneOverZRight, float& UOverZRight, float& VOverZRight,
                                      float& URight, float& VRight, float& ZRight, float& ULeft, float& VLeft,
                                      int& U, int& V, int& dUdx, int& dVdx, const float dOneOverZdXAff,
                                      const float dUOverZdXAff, const float dVOverZdXAff,
                                      const int subdivisionLength)
        {
            ULeft = URight;
            VLeft = VRight;

            OneOverZRight += dOneOverZdXAff;
            UOverZRight += dUOverZdXAff;
            VOverZRight += dVOverZdXAff;

            ZRight = 1.0f / OneOverZRight;
            URight = ZRight * UOverZRight;
            VRight = ZRight * VOverZRight;

            U = toFixed16_16(ULeft);
            V = toFixed16_16(VLeft);
            dUdx = toFixed16_16(URight - ULeft) / subdivisionLength;
            dVdx = toFixed16_16(VRight - VLeft) / subdivisionLength;
        }

        static bool is1Inside(int z, int max) { return z >= 0 && z < max; }
        static bool is2Inside(int z, int max) { return is1Inside(z, max - 1); }
        /// -1 <= z < max: at least one of the two texels z and z + 1 is inside.
        static bool is2PartiallyInside(int z, int max) { return is1Inside(z + 1, max + 1); }
        static bool is1x1Inside(int x, int y, int width, int height)
        {
            return is1Inside(x, width) && is1Inside(y, height);
        }
        static bool is2x2Inside(int x, int y, int width, int height)
        {
            return is2Inside(x, width) && is2Inside(y, height);
        }
        static bool is2x2PartiallyInside(int x, int y, int width, int height)
        {
            return is2PartiallyInside(x, width) && is2PartiallyInside(y, height);
        }
    };

    /// How a text widget wants its text drawn.
    struct StringVisuals
    {
        StringVisuals()
            : font(0), alignment(LEFT), textDirection(TEXT_DIRECTION_LTR), rotation(TEXT_ROTATE_0), color(0),
              linespace(0), alpha(255), indentation(0), wideTextAction(WIDE_TEXT_NONE)
        {
        }
        StringVisuals(const Font* font_, colortype color_, uint8_t alpha_, Alignment alignment_,
                      int16_t linespace_, TextRotation rotation_, TextDirection textDirection_,
                      uint8_t indentation_, WideTextAction wideTextAction_ = WIDE_TEXT_NONE)
            : font(font_), alignment(alignment_), textDirection(textDirection_), rotation(rotation_),
              color(color_), linespace(linespace_), alpha(alpha_), indentation(indentation_),
              wideTextAction(wideTextAction_)
        {
        }

        const Font* font;
        Alignment alignment;
        TextDirection textDirection;
        TextRotation rotation;
        colortype color;
        int16_t linespace; ///< extra pixels between lines, may be negative
        uint8_t alpha;
        uint8_t indentation; ///< pixels kept free at the aligned edge (left or right)
        WideTextAction wideTextAction;
    };

    /// Line breaking of a wide text: scans one line at a time with its own text provider and
    /// reports how many characters the line has and how wide it is drawn.
    class WideTextInternalStruct
    {
    public:
        WideTextInternalStruct(TextProvider& provider, uint16_t maxWidth, uint16_t maxHeight,
                               int16_t linespace, TextDirection direction, const Font* font,
                               WideTextAction action);

        /// Scans the next line. Must not be called again after a line ended in an ellipsis.
        void scanStringLengthForLine();
        /// Commits the characters read ahead except the last charsReadTooMany.
        void addWord(uint16_t widthBeforeCurrChar, uint16_t widthBeforeLastSpace, uint16_t charsReadTooMany);
        static bool isSpace(UnicodeChar c) { return c == ' ' || c == 0x200B; }

        UnicodeChar getCurrChar() const { return currChar; }
        uint16_t getCharsRead() const { return charsRead; }
        uint16_t getLineWidth() const { return lineWidth; }
        bool ellipsisAtEndOfLine() const { return useEllipsis; }

    private:
        TextProvider& textProvider;
        TextDirection textDirection;
        WideTextAction wideTextAction;
        const Font* font;
        uint16_t maxWidth;
        uint16_t maxHeight;
        int16_t linespace;
        UnicodeChar currChar;
        uint16_t charsRead;
        uint16_t widthUsed;
        uint16_t charsReadAhead;
        uint16_t widthAhead;
        uint16_t lineWidth;
        uint16_t ellipsisGlyphWidth;
        bool useEllipsis;
    };

    LCD() : currentTextureMapper(0), vectorFontRenderer(0) {}

    // Virtual operations, in the order of the table of virtual operations.

    virtual ~LCD() {}

    /// Draws part (relative to the bitmap) of bitmap placed at (x, y) with a global alpha.
    virtual void drawPartialBitmap(const Bitmap& bitmap, int16_t x, int16_t y, const Rect& rect,
                                   uint8_t alpha = 255, bool useOptimized = true) = 0;

    /// Copies RGB565 pixels: source is the whole bitmap on the display, blitRect the part.
    virtual void blitCopy(const uint16_t* sourceData, const Rect& source, const Rect& blitRect, uint8_t alpha,
                          bool hasTransparentPixels) = 0;

    /// Copies pixels of the given format (RGB565, RGB888 or ARGB8888).
    virtual void blitCopy(const uint8_t* sourceData, Bitmap::BitmapFormat sourceFormat, const Rect& source,
                          const Rect& blitRect, uint8_t alpha, bool hasTransparentPixels) = 0;

    /// Copies the shown frame buffer's pixels of absRegion (within visRegion) into the bitmap.
    virtual uint16_t* copyFrameBufferRegionToMemory(const Rect& visRegion, const Rect& absRegion,
                                                    const BitmapId bitmapId) = 0;

    /// Copies into dst, a dstWidth x dstHeight RGB565 image whose top-left corner lies at
    /// (absRegion.x, absRegion.y); returns the copied area in the image's coordinates.
    virtual Rect copyFrameBufferRegionToMemory(const Rect& visRegion, const Rect& absRegion, uint8_t* dst,
                                               int16_t dstWidth, int16_t dstHeight) = 0;

    /// Copies rect from the shown frame buffer to the same place of the drawing frame buffer.
    virtual void copyAreaFromTFTToClientBuffer(const Rect& region) = 0;

    virtual void fillRect(const Rect& rect, colortype color, uint8_t alpha = 255) = 0;

    /// Fills rect (already in buffer coordinates) of a buffer of pixelStride pixels per line.
    virtual void fillBuffer(uint8_t* const destination, uint16_t pixelStride, const Rect& rect,
                            const colortype color, const uint8_t alpha) = 0;

    virtual uint8_t bitDepth() const = 0;
    virtual Bitmap::BitmapFormat framebufferFormat() const = 0;
    /// Bytes per frame-buffer line.
    virtual uint16_t framebufferStride() const = 0;

    /// A dynamic bitmap can be drawn into by this driver exactly when it has the frame
    /// buffer's format.
    virtual bool supportDynamicBitmapDrawing(const Bitmap::BitmapFormat format)
    {
        return format == framebufferFormat();
    }

    virtual void setDefaultColor(colortype color) { defaultColor = color; }

    /// Draws the perspective-correct, texture-mapped triangle of the first three vertices
    /// (28.4 positions relative to absoluteRect's top-left corner; drawn when they run
    /// clockwise on the screen) into dest, writing nothing outside dirtyAreaAbsolute, which
    /// must lie inside the destination. renderVariant is the texture's format, transparency and
    /// sampling (see RenderingVariant); rows are cut into affine stretches of subDivisionSize
    /// pixels. A vertex with z <= 10 or beyond about +-10000 pixels draws nothing.
    virtual void drawTextureMapTriangle(const DrawingSurface& dest, const Point3D* vertices,
                                        const TextureSurface& texture, const Rect& absoluteRect,
                                        const Rect& dirtyAreaAbsolute, uint16_t renderVariant,
                                        uint8_t alpha = 255, uint16_t subDivisionSize = 12);

    /// Two triangles: vertices 0, 1, 2 and vertices 0, 2, 3.
    virtual void drawTextureMapQuad(const DrawingSurface& dest, const Point3D* vertices,
                                    const TextureSurface& texture, const Rect& absoluteRect,
                                    const Rect& dirtyAreaAbsolute, uint16_t renderVariant,
                                    uint8_t alpha = 255, uint16_t subDivisionSize = 12);

    /// The painter for a texture; a plain LCD has none and so draws no textures.
    virtual DrawTextureMapScanLineBase* getTextureMapperDrawScanLine(const TextureSurface& texture,
                                                                     uint16_t renderVariant, uint8_t alpha);

    /// Draws one row between two edges of the triangle being drawn with currentTextureMapper.
    virtual void drawTextureMapScanLine(const DrawingSurface& dest, const Gradients& gradients,
                                        const Edge* leftEdge, const Edge* rightEdge,
                                        const TextureSurface& texture, const Rect& absoluteRect,
                                        const Rect& dirtyAreaAbsolute, uint16_t renderVariant, uint8_t alpha,
                                        uint16_t subDivisionSize);

    /// Blends one glyph image into wbuf16 (or the locked frame buffer when wbuf16 is null).
    virtual void drawGlyph(uint16_t* wbuf16, Rect widgetArea, int16_t x, int16_t y, uint16_t offsetX,
                           uint16_t offsetY, const Rect& invalidatedArea, const GlyphNode* glyph,
                           const uint8_t* glyphData, uint8_t byteAlignRow, colortype color,
                           uint8_t bitsPerPixel, uint8_t alpha, TextRotation rotation) = 0;

    // Division by 255 without a divide. Exact for every product of two 8-bit values, so
    // div255(255 * v) == v.

    /// x at most 255 * 255.
    static uint8_t div255(uint16_t x) { return pixel::div255(x); }

    /// Two 8-bit channels at once, in bits 0-7 and 16-23 (each a product of two 8-bit values).
    static uint32_t div255rb(uint32_t x) { return pixel::div255rb(x); }

    /// One channel held in bits 8-15 (a product of an 8-bit value and a value in 0xFF00).
    static uint32_t div255g(uint32_t x) { return ((x + (x >> 8) + 0x100) >> 8) & 0xFF00; }

    /// The 4-bit alpha at nibble offset of a byte array (low nibble first), widened to 8 bits.
    static uint8_t getAlphaFromA4(const uint16_t* data, uint32_t offset)
    {
        const uint8_t byte = reinterpret_cast<const uint8_t*>(data)[offset >> 1];
        const uint8_t nibble =
            (offset & 1) ? static_cast<uint8_t>(byte >> 4) : static_cast<uint8_t>(byte & 0xF);
        return static_cast<uint8_t>(nibble * 0x11);
    }

    /// The colour used by glyph-like formats without colour of their own (A4 textures).
    static colortype defaultColor;

    // Text drawing. Texts are laid out in text coordinates: the widget's area turned by the
    // text rotation, origin at its top-left corner, x along the lines.

    /// Draws format, whose wildcard markers take the const UnicodeChar* texts that follow (at
    /// most two), inside widgetArea (display coordinates), limited to invalidatedArea
    /// (relative to widgetArea). Laid out left to right.
    void drawString(Rect widgetArea, const Rect& invalidatedArea, const StringVisuals& stringVisuals,
                    const UnicodeChar* format, ...);

    /// Width of at most numChars characters up to the end of the line.
    static uint16_t stringWidth(TextProvider& stringProvider, const Font& font, const int numChars,
                                TextDirection textDirection);
    /// Lines of the text when broken for width with the given action.
    static uint16_t getNumLines(TextProvider& textProvider, WideTextAction wideTextAction,
                                TextDirection textDirection, const Font* font, int16_t width);

    /// Display x of the point (x, y) of the text coordinates of area.
    static int realX(const Rect& area, int16_t x, int16_t y, TextRotation rotation);
    /// Display y of the point (x, y) of the text coordinates of area.
    static int realY(const Rect& area, int16_t x, int16_t y, TextRotation rotation);
    /// Turns rect, relative to canvas, into the text coordinates of canvas.
    static void rotateRect(Rect& rect, const Rect& canvas, const TextRotation rotation);

protected:
    void drawStringLTR(const Rect& widgetArea, const Rect& invalidatedArea, const StringVisuals& visuals,
                       const UnicodeChar* format, va_list pArg);

    /// Draws one line at (widgetX, widgetY) of the text coordinates; numChars characters
    /// (plus the ellipsis when useEllipsis). Returns true when the text has ended.
    bool drawStringInternal(uint16_t* frameBuffer, const Rect* widgetArea, int16_t widgetX, int16_t widgetY,
                            const Rect& invalidatedArea, const StringVisuals* stringVisuals,
                            const TextDirection textDirection, TextProvider& textProvider, const int numChars,
                            const bool useEllipsis);

    DrawTextureMapScanLineBase* currentTextureMapper;
    VectorFontRenderer* vectorFontRenderer;
};

} // namespace hmi

#endif
