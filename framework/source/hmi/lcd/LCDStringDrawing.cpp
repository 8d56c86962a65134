// Text drawing of the display driver: lines, alignment, kerning, clipping and rotation.
//
// A text is laid out in text coordinates: the widget's area turned by the text rotation, with
// the origin at its top-left corner, x growing along a line and y from one line to the next.
// realX and realY take a point of the text coordinates back to the display. Where lines end,
// how wide they are and where their pen starts is TextLayout's (TextLayout.cpp); glyph rows
// start at the line's y plus the baseline minus the glyph's top. The pen starts at the line's
// x; before each glyph it moves by the previous glyph's advance and the kerning of the pair.
//
// Drawing is limited to the invalidated area (turned into text coordinates too): lines wholly
// above it are consumed without drawing, the pass ends at the first line below it, and a line
// ends once the pen has passed its right edge. The drawing reads every character once, line
// by line as the layout gives them (TextLayout::CALLER_READS); only wrapped lines are read a
// second time, one line ahead, by the line breaker.

#include <hmi/lcd/LCD.hpp>

#include <hmi/TextProvider.hpp>
#include <hmi/Utils.hpp>
#include <hmi/lcd/TextLayout.hpp>
#include <hmi/hal/Assert.hpp>

namespace hmi
{
namespace
{
const UnicodeChar LINE_FEED = 0x000A;

Rect intersection(const Rect& a, const Rect& b)
{
    const int x0 = a.x > b.x ? a.x : b.x;
    const int y0 = a.y > b.y ? a.y : b.y;
    const int x1 = a.right() < b.right() ? a.right() : b.right();
    const int y1 = a.bottom() < b.bottom() ? a.bottom() : b.bottom();
    if (x1 <= x0 || y1 <= y0)
    {
        return Rect();
    }
    return Rect(static_cast<int16_t>(x0), static_cast<int16_t>(y0), static_cast<int16_t>(x1 - x0),
                static_cast<int16_t>(y1 - y0));
}
} // namespace

int LCD::realX(const Rect& area, int16_t x, int16_t y, TextRotation rotation)
{
    switch (rotation)
    {
    case TEXT_ROTATE_0:
        return area.x + x;
    case TEXT_ROTATE_90:
        return area.right() - y - 1;
    case TEXT_ROTATE_180:
        return area.right() - x - 1;
    case TEXT_ROTATE_270:
        return area.x + y;
    }
    HMI_ASSERT(false && "Unexpected text rotation");
    return 0;
}

int LCD::realY(const Rect& area, int16_t x, int16_t y, TextRotation rotation)
{
    switch (rotation)
    {
    case TEXT_ROTATE_0:
        return area.y + y;
    case TEXT_ROTATE_90:
        return area.y + x;
    case TEXT_ROTATE_180:
        return area.bottom() - y - 1;
    case TEXT_ROTATE_270:
        return area.bottom() - x - 1;
    }
    HMI_ASSERT(false && "Unexpected text rotation");
    return 0;
}

void LCD::rotateRect(Rect& rect, const Rect& canvas, const TextRotation rotation)
{
    switch (rotation)
    {
    case TEXT_ROTATE_0:
        return;
    case TEXT_ROTATE_90:
        rect = Rect(rect.y, static_cast<int16_t>(canvas.width - rect.right()), rect.height, rect.width);
        return;
    case TEXT_ROTATE_180:
        rect = Rect(static_cast<int16_t>(canvas.width - rect.right()),
                    static_cast<int16_t>(canvas.height - rect.bottom()), rect.width, rect.height);
        return;
    case TEXT_ROTATE_270:
        rect = Rect(static_cast<int16_t>(canvas.height - rect.bottom()), rect.x, rect.height, rect.width);
        return;
    }
    HMI_ASSERT(false && "Unexpected text rotation");
}

void LCD::drawString(Rect widgetArea, const Rect& invalidatedArea, const StringVisuals& stringVisuals,
                     const UnicodeChar* format, ...)
{
    va_list pArg;
    va_start(pArg, format);
    drawStringLTR(widgetArea, invalidatedArea, stringVisuals, format, pArg);
    va_end(pArg);
}

void LCD::drawStringLTR(const Rect& widgetArea, const Rect& invalidatedArea, const StringVisuals& visuals,
                        const UnicodeChar* format, va_list pArg)
{
    const Font* font = visuals.font;
    if (format == 0 || font == 0 || visuals.alpha == 0)
    {
        return;
    }
    const Rect ownArea(0, 0, widgetArea.width, widgetArea.height);
    Rect textArea = ownArea;
    Rect invalid = intersection(invalidatedArea, ownArea);
    if (invalid.isEmpty())
    {
        return;
    }
    rotateRect(invalid, ownArea, visuals.rotation);
    rotateRect(textArea, ownArea, visuals.rotation);

    const TextDirection direction = visuals.textDirection;
    TextProvider textProvider;
    textProvider.initialize(format, pArg, font->getGSUBTable(), font->getContextualFormsTable());
    TextLayout layout(textProvider, visuals, textArea.width, textArea.height,
                      TextLayout::MEASURE_WHEN_ALIGNED, TextLayout::CALLER_READS);

    const int below = font->getHeight() + font->getPixelsBelowBottom();
    TextLine line;
    bool drawing = false;
    // Once a line is drawn, the pass ends at the first line that starts below the area.
    while (!(drawing && layout.nextLineTop() - font->getPixelsAboveTop() >= invalid.bottom()) &&
           layout.next(line))
    {
        if (!drawing && line.y + below < invalid.y)
        {
            // Wholly above the invalidated area: consumed without drawing.
            for (int i = 0; i < line.count; i++)
            {
                const UnicodeChar c = textProvider.getNextLigature(direction);
                if (c == 0 || c == LINE_FEED)
                {
                    break;
                }
            }
            continue;
        }
        drawing = true;
        drawStringInternal(0, &widgetArea, static_cast<int16_t>(line.x), static_cast<int16_t>(line.y),
                           invalid, &visuals, direction, textProvider, line.count, line.ellipsis);
    }
}

bool LCD::drawStringInternal(uint16_t* frameBuffer, const Rect* widgetArea, int16_t widgetX, int16_t widgetY,
                             const Rect& invalidatedArea, const StringVisuals* stringVisuals,
                             const TextDirection textDirection, TextProvider& textProvider,
                             const int numChars, const bool useEllipsis)
{
    const Font* font = stringVisuals->font;
    const int ellipsisChars =
        useEllipsis ? (stringVisuals->wideTextAction == WIDE_TEXT_CHARWRAP_DOUBLE_ELLIPSIS ? 2 : 1) : 0;
    const int total = numChars + ellipsisChars;
    if (total == 0)
    {
        return textProvider.endOfString();
    }

    // What every glyph of the line needs from the font, asked once.
    const int maxLeft = font->getMaxPixelsLeft();
    const int baseline = font->getBaseline();
    const uint8_t byteAlignRow = font->getByteAlignRow();
    const bool vectorFont = font->isVectorBasedFont();
    int x = widgetX;
    int prevAdvance = 0;
    UnicodeChar prevChar = 0;
    UnicodeChar lastRead = 1;
    int read = 0;
    bool stoppedEarly = false;
    while (read < total)
    {
        const GlyphNode* glyph = 0;
        const uint8_t* pixelData = 0;
        uint8_t bitsPerPixel = 0;
        UnicodeChar c;
        if (read < numChars)
        {
            c = textProvider.getNextLigature(textDirection, font, glyph, pixelData, bitsPerPixel);
            lastRead = c;
        }
        else
        {
            c = font->getEllipsisChar();
            glyph = c != 0 ? font->getGlyph(c, pixelData, bitsPerPixel) : 0;
        }
        read++;
        if (c == 0 || c == LINE_FEED)
        {
            break;
        }
        if (Font::isInvisibleZeroWidth(c))
        {
            continue;
        }
        if (glyph == 0)
        {
            if (!Font::isInvisibleZeroWidth(font->getFallbackChar()))
            {
                hmi_printf("WARNING: Skipping character '%c' (unicode 0x%04X=%d)\n", c, c, c);
            }
            continue;
        }
        x += prevAdvance + font->getKerning(prevChar, glyph);
        prevAdvance = glyph->advance();
        prevChar = c;
        if (x - maxLeft >= invalidatedArea.right())
        {
            stoppedEarly = read < total;
            break;
        }
        const int glyphLeft = x + glyph->left;
        if (glyphLeft + glyph->width() <= invalidatedArea.x || glyphLeft >= invalidatedArea.right())
        {
            continue;
        }
        const int glyphY = widgetY + baseline - glyph->top();
        if (glyphY + glyph->height() <= invalidatedArea.y || glyphY >= invalidatedArea.bottom())
        {
            continue;
        }
        // Rows and columns of the glyph image before the invalidated area.
        const uint16_t offsetY =
            static_cast<uint16_t>(glyphY < invalidatedArea.y ? invalidatedArea.y - glyphY : 0);
        const uint16_t offsetX =
            static_cast<uint16_t>(glyphLeft < invalidatedArea.x ? invalidatedArea.x - glyphLeft : 0);
        if (vectorFont)
        {
            // Vector glyphs are filled as outlines by the renderer the application installs;
            // without one there is nothing that can draw them.
            HMI_ASSERT(vectorFontRenderer && "No VectorFontRenderer instance found!");
            continue;
        }
        HMI_ASSERT((bitsPerPixel == 1 || bitsPerPixel == 2 || bitsPerPixel == 4 || bitsPerPixel == 8) &&
                   "Illegal bitsPerPixel for glyph");
        drawGlyph(frameBuffer, *widgetArea, static_cast<int16_t>(x), static_cast<int16_t>(glyphY), offsetX,
                  offsetY, invalidatedArea, glyph, pixelData, byteAlignRow, stringVisuals->color,
                  bitsPerPixel, stringVisuals->alpha, stringVisuals->rotation);
    }
    if (stoppedEarly)
    {
        // The rest of the line lies right of the invalidated area; read past it so that the
        // next line starts where it should.
        for (; read < numChars && lastRead != 0 && lastRead != LINE_FEED; read++)
        {
            lastRead = textProvider.getNextLigature(textDirection);
        }
    }
    return lastRead == 0;
}

} // namespace hmi
