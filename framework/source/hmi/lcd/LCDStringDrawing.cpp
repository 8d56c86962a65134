// Text layout of the display driver: lines, alignment, kerning, clipping and rotation.
//
// A text is laid out in text coordinates: the widget's area turned by the text rotation, with
// the origin at its top-left corner, x growing along a line and y from one line to the next.
// realX and realY take a point of the text coordinates back to the display. Each line is one
// font height plus the line spacing below the previous one; glyph rows start at the line's y
// plus the baseline minus the glyph's top. The pen starts at the line's x; before each glyph
// it moves by the previous glyph's advance and the kerning of the pair.
//
// Drawing is limited to the invalidated area (turned into text coordinates too): lines wholly
// above it are consumed without drawing, the pass ends at the first line below it, and a line
// ends once the pen has passed its right edge.
//
// Wide texts are broken into lines by WideTextInternalStruct, which reads the same text with
// a second provider one line ahead of the drawing. It keeps the characters it has read beyond
// the end of a line (charsReadAhead, widthAhead) for the next line. A line is committed word
// by word (addWord) while it fits; what happens when a character no longer fits depends on
// the wide-text action:
//  - character wrap ends the line before the character;
//  - word wrap ends it at the last committed word, or inside the word when the line has no
//    committed word; spaces past the edge hang and wait for the next word;
//  - on the last line that fits the area, the ellipsis modes accept characters while the line
//    plus the ellipsis fits and then end the line with the ellipsis (after the last space for
//    WIDE_TEXT_WORDWRAP_ELLIPSIS_AFTER_SPACE, when the line has one).
// Every line takes at least one character, so a text always comes to its end.

#include <hmi/lcd/LCD.hpp>

#include <hmi/TextProvider.hpp>
#include <hmi/Utils.hpp>
#include <hmi/hal/Assert.hpp>

namespace hmi
{
namespace
{
const UnicodeChar LINE_FEED = 0x000A;
/// Character budget of a line that ends only at a line feed or the end of the text.
const int WHOLE_LINE = 0x7FFF;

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

uint16_t clampWidth(int w)
{
    return static_cast<uint16_t>(w < 0 ? 0 : w > 0xFFFF ? 0xFFFF : w);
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
    const bool wide = visuals.wideTextAction != WIDE_TEXT_NONE;
    TextProvider textProvider;
    textProvider.initialize(format, pArg, font->getGSUBTable(), font->getContextualFormsTable());
    TextProvider wideTextProvider;
    if (wide)
    {
        wideTextProvider.initialize(format, pArg, font->getGSUBTable(), font->getContextualFormsTable());
    }
    WideTextInternalStruct wts(wideTextProvider, clampWidth(textArea.width - visuals.indentation),
                               clampWidth(textArea.height), visuals.linespace, direction, font,
                               visuals.wideTextAction);

    const int fontHeight = font->getHeight();
    const int lineHeight = fontHeight + visuals.linespace;
    int offset = 0; // top of the current line

    while (offset + fontHeight + font->getPixelsBelowBottom() < invalid.y)
    {
        if (wide)
        {
            wts.scanStringLengthForLine();
            if (wts.getCharsRead() == 0)
            {
                return; // the wrapped text is used up: no later line holds a character
            }
            for (int i = 0; i < wts.getCharsRead(); i++)
            {
                if (textProvider.getNextLigature(direction) == 0)
                {
                    return;
                }
            }
            if (wts.ellipsisAtEndOfLine() || textProvider.endOfString())
            {
                return;
            }
        }
        else
        {
            UnicodeChar c;
            do
            {
                c = textProvider.getNextLigature(direction);
            } while (c != 0 && c != LINE_FEED);
            if (c == 0)
            {
                return;
            }
        }
        offset += lineHeight;
    }

    for (;;)
    {
        int numChars = WHOLE_LINE;
        bool ellipsis = false;
        int lineWidth = 0;
        if (wide)
        {
            wts.scanStringLengthForLine();
            numChars = wts.getCharsRead();
            lineWidth = wts.getLineWidth();
            ellipsis = wts.ellipsisAtEndOfLine();
            if (numChars == 0 && !ellipsis)
            {
                // The wrapped text is used up, though the drawing's own reading may not have
                // reached its end (glyphs it passes over): no later line holds a character, and
                // with no line height to move down by the loop would not end.
                return;
            }
        }
        else if (visuals.alignment != LEFT)
        {
            TextProvider measure = textProvider;
            lineWidth = stringWidth(measure, *font, WHOLE_LINE, direction);
        }
        int x = visuals.indentation;
        if (visuals.alignment == CENTER)
        {
            x = (textArea.width - lineWidth) / 2;
        }
        else if (visuals.alignment == RIGHT)
        {
            x = textArea.width - lineWidth - visuals.indentation;
        }
        const bool ended =
            drawStringInternal(0, &widgetArea, static_cast<int16_t>(x), static_cast<int16_t>(offset), invalid,
                               &visuals, direction, textProvider, numChars, ellipsis);
        if (ended || ellipsis || textProvider.endOfString())
        {
            return;
        }
        offset += lineHeight;
        if (offset - font->getPixelsAboveTop() >= invalid.bottom() || offset > 0x7FFF)
        {
            return;
        }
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
        if (x - font->getMaxPixelsLeft() >= invalidatedArea.right())
        {
            stoppedEarly = read < total;
            break;
        }
        const int glyphLeft = x + glyph->left;
        if (glyphLeft + glyph->width() <= invalidatedArea.x || glyphLeft >= invalidatedArea.right())
        {
            continue;
        }
        const int glyphY = widgetY + font->getBaseline() - glyph->top();
        if (glyphY + glyph->height() <= invalidatedArea.y || glyphY >= invalidatedArea.bottom())
        {
            continue;
        }
        // Rows and columns of the glyph image before the invalidated area.
        const uint16_t offsetY =
            static_cast<uint16_t>(glyphY < invalidatedArea.y ? invalidatedArea.y - glyphY : 0);
        const uint16_t offsetX =
            static_cast<uint16_t>(glyphLeft < invalidatedArea.x ? invalidatedArea.x - glyphLeft : 0);
        if (font->isVectorBasedFont())
        {
            // Vector glyphs are filled as outlines by the renderer the application installs;
            // without one there is nothing that can draw them.
            HMI_ASSERT(vectorFontRenderer && "No VectorFontRenderer instance found!");
            continue;
        }
        HMI_ASSERT((bitsPerPixel == 1 || bitsPerPixel == 2 || bitsPerPixel == 4 || bitsPerPixel == 8) &&
                   "Illegal bitsPerPixel for glyph");
        drawGlyph(frameBuffer, *widgetArea, static_cast<int16_t>(x), static_cast<int16_t>(glyphY), offsetX,
                  offsetY, invalidatedArea, glyph, pixelData, font->getByteAlignRow(), stringVisuals->color,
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

uint16_t LCD::stringWidth(TextProvider& stringProvider, const Font& font, const int numChars,
                          TextDirection textDirection)
{
    int width = 0;
    UnicodeChar prevChar = 0;
    for (int i = 0; i < numChars; i++)
    {
        const GlyphNode* glyph = 0;
        const UnicodeChar c = stringProvider.getNextLigature(textDirection, &font, glyph);
        if (c == 0 || c == LINE_FEED)
        {
            break;
        }
        if (glyph == 0 || Font::isInvisibleZeroWidth(c))
        {
            continue;
        }
        width += glyph->advance() + font.getKerning(prevChar, glyph);
        prevChar = c;
    }
    return clampWidth(width);
}

uint16_t LCD::getNumLines(TextProvider& textProvider, WideTextAction wideTextAction,
                          TextDirection textDirection, const Font* font, int16_t width)
{
    if (wideTextAction == WIDE_TEXT_NONE || font == 0)
    {
        uint16_t lines = 1;
        for (UnicodeChar c = textProvider.getNextChar(); c != 0; c = textProvider.getNextChar())
        {
            if (c == LINE_FEED)
            {
                lines++;
            }
        }
        return lines;
    }
    // Unlimited height with a line spacing of minus one font height: no line is ever the last
    // one that fits, so no ellipsis cuts the count short.
    WideTextInternalStruct wts(textProvider, clampWidth(width), 0xFFFF,
                               static_cast<int16_t>(-static_cast<int>(font->getHeight())), textDirection,
                               font, wideTextAction);
    uint16_t lines = 0;
    do
    {
        wts.scanStringLengthForLine();
        lines++;
    } while (wts.getCurrChar() != 0 && !wts.ellipsisAtEndOfLine() && lines < 0xFFFF);
    return lines;
}

LCD::WideTextInternalStruct::WideTextInternalStruct(TextProvider& provider, uint16_t maxWidth_,
                                                    uint16_t maxHeight_, int16_t linespace_,
                                                    TextDirection direction, const Font* font_,
                                                    WideTextAction action)
    : textProvider(provider), textDirection(direction), wideTextAction(action), font(font_),
      maxWidth(maxWidth_), maxHeight(maxHeight_), linespace(linespace_), currChar(0), charsRead(0),
      widthUsed(0), charsReadAhead(0), widthAhead(0), lineWidth(0), ellipsisGlyphWidth(0), useEllipsis(false)
{
    if (action == WIDE_TEXT_NONE || font == 0 || font->getEllipsisChar() == 0)
    {
        return;
    }
    const UnicodeChar ellipsis = font->getEllipsisChar();
    const GlyphNode* glyph = font->getGlyph(ellipsis);
    if (glyph == 0)
    {
        return;
    }
    int w = glyph->advance();
    if (action == WIDE_TEXT_CHARWRAP_DOUBLE_ELLIPSIS)
    {
        w = 2 * w + font->getKerning(ellipsis, glyph);
    }
    ellipsisGlyphWidth = clampWidth(w);
}

void LCD::WideTextInternalStruct::addWord(uint16_t widthBeforeCurrChar, uint16_t widthBeforeLastSpace,
                                          uint16_t charsReadTooMany)
{
    charsRead = static_cast<uint16_t>(charsRead + charsReadAhead - charsReadTooMany);
    lineWidth = static_cast<uint16_t>(widthUsed + widthBeforeLastSpace);
    widthUsed = static_cast<uint16_t>(widthUsed + widthBeforeCurrChar);
    charsReadAhead = charsReadTooMany;
    widthAhead = static_cast<uint16_t>(widthAhead - widthBeforeCurrChar);
}

void LCD::WideTextInternalStruct::scanStringLengthForLine()
{
    HMI_ASSERT(!useEllipsis && "Wide Text has stopped with an ellipsis - do not scan any further!");

    const bool lastLine = maxHeight < 2 * font->getHeight() + linespace;
    const bool ellipsisAnywhere = lastLine && (wideTextAction == WIDE_TEXT_WORDWRAP_ELLIPSIS ||
                                               wideTextAction == WIDE_TEXT_CHARWRAP_ELLIPSIS ||
                                               wideTextAction == WIDE_TEXT_CHARWRAP_DOUBLE_ELLIPSIS);
    const bool ellipsisAfterSpace = lastLine && wideTextAction == WIDE_TEXT_WORDWRAP_ELLIPSIS_AFTER_SPACE;
    const bool ellipsisMode = ellipsisAnywhere || ellipsisAfterSpace;
    const bool charWrap = wideTextAction == WIDE_TEXT_CHARWRAP ||
                          wideTextAction == WIDE_TEXT_CHARWRAP_ELLIPSIS ||
                          wideTextAction == WIDE_TEXT_CHARWRAP_DOUBLE_ELLIPSIS;
    const bool wordWrap = wideTextAction == WIDE_TEXT_WORDWRAP ||
                          wideTextAction == WIDE_TEXT_WORDWRAP_ELLIPSIS ||
                          wideTextAction == WIDE_TEXT_WORDWRAP_ELLIPSIS_AFTER_SPACE;
    const int reserve = ellipsisMode ? ellipsisGlyphWidth : 0;

    charsRead = 0;
    widthUsed = 0;
    lineWidth = 0;
    // End of the last word read ahead (its width before the spaces that follow it).
    uint16_t widthBeforeLastSpace = widthAhead;

    for (;;)
    {
        const GlyphNode* glyph = 0;
        const UnicodeChar prev = currChar;
        const UnicodeChar c = textProvider.getNextLigature(textDirection, font, glyph);
        currChar = c;
        if (c == 0 || c == LINE_FEED)
        {
            if (c != 0)
            {
                charsReadAhead++;
            }
            addWord(widthAhead, widthAhead, 0);
            break;
        }
        charsReadAhead++;
        if (glyph == 0 && !Font::isInvisibleZeroWidth(c))
        {
            currChar = prev; // skipped: neither width nor a word boundary
            continue;
        }
        const uint16_t widthBeforeCurrChar = widthAhead;
        if (glyph != 0)
        {
            widthAhead = clampWidth(widthAhead + glyph->advance() + font->getKerning(prev, glyph));
        }
        if (isSpace(c) && !isSpace(prev))
        {
            widthBeforeLastSpace = widthBeforeCurrChar;
        }
        const bool nothingOnLine = charsRead == 0 && charsReadAhead == 1;
        const bool fits = widthUsed + widthAhead + reserve <= maxWidth;
        if (fits || nothingOnLine)
        {
            if (!isSpace(c) && isSpace(prev) && charsReadAhead > 1)
            {
                addWord(widthBeforeCurrChar, widthBeforeLastSpace, 1);
                widthBeforeLastSpace = widthAhead;
            }
            continue;
        }
        if (ellipsisMode)
        {
            if (ellipsisAfterSpace && charsRead > 0 && !(isSpace(prev) && !isSpace(c)))
            {
                // Back to the last committed word; what was read after it is never drawn.
                lineWidth = static_cast<uint16_t>(widthUsed);
            }
            else
            {
                addWord(widthBeforeCurrChar, widthBeforeCurrChar, 1);
            }
            useEllipsis = true;
            lineWidth = static_cast<uint16_t>(lineWidth + ellipsisGlyphWidth);
            break;
        }
        if (charWrap)
        {
            addWord(widthBeforeCurrChar, widthBeforeCurrChar, 1);
            break;
        }
        if (wordWrap)
        {
            if (isSpace(c))
            {
                continue; // spaces hang past the edge until the next word begins
            }
            if (isSpace(prev) && charsReadAhead > 1)
            {
                addWord(widthBeforeCurrChar, widthBeforeLastSpace, 1);
                break;
            }
            if (charsRead > 0)
            {
                break; // the word read so far moves to the next line
            }
            addWord(widthBeforeCurrChar, widthBeforeCurrChar, 1);
            break;
        }
        // No wrapping: the line goes on to the line feed.
    }
    const int remaining = static_cast<int>(maxHeight) - (font->getHeight() + linespace);
    maxHeight = static_cast<uint16_t>(remaining < 0 ? 0 : remaining > 0xFFFF ? 0xFFFF : remaining);
}
} // namespace hmi
