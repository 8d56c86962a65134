// Measuring of texts and the defaults shared by every font.
//
// A measured text is a format with up to two wildcard texts: every U+0002 of the format is
// replaced by the next of the variable arguments (const UnicodeChar*; a null or empty one
// adds nothing), a third and later marker by nothing. Arguments are read only when a marker
// asks for one, so a format without markers needs none. Lines end at line feeds. Widths add
// each glyph's advance and its kerning with the previous glyph of the line; characters
// without a glyph add nothing and are not "previous" for kerning.

#include <hmi/Font.hpp>

#include <hmi/TextProvider.hpp>
#include <hmi/lcd/TextLayout.hpp>

#include <cstdarg>

namespace hmi
{
namespace
{
const UnicodeChar WILDCARD_MARKER = 0x0002;
const UnicodeChar LINE_FEED = 0x000A;

/// Calls visit(c) for every character of the expanded text.
template <class Visit> void forEachChar(const UnicodeChar* format, va_list args, Visit visit)
{
    if (format == 0)
    {
        return;
    }
    const UnicodeChar* wildcards[2] = {0, 0};
    int wildcardsRead = 0;
    for (const UnicodeChar* p = format; *p != 0; ++p)
    {
        if (*p != WILDCARD_MARKER)
        {
            visit(*p);
            continue;
        }
        if (wildcardsRead >= 2)
        {
            continue;
        }
        wildcards[wildcardsRead] = va_arg(args, const UnicodeChar*);
        for (const UnicodeChar* s = wildcards[wildcardsRead]; s != 0 && *s != 0; ++s)
        {
            visit(*s);
        }
        ++wildcardsRead;
    }
}

uint16_t widestLine(const Font& font, const UnicodeChar* text, va_list args)
{
    int widest = 0;
    int width = 0;
    UnicodeChar previous = 0;
    forEachChar(text, args,
                [&](UnicodeChar c)
                {
                    if (c == LINE_FEED)
                    {
                        widest = width > widest ? width : widest;
                        width = 0;
                        previous = 0;
                        return;
                    }
                    const GlyphNode* glyph = font.getGlyph(c);
                    if (glyph == 0)
                    {
                        return;
                    }
                    width += glyph->advance() + font.getKerning(previous, glyph);
                    previous = glyph->unicode;
                });
    widest = width > widest ? width : widest;
    return static_cast<uint16_t>(widest < 0 ? 0 : widest);
}
} // namespace

const GlyphNode* Font::getGlyph(UnicodeChar unicode) const
{
    if (unicode == 0)
    {
        return 0;
    }
    const uint8_t* pixelData = 0;
    uint8_t bitsPerPixel = 0;
    return getGlyph(unicode, pixelData, bitsPerPixel);
}

uint16_t Font::getStringWidth(const UnicodeChar* text, ...) const
{
    va_list args;
    va_start(args, text);
    const uint16_t width = widestLine(*this, text, args);
    va_end(args);
    return width;
}

uint16_t Font::getStringWidth(TextDirection /*textDirection*/, const UnicodeChar* text, ...) const
{
    va_list args;
    va_start(args, text);
    const uint16_t width = widestLine(*this, text, args);
    va_end(args);
    return width;
}

uint16_t Font::getCharWidth(const UnicodeChar c) const
{
    const GlyphNode* glyph = getGlyph(c);
    return glyph ? glyph->advance() : 0;
}

int16_t Font::getSpacingAbove(const UnicodeChar* text, ...) const
{
    int spacing = 0x7FFF;
    va_list args;
    va_start(args, text);
    forEachChar(text, args,
                [&](UnicodeChar c)
                {
                    const GlyphNode* glyph = getGlyph(c);
                    if (glyph != 0)
                    {
                        const int above = getBaseline() - glyph->top();
                        spacing = above < spacing ? above : spacing;
                    }
                });
    va_end(args);
    return static_cast<int16_t>(spacing);
}

uint16_t Font::getMaxTextHeight(const UnicodeChar* text, ...) const
{
    int height = 0;
    va_list args;
    va_start(args, text);
    forEachChar(text, args,
                [&](UnicodeChar c)
                {
                    const GlyphNode* glyph = getGlyph(c);
                    if (glyph != 0)
                    {
                        const int h = getBaseline() + glyph->height() - glyph->top();
                        height = h > height ? h : height;
                    }
                });
    va_end(args);
    return static_cast<uint16_t>(height);
}

int8_t Font::findKerning(const KerningNode* table, UnicodeChar prevChar, const GlyphNode* glyph)
{
    if (glyph == 0 || table == 0 || glyph->kerningTableSize == 0)
    {
        return 0;
    }
    const KerningNode* pair = table + glyph->kerningTablePos();
    for (uint16_t i = 0; i < glyph->kerningTableSize; ++i, ++pair)
    {
        if (pair->unicodePrevChar == prevChar)
        {
            return pair->distance;
        }
        if (pair->unicodePrevChar > prevChar)
        {
            break;
        }
    }
    return 0;
}

int8_t Font::getKerning(UnicodeChar /*prevChar*/, const GlyphNode* /*glyph*/) const
{
    return 0;
}

uint16_t Font::getNumberOfLines(const UnicodeChar* text, ...) const
{
    va_list args;
    va_start(args, text);
    TextProvider provider;
    provider.initialize(text, args, getGSUBTable(), getContextualFormsTable());
    va_end(args);
    return TextLayout::countLines(provider, this, WIDE_TEXT_NONE, TEXT_DIRECTION_LTR, 0);
}
} // namespace hmi
