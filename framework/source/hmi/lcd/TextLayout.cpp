// Line layout: where the lines of a text end, how wide each is and where it starts.
//
// Lines are walked in text coordinates (see LCD.hpp): each one font height plus the line
// spacing below the previous one, its pen starting at the indentation (left aligned), at half
// the room the line leaves (centred) or at the room minus the indentation (right aligned).
//
// Without a wide-text action a line runs to the next line feed. With one, lines are broken by
// WideTextInternalStruct, which reads the text one line ahead of whoever draws it and keeps
// the characters it has read beyond the end of a line (charsReadAhead, widthAhead) for the
// next line. A line is committed word by word (addWord) while it fits; what happens when a
// character no longer fits depends on the wide-text action:
//  - character wrap ends the line before the character;
//  - word wrap ends it at the last committed word, or inside the word when the line has no
//    committed word; spaces past the edge hang and wait for the next word;
//  - on the last line that fits the area, the ellipsis modes accept characters while the line
//    plus the ellipsis fits and then end the line with the ellipsis (after the last space for
//    WIDE_TEXT_WORDWRAP_ELLIPSIS_AFTER_SPACE, when the line has one).
// Every line takes at least one character, so a text always comes to its end; TextLayout::next
// says where (TextLayout.hpp).

#include <hmi/lcd/TextLayout.hpp>

#include <hmi/TextProvider.hpp>
#include <hmi/hal/Assert.hpp>

namespace hmi
{
namespace
{
const UnicodeChar LINE_FEED = 0x000A;
/// No line starts below this: coordinates are 16-bit.
const int LAST_LINE_TOP = 0x7FFF;
/// Characters of a line that ends only at a line feed or the end of the text.
const int WHOLE_TEXT = TextLayout::TO_LINE_END;

uint16_t clampWidth(int w)
{
    return static_cast<uint16_t>(w < 0 ? 0 : w > 0xFFFF ? 0xFFFF : w);
}

/// The pen extent of at most maxChars characters up to the end of the line (a line feed, read,
/// or the end of the text): advances and the kerning of each pair, nothing for characters
/// without a glyph. COUNTED also reports the characters read and whether the text ended
/// (apart, so that the plain measure keeps its loop lean).
template <bool COUNTED>
int measureLine(TextProvider& provider, const Font& font, const int maxChars, TextDirection direction,
                TextLayout::LineRead* read)
{
    int width = 0;
    UnicodeChar prevChar = 0;
    for (int i = 0; i < maxChars; i++)
    {
        const GlyphNode* glyph = 0;
        const UnicodeChar c = provider.getNextLigature(direction, &font, glyph);
        if (c == 0 || c == LINE_FEED)
        {
            if (COUNTED)
            {
                read->chars = i + (c != 0);
                read->endOfText = c == 0;
            }
            return width;
        }
        if (glyph == 0 || Font::isInvisibleZeroWidth(c))
        {
            continue;
        }
        width += glyph->advance() + font.getKerning(prevChar, glyph);
        prevChar = c;
    }
    if (COUNTED)
    {
        read->chars = maxChars;
    }
    return width;
}
} // namespace

TextLayout::TextLayout(TextProvider& text, const LCD::StringVisuals& visuals_, int width, int height,
                       Measure measure, Reading reading)
    : reader(text), visuals(visuals_), callerReads(reading == CALLER_READS), ahead(),
      breaker(callerReads ? ahead : text, clampWidth(width - visuals_.indentation), clampWidth(height),
              visuals_.linespace, visuals_.textDirection, visuals_.font, visuals_.wideTextAction),
      areaWidth(width), lineStep((visuals_.font ? visuals_.font->getHeight() : 0) + visuals_.linespace),
      wide(visuals_.wideTextAction != WIDE_TEXT_NONE),
      measured(measure == MEASURE_EVERY_LINE || visuals_.alignment != LEFT), nextFirst(0), nextY(0), lines(0),
      ended(false)
{
    if (callerReads && wide)
    {
        ahead = text;
    }
}

bool TextLayout::next(TextLine& line)
{
    if (ended || nextY > LAST_LINE_TOP)
    {
        ended = true;
        return false;
    }
    int count;
    int width;
    bool ellipsis = false;
    if (wide)
    {
        breaker.scanStringLengthForLine();
        count = breaker.getCharsRead();
        width = breaker.getLineWidth();
        ellipsis = breaker.ellipsisAtEndOfLine();
        if (count == 0 && !ellipsis && lines > 0)
        {
            // The wrapped text is used up, though the breaker's reading may not have seen its
            // end (glyphs it passes over): no later line holds a character, and in a font of
            // no height the lines would not even move down.
            ended = true;
            return false;
        }
        ended = breaker.getCurrChar() == 0 || ellipsis;
    }
    else if (callerReads && lines > 0 && reader.lastCharacter() == 0)
    {
        ended = true; // the caller's reading of the last line reached the end of the text
        return false;
    }
    else if (callerReads && !measured)
    {
        count = TO_LINE_END;
        width = 0;
    }
    else
    {
        TextProvider copy = reader;
        const LineRead read = readLine(callerReads ? copy : reader, measured ? visuals.font : 0, WHOLE_TEXT,
                                       visuals.textDirection);
        count = read.chars;
        width = clampWidth(read.width);
        ended = read.endOfText;
    }
    int x = visuals.indentation;
    if (visuals.alignment == CENTER)
    {
        x = (areaWidth - width) / 2;
    }
    else if (visuals.alignment == RIGHT)
    {
        x = areaWidth - width - visuals.indentation;
    }
    line.first = nextFirst;
    line.count = count;
    line.width = static_cast<uint16_t>(width);
    line.x = x;
    line.y = nextY;
    line.ellipsis = ellipsis;
    // A line the caller reads itself has no known count: the first character of the lines
    // after it is unknown too and stays at TO_LINE_END instead of overflowing.
    nextFirst = count >= TO_LINE_END - nextFirst ? TO_LINE_END : nextFirst + count;
    nextY += lineStep;
    lines++;
    return true;
}

uint16_t TextLayout::countLines(TextProvider& text, const Font* font, WideTextAction action,
                                TextDirection direction, int width)
{
    // Unlimited height with a line spacing of minus one font height: every line has the top
    // 0, and none is the last one that fits, so no ellipsis cuts the count short.
    const LCD::StringVisuals visuals(font, 0, 255, LEFT, static_cast<int16_t>(font ? -font->getHeight() : 0),
                                     TEXT_ROTATE_0, direction, 0, font ? action : WIDE_TEXT_NONE);
    TextLayout layout(text, visuals, width, 0xFFFF);
    TextLine line;
    uint16_t lines = 0;
    while (lines < 0xFFFF && layout.next(line))
    {
        lines++;
    }
    return lines;
}

TextLayout::LineRead TextLayout::readLine(TextProvider& provider, const Font* font, const int maxChars,
                                          TextDirection direction)
{
    LineRead line = {0, 0, false};
    if (font != 0)
    {
        line.width = measureLine<true>(provider, *font, maxChars, direction, &line);
        return line;
    }
    for (UnicodeChar c = 1; line.chars < maxChars && c != LINE_FEED; line.chars++)
    {
        c = provider.getNextLigature(direction);
        if (c == 0)
        {
            line.endOfText = true;
            break;
        }
    }
    return line;
}

uint16_t LCD::stringWidth(TextProvider& stringProvider, const Font& font, const int numChars,
                          TextDirection textDirection)
{
    return clampWidth(measureLine<false>(stringProvider, font, numChars, textDirection, 0));
}

uint16_t LCD::getNumLines(TextProvider& textProvider, WideTextAction wideTextAction,
                          TextDirection textDirection, const Font* font, int16_t width)
{
    return TextLayout::countLines(textProvider, font, wideTextAction, textDirection, width);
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
