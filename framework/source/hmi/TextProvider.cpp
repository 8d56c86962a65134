// The text provider: from a format text to the characters and glyphs that are drawn.
//
// Three stages feed each other.
// 1. Expansion. The format is read character by character; each wildcard marker (U+0002) is
//    replaced by the next of the two wildcard texts. A third marker, and a marker whose text
//    is null or empty, inserts nothing. Past the end every read gives 0.
// 2. Look-ahead and substitution. The expanded text flows through a ring of the next ten
//    characters (characters pushed back by a substitution wait in a ring of two in front of
//    the rest of the text). Before a character is handed out, the font's GSUB rules for the
//    first pending character may replace a run of pending characters by others, up to ten
//    times in a row. The two characters handed out last are kept as the backtrack context.
// 3. Positioning. Once the glyph of a character is fetched, marks of Arabic, Thai and
//    Devanagari are moved relative to an anchor taken from the preceding base glyph. A moved
//    glyph is a copy held by the provider (valid until the next glyph is asked for).
//
// GSUB table layout, in 16-bit words: an index of (code, offset) pairs sorted by code, whose
// first offset equals the index's length in words; at each offset the rules of that code,
// one after another. A rule is a header word (backtrack count in bits 12-15, input count in
// 8-11, look-ahead count in 4-7, replacement count in 0-3) followed by the backtrack, input,
// look-ahead and replacement characters. The rules of a code end at the first rule whose
// first input character is another code. The backtrack characters are listed oldest first.

#include <hmi/TextProvider.hpp>

namespace hmi
{
namespace
{
bool inRange(UnicodeChar c, UnicodeChar first, UnicodeChar last)
{
    return c >= first && c <= last;
}

// Arabic marks drawn above their base.
bool isArabicAboveMark(UnicodeChar c)
{
    return inRange(c, 0x0610, 0x0619) || c == 0x064B || c == 0x064C || c == 0x064E || c == 0x064F ||
           inRange(c, 0x0651, 0x0654) || inRange(c, 0x0657, 0x065B) || c == 0x065D || c == 0x065E ||
           c == 0x0670 || c == 0x0674 || inRange(c, 0x06D6, 0x06DB) || inRange(c, 0x06DF, 0x06E2) ||
           c == 0x06E4 || c == 0x06E7 || c == 0x06E8 || c == 0x06EB || c == 0x06EC || c == 0x08E4 ||
           c == 0x08E5 || c == 0x08E7 || c == 0x08E8 || inRange(c, 0x08EA, 0x08EC) || c == 0x08F0 ||
           c == 0x08F1 || inRange(c, 0x08F3, 0x08F5) || c == 0x08F7 || c == 0x08F8 ||
           inRange(c, 0x08FB, 0x08FE);
}

// Arabic marks drawn below their base.
bool isArabicBelowMark(UnicodeChar c)
{
    return c == 0x061A || c == 0x064D || c == 0x0650 || c == 0x0655 || c == 0x0656 || c == 0x065C ||
           c == 0x065F || c == 0x06E3 || c == 0x06EA || c == 0x06ED || c == 0x08E6 || c == 0x08E9 ||
           inRange(c, 0x08ED, 0x08EF) || c == 0x08F2 || c == 0x08F6 || c == 0x08F9 || c == 0x08FA;
}

bool isThaiAboveMark(UnicodeChar c)
{
    return c == 0x0E31 || inRange(c, 0x0E34, 0x0E37) || inRange(c, 0x0E47, 0x0E4E);
}

bool isThaiBelowMark(UnicodeChar c)
{
    return inRange(c, 0x0E38, 0x0E3A);
}

int8_t clampLeft(int v)
{
    return static_cast<int8_t>(v < -128 ? -128 : v > 127 ? 127 : v);
}

int16_t clampTop(int v)
{
    return static_cast<int16_t>(v < -512 ? -512 : v > 511 ? 511 : v);
}

int16_t clamp16(int v)
{
    return static_cast<int16_t>(v < -32767 ? -32767 : v > 32767 ? 32767 : v);
}

/// Offset of the rules of code in the GSUB index, 0 when it has none.
uint16_t gsubRulesOffset(const uint16_t* gsub, UnicodeChar code)
{
    int lo = 0;
    int hi = gsub[1] / 2 - 1;
    while (lo <= hi)
    {
        const int mid = (lo + hi) / 2;
        const UnicodeChar c = gsub[2 * mid];
        if (c == code)
        {
            return gsub[2 * mid + 1];
        }
        if (c < code)
        {
            lo = mid + 1;
        }
        else
        {
            hi = mid - 1;
        }
    }
    return 0;
}
} // namespace

TextProvider::TextProvider()
    : original_format_string(0), format(0), nextSubString(0), substringPointer(0), isWritingWildcard(false),
      fontGsubTable(0), contextualFormsTable(0), charactersRead(0), charactersAdded(0), modifiedGlyph(),
      glyphPosTop(NO_ANCHOR), glyphPosBottom(NO_ANCHOR), glyphPosLeft(NO_ANCHOR), isContextualBeginning(true),
      lastGlyphIsAccent(false)
{
    subString[0] = 0;
    subString[1] = 0;
}

void TextProvider::initialize(const UnicodeChar* stringFormat, va_list pArg, const uint16_t* gsubTable,
                              const FontContextualFormsTable* formsTable)
{
    original_format_string = stringFormat;
    format = 0;
    // Only as many wildcard texts are taken as the format has markers: reading an argument the
    // caller never passed is undefined.
    int markers = 0;
    for (const UnicodeChar* p = stringFormat; p && *p && markers < NUMBER_OF_SUBSTRINGS; p++)
    {
        if (*p == WILDCARD)
        {
            markers++;
        }
    }
    va_list args;
    va_copy(args, pArg);
    for (int i = 0; i < NUMBER_OF_SUBSTRINGS; i++)
    {
        subString[i] = i < markers ? va_arg(args, const UnicodeChar*) : 0;
    }
    va_end(args);
    nextSubString = 0;
    substringPointer = 0;
    isWritingWildcard = false;
    prevCharacters.clear();
    nextCharacters.clear();
    xtraCharacters.clear();
    fontGsubTable = gsubTable;
    contextualFormsTable = formsTable;
    charactersRead = 0;
    charactersAdded = 0;
    glyphPosTop = NO_ANCHOR;
    glyphPosBottom = NO_ANCHOR;
    glyphPosLeft = NO_ANCHOR;
    isContextualBeginning = true;
    lastGlyphIsAccent = false;
    fillInput();
}

void TextProvider::initialize(const UnicodeChar* stringFormat, ...)
{
    va_list pArg;
    va_start(pArg, stringFormat);
    initialize(stringFormat, pArg, 0, 0);
    va_end(pArg);
}

UnicodeChar TextProvider::getNextCharInternal()
{
    if (isWritingWildcard)
    {
        const UnicodeChar c = *substringPointer;
        if (c != 0)
        {
            substringPointer++;
            return c;
        }
        isWritingWildcard = false;
    }
    if (format == 0)
    {
        format = original_format_string;
        if (format == 0)
        {
            return 0;
        }
    }
    for (;;)
    {
        const UnicodeChar c = *format;
        if (c == 0)
        {
            return 0; // stay on the terminator: every further read gives 0 again
        }
        format++;
        if (c != WILDCARD)
        {
            return c;
        }
        if (nextSubString < NUMBER_OF_SUBSTRINGS)
        {
            const UnicodeChar* text = subString[nextSubString++];
            if (text != 0 && *text != 0)
            {
                substringPointer = text + 1;
                isWritingWildcard = true;
                return *text;
            }
        }
    }
}

void TextProvider::fillInput()
{
    while (!nextCharacters.isFull())
    {
        UnicodeChar c;
        if (xtraCharacters.isEmpty())
        {
            c = getNextCharInternal();
            charactersRead += c != 0;
        }
        else
        {
            c = xtraCharacters.popFront();
        }
        nextCharacters.pushBack(c);
    }
}

UnicodeChar TextProvider::getNextChar()
{
    const UnicodeChar c = nextCharacters.popFront();
    fillInput();
    prevCharacters.pushFront(c);
    return c;
}

UnicodeChar TextProvider::getNextLigature(TextDirection /*direction*/)
{
    if (fontGsubTable != 0 && nextCharacters.peekChar() != 0)
    {
        substituteGlyphs();
    }
    if (nextCharacters.peekChar(1) == DEVANAGARI_VOWEL_SIGN_I)
    {
        // The vowel sign is written after its consonant but drawn before it.
        const UnicodeChar consonant = nextCharacters.peekChar(0);
        nextCharacters.replaceAt(0, DEVANAGARI_VOWEL_SIGN_I);
        nextCharacters.replaceAt(1, consonant);
    }
    return getNextChar();
}

UnicodeChar TextProvider::getNextLigature(TextDirection direction, const Font* font, const GlyphNode*& glyph)
{
    const UnicodeChar original = nextCharacters.peekChar();
    const UnicodeChar c = getNextLigature(direction);
    glyph = font ? font->getGlyph(c) : 0;
    glyph = adjustGlyph(original, c, font, glyph);
    return c;
}

UnicodeChar TextProvider::getNextLigature(TextDirection direction, const Font* font, const GlyphNode*& glyph,
                                          const uint8_t*& pixelData, uint8_t& bitsPerPixel)
{
    const UnicodeChar original = nextCharacters.peekChar();
    const UnicodeChar c = getNextLigature(direction);
    pixelData = 0;
    bitsPerPixel = 0;
    glyph = (font && c != 0) ? font->getGlyph(c, pixelData, bitsPerPixel) : 0;
    glyph = adjustGlyph(original, c, font, glyph);
    return c;
}

void TextProvider::substituteGlyphs()
{
    for (int round = 0; round < NUM_NEXT_CHARACTERS; round++)
    {
        const UnicodeChar first = nextCharacters.peekChar();
        if (first == 0)
        {
            return;
        }
        const uint16_t offset = gsubRulesOffset(fontGsubTable, first);
        if (offset == 0 || !applyGsubRules(fontGsubTable + offset, first))
        {
            return;
        }
    }
}

bool TextProvider::applyGsubRules(const uint16_t* rule, UnicodeChar first)
{
    for (;;)
    {
        const uint16_t header = rule[0];
        const int backtrack = header >> 12;
        const int input = (header >> 8) & 0xF;
        const int lookAhead = (header >> 4) & 0xF;
        const int replacement = header & 0xF;
        const uint16_t* chars = rule + 1;
        if (input == 0 || chars[backtrack] != first)
        {
            return false; // the rules of this character have ended
        }
        bool match = backtrack <= NUM_PREV_CHARACTERS && input + lookAhead <= NUM_NEXT_CHARACTERS;
        for (int i = 0; match && i < backtrack; i++)
        {
            // chars[backtrack - 1] is the most recent character handed out.
            match = chars[backtrack - 1 - i] == prevCharacters.peekChar(static_cast<uint16_t>(i)) &&
                    i < prevCharacters.getUsed();
        }
        for (int i = 0; match && i < input + lookAhead; i++)
        {
            match = chars[backtrack + i] == nextCharacters.peekChar(static_cast<uint16_t>(i));
        }
        if (match && replacement > input)
        {
            // A rule that lengthens the text applies while what rules added stays in proportion
            // to the text read; beyond that, rules feeding each other would never end the text.
            match = charactersAdded + static_cast<uint32_t>(replacement - input) <=
                    MAX_ADDED_PER_CHARACTER * charactersRead;
            charactersAdded += match ? static_cast<uint32_t>(replacement - input) : 0;
        }
        if (match)
        {
            nextCharacters.dropFront(static_cast<uint16_t>(input));
            const uint16_t* repl = chars + backtrack + input + lookAhead;
            for (int i = replacement - 1; i >= 0; i--)
            {
                if (nextCharacters.isFull())
                {
                    // The last pending character waits in front of the rest of the text.
                    xtraCharacters.pushFront(nextCharacters.popBack());
                }
                nextCharacters.pushFront(repl[i]);
            }
            fillInput();
            return true;
        }
        rule = chars + backtrack + input + lookAhead + replacement;
    }
}

const GlyphNode* TextProvider::copyToModified(const GlyphNode* glyph)
{
    if (glyph != &modifiedGlyph)
    {
        modifiedGlyph = *glyph;
    }
    return &modifiedGlyph;
}

const GlyphNode* TextProvider::adjustGlyph(UnicodeChar original, UnicodeChar unicode, const Font* font,
                                           const GlyphNode* glyph)
{
    if (inRange(original, 0x0600, 0x08FF))
    {
        glyph = adjustArabicGlyph(unicode, glyph);
    }
    else if (inRange(original, 0x0E00, 0x0E7F))
    {
        glyph = adjustThaiGlyph(unicode, font, glyph);
    }
    else if (lastGlyphIsAccent && unicode == DEVANAGARI_SIGN_ANUSVARA)
    {
        glyph = adjustHindiGlyph(glyph);
    }
    lastGlyphIsAccent = glyph != 0 && glyph->advance() == 0;
    return glyph;
}

const GlyphNode* TextProvider::adjustHindiGlyph(const GlyphNode* glyph)
{
    if (glyph == 0)
    {
        return 0;
    }
    // Over the preceding glyph: the accent before it did not move the pen.
    copyToModified(glyph);
    modifiedGlyph.left = clampLeft(-static_cast<int>(glyph->width()));
    return &modifiedGlyph;
}

// Anchor of the last base glyph, in the glyph's own units: top and bottom above the baseline,
// left from the pen position. Marks are centred on the anchor's x and stacked on its top or
// hung under its bottom; each mark moves the edge it was placed at.
const GlyphNode* TextProvider::adjustArabicGlyph(UnicodeChar unicode, const GlyphNode* glyph)
{
    if (glyph == 0)
    {
        glyphPosTop = NO_ANCHOR;
        glyphPosBottom = NO_ANCHOR;
        glyphPosLeft = NO_ANCHOR;
        return 0;
    }
    const int width = glyph->width();
    const int height = glyph->height();
    if (isArabicAboveMark(unicode))
    {
        if (glyphPosLeft == NO_ANCHOR)
        {
            return glyph;
        }
        copyToModified(glyph);
        modifiedGlyph.left = clampLeft(glyphPosLeft - width / 2);
        if (glyphPosTop != NO_ANCHOR)
        {
            modifiedGlyph.setTop(clampTop(height + glyphPosTop));
        }
        glyphPosTop = modifiedGlyph.top();
        glyphPosBottom = clamp16(modifiedGlyph.top() - height);
        return &modifiedGlyph;
    }
    if (isArabicBelowMark(unicode))
    {
        if (glyphPosLeft == NO_ANCHOR)
        {
            return glyph;
        }
        copyToModified(glyph);
        modifiedGlyph.left = clampLeft(glyphPosLeft - width / 2);
        if (glyphPosBottom != NO_ANCHOR)
        {
            modifiedGlyph.setTop(clampTop(glyphPosBottom - (height < 5 ? 1 : height / 4)));
        }
        glyphPosBottom = clamp16(modifiedGlyph.top() - height);
        return &modifiedGlyph;
    }
    glyphPosTop = glyph->top();
    glyphPosBottom = clamp16(glyph->top() - height);
    glyphPosLeft = clamp16(glyph->left + 2 * width / 5);
    return glyph;
}

// Thai stacks vowel and tone marks above and below consonants. The anchor's left is the
// shift a mark needs on consonants whose ascender sits on the right (given by how much wider
// they are than their sibling without it); tall consonants take their sibling's top so that
// marks clear the ascender. Other glyphs are fetched from the font for these comparisons, and
// since a font may hand out one shared node for every glyph, the glyph being adjusted is
// copied first.
const GlyphNode* TextProvider::adjustThaiGlyph(UnicodeChar unicode, const Font* font, const GlyphNode* glyph)
{
    if (glyphPosTop == NO_ANCHOR)
    {
        glyphPosTop = 0;
        glyphPosBottom = 0;
        glyphPosLeft = 0;
    }
    if (glyph == 0)
    {
        glyphPosTop = 0;
        glyphPosBottom = 0;
        glyphPosLeft = 0;
        return 0;
    }
    const int height = glyph->height();
    if (unicode == 0x0E1B || unicode == 0x0E1D || unicode == 0x0E1F)
    {
        glyph = copyToModified(glyph);
        const GlyphNode* sibling = font ? font->getGlyph(static_cast<UnicodeChar>(unicode - 1)) : 0;
        glyphPosTop = sibling ? sibling->top() : modifiedGlyph.top();
        glyphPosLeft = static_cast<int16_t>(modifiedGlyph.advance() / 4 + modifiedGlyph.advance() / 32);
        glyphPosBottom = clamp16(modifiedGlyph.top() - height);
        return glyph;
    }
    if (isThaiAboveMark(unicode))
    {
        copyToModified(glyph);
        if (nextCharacters.peekChar() == 0x0E33 && font)
        {
            const GlyphNode* saraAm = font->getGlyph(0x0E33);
            if (saraAm)
            {
                glyphPosTop = saraAm->top();
            }
        }
        modifiedGlyph.setTop(clampTop(glyphPosTop + height + height / 8));
        glyphPosTop = modifiedGlyph.top();
        modifiedGlyph.left = clampLeft(modifiedGlyph.left - glyphPosLeft);
        return &modifiedGlyph;
    }
    if (isThaiBelowMark(unicode))
    {
        copyToModified(glyph);
        modifiedGlyph.setTop(clampTop(glyphPosBottom - height / 8));
        glyphPosBottom = clamp16(glyphPosBottom - (height + height / 8));
        return &modifiedGlyph;
    }
    glyphPosTop = glyph->top();
    glyphPosBottom = clamp16(glyph->top() - height);
    glyphPosLeft = 0;
    UnicodeChar sibling = 0;
    if (unicode == 0x0E09)
        sibling = 0x0E08;
    else if (unicode == 0x0E13)
        sibling = 0x0E0C;
    else if (unicode == 0x0E19)
        sibling = 0x0E18;
    if (sibling != 0 && font)
    {
        glyph = copyToModified(glyph);
        const GlyphNode* other = font->getGlyph(sibling);
        glyphPosLeft = static_cast<int16_t>(modifiedGlyph.advance() - (other ? other->advance() : 0));
    }
    return glyph;
}
} // namespace hmi
