#ifndef HMI_TEXTPROVIDER_HPP
#define HMI_TEXTPROVIDER_HPP

// Turns a format text with wildcard markers into the stream of characters that is drawn:
// wildcards expanded, ligatures substituted by the font's GSUB rules, and glyphs of marks
// moved into place for Arabic, Thai and Devanagari. One provider serves one pass over a text.

#include <cstdarg>
#include <hmi/Font.hpp>
#include <hmi/hal/Types.hpp>

namespace hmi
{
class TextProvider
{
public:
    /// The character that a wildcard text replaces.
    static const UnicodeChar WILDCARD = 0x0002;
    /// Number of wildcard texts a format can take.
    static const int NUMBER_OF_SUBSTRINGS = 2;
    /// Characters of look-ahead the substitution rules can see.
    static const int NUM_NEXT_CHARACTERS = 10;
    static const int NUM_PREV_CHARACTERS = 2;
    static const int NUM_XTRA_CHARACTERS = 2;

    /// A ring of N characters with push and pop at both ends. Peeking past the used
    /// characters gives 0; pushing into a full ring drops the character at the other end.
    template <unsigned N> class circularBuffer
    {
    public:
        circularBuffer() : pos(0), used(0) {}

        void clear()
        {
            pos = 0;
            used = 0;
        }
        bool isEmpty() const { return used == 0; }
        bool isFull() const { return used == N; }
        uint16_t getUsed() const { return used; }

        void pushBack(UnicodeChar c)
        {
            if (isFull())
            {
                popFront();
            }
            buffer[(pos + used) % N] = c;
            used++;
        }
        void pushFront(UnicodeChar c)
        {
            if (isFull())
            {
                popBack();
            }
            pos = static_cast<uint16_t>((pos + N - 1) % N);
            buffer[pos] = c;
            used++;
        }
        UnicodeChar popFront()
        {
            if (isEmpty())
            {
                return 0;
            }
            const UnicodeChar c = buffer[pos];
            pos = static_cast<uint16_t>((pos + 1) % N);
            used--;
            return c;
        }
        UnicodeChar popBack()
        {
            if (isEmpty())
            {
                return 0;
            }
            used--;
            return buffer[(pos + used) % N];
        }
        UnicodeChar peekChar(uint16_t offset = 0) const
        {
            return offset < used ? buffer[(pos + offset) % N] : 0;
        }
        void replaceAt(uint16_t offset, UnicodeChar c)
        {
            if (offset < used)
            {
                buffer[(pos + offset) % N] = c;
            }
        }
        void dropFront(uint16_t n)
        {
            if (n > used)
            {
                n = used;
            }
            pos = static_cast<uint16_t>((pos + n) % N);
            used = static_cast<uint16_t>(used - n);
        }

    private:
        UnicodeChar buffer[N];
        uint16_t pos;
        uint16_t used;
    };

    TextProvider();

    /// Starts a pass over format. Takes from pArg one const UnicodeChar* per wildcard marker
    /// of format, at most two; markers beyond the second are dropped. A null or empty
    /// wildcard text inserts nothing.
    void initialize(const UnicodeChar* format, va_list pArg, const uint16_t* gsubTable = 0,
                    const FontContextualFormsTable* formsTable = 0);
    /// The same without substitution tables, the wildcard texts following format.
    void initialize(const UnicodeChar* format, ...);

    /// The next character of the expanded text; 0 at the end and on every read after it.
    UnicodeChar getNextChar();
    /// The next character after substitution (and the Devanagari vowel-sign reordering).
    UnicodeChar getNextLigature(TextDirection direction);
    /// As above, with the character's glyph in font, moved into place where the script asks.
    UnicodeChar getNextLigature(TextDirection direction, const Font* font, const GlyphNode*& glyph);
    /// As above, with the glyph's pixel data and bit depth.
    UnicodeChar getNextLigature(TextDirection direction, const Font* font, const GlyphNode*& glyph,
                                const uint8_t*& pixelData, uint8_t& bitsPerPixel);
    /// True when no character is pending.
    bool endOfString() const { return nextCharacters.peekChar() == 0; }
    /// The character handed out last: 0 before the first read and once the text has ended.
    UnicodeChar lastCharacter() const { return prevCharacters.peekChar(); }

    const uint16_t* getGSUBTable() const { return fontGsubTable; }
    const FontContextualFormsTable* getContextualFormsTable() const { return contextualFormsTable; }

private:
    // Characters with a positioning rule (see TextProvider.cpp).
    static const UnicodeChar DEVANAGARI_SIGN_ANUSVARA = 0x0902;
    static const UnicodeChar DEVANAGARI_VOWEL_SIGN_I = 0x093F;
    /// Marks "no anchor" in the Arabic anchor fields.
    static const int16_t NO_ANCHOR = static_cast<int16_t>(0x8000);

    UnicodeChar getNextCharInternal();
    void fillInput();
    void substituteGlyphs();
    bool applyGsubRules(const uint16_t* rules, UnicodeChar first);
    const GlyphNode* adjustGlyph(UnicodeChar original, UnicodeChar unicode, const Font* font,
                                 const GlyphNode* glyph);
    const GlyphNode* adjustArabicGlyph(UnicodeChar unicode, const GlyphNode* glyph);
    const GlyphNode* adjustThaiGlyph(UnicodeChar unicode, const Font* font, const GlyphNode* glyph);
    const GlyphNode* adjustHindiGlyph(const GlyphNode* glyph);
    const GlyphNode* copyToModified(const GlyphNode* glyph);

    const UnicodeChar* original_format_string;
    const UnicodeChar* format;
    const UnicodeChar* subString[NUMBER_OF_SUBSTRINGS];
    uint8_t nextSubString;
    const UnicodeChar* substringPointer;
    bool isWritingWildcard;
    circularBuffer<NUM_PREV_CHARACTERS> prevCharacters; ///< front = the character handed out last
    circularBuffer<NUM_NEXT_CHARACTERS> nextCharacters; ///< front = the next character
    circularBuffer<NUM_XTRA_CHARACTERS> xtraCharacters; ///< front = the first to come back
    const uint16_t* fontGsubTable;
    const FontContextualFormsTable* contextualFormsTable;
    /// Characters read from the text and wildcards, and characters substitution rules have
    /// added beyond the ones they replaced. Rules may add at most MAX_ADDED_PER_CHARACTER for
    /// each character read (a rule writes at most fifteen), so a font whose rules keep
    /// producing characters cannot make the text endless.
    static const uint32_t MAX_ADDED_PER_CHARACTER = 15;
    uint32_t charactersRead;
    uint32_t charactersAdded;
    GlyphNode modifiedGlyph;
    int16_t glyphPosTop;
    int16_t glyphPosBottom;
    int16_t glyphPosLeft;
    bool isContextualBeginning;
    bool lastGlyphIsAccent;
};
} // namespace hmi

#endif
