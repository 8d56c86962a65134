// The text provider: wildcard expansion, its look-ahead rings, GSUB substitution and the
// positioning of Devanagari, Arabic and Thai marks.

#include <gtest/gtest.h>

#include "TextFixture.hpp"

#include <hmi/TextProvider.hpp>
#include <vector>

namespace hmi
{
namespace test
{
namespace
{
// Reads until the provider returns 0 and leaves that 0 out of the result. The limit of 100
// characters turns a text that never ends into a failed comparison instead of a hang, so expected
// texts must stay shorter than that. The flag picks the reading path: getNextLigature() or plain
// getNextChar().
std::vector<UnicodeChar> drain(TextProvider& p, bool ligatures = false)
{
    std::vector<UnicodeChar> out;
    for (int i = 0; i < 100; i++)
    {
        const UnicodeChar c = ligatures ? p.getNextLigature(TEXT_DIRECTION_LTR) : p.getNextChar();
        if (c == 0)
        {
            break;
        }
        out.push_back(c);
    }
    return out;
}

// Builds expected values to compare with drain(), hence no terminator, unlike U16. Going through
// unsigned char keeps bytes above 0x7F from being sign-extended.
std::vector<UnicodeChar> chars(const char* s)
{
    std::vector<UnicodeChar> out;
    for (; *s; s++)
    {
        out.push_back(static_cast<unsigned char>(*s));
    }
    return out;
}

TEST(TextProvider, ExpandsWildcards)
{
    // Case stores bare pointers, so these texts are named locals that outlive the loop rather than
    // temporaries in the table.
    const U16 xy("XY");
    const U16 empty("");
    const U16 z("Z");
    struct Case
    {
        const char* name;
        const UnicodeChar* format;
        const UnicodeChar* first;
        const UnicodeChar* second;
        const char* expected;
    };
    // Character 2 marks a wildcard. An octal escape ends after three digits, so the 'b' stays a
    // letter; a hex escape would have swallowed it.
    const U16 one("a\002b");
    const U16 two("\002-\002");
    const U16 three("\002.\002.\002!");
    const U16 plain("plain");
    const U16 atEnd("end\002");
    const U16 onlyMarker("\002");
    const Case cases[] = {
        {"one wildcard", one, xy, 0, "aXYb"},
        {"two wildcards", two, xy, z, "XY-Z"},
        {"a third marker is dropped", three, xy, z, "XY.Z.!"},
        {"no markers", plain, 0, 0, "plain"},
        {"null wildcard text", one, 0, 0, "ab"},
        {"empty wildcard text", two, empty, z, "-Z"},
        {"marker last", atEnd, z, 0, "endZ"},
        {"marker alone", onlyMarker, xy, 0, "XY"},
    };
    for (const Case& c : cases)
    {
        TextProvider p;
        p.initialize(c.format, c.first, c.second);
        EXPECT_EQ(chars(c.expected), drain(p)) << c.name;
        // Checked only after drain() has consumed everything, including the final 0.
        EXPECT_TRUE(p.endOfString()) << c.name;
        EXPECT_EQ(0, p.getNextChar()) << c.name << ": reads after the end stay 0";
    }

    TextProvider none;
    // A null text must behave like an empty one. The cast gives the literal 0 the text pointer
    // type.
    none.initialize(static_cast<const UnicodeChar*>(0));
    EXPECT_TRUE(none.endOfString());
    EXPECT_EQ(0, none.getNextChar());
}

TEST(TextProvider, LongTextsPassThroughTheLookAheadUnchanged)
{
    // Longer than the ten-character look-ahead, with a wildcard in the middle.
    const U16 format("0123456789\002abcdefghij");
    // The twelve wildcard characters are also more than the look-ahead holds, so the expected 10 +
    // 12 + 10 = 32 characters cross from format to wildcard and back while it is being refilled.
    // No substitution table is set, so getNextLigature() must change nothing.
    const U16 wild("KLMNOPQRSTUV");
    TextProvider p;
    p.initialize(format, wild.c_str());
    EXPECT_EQ(chars("0123456789KLMNOPQRSTUVabcdefghij"), drain(p, true));
}

TEST(TextProvider, RingBuffers)
{
    TextProvider::circularBuffer<3> ring;
    EXPECT_TRUE(ring.isEmpty());
    EXPECT_EQ(0, ring.peekChar(0));
    EXPECT_EQ(0, ring.popFront()) << "popping an empty ring gives 0";
    // Two pushes at the back and one at the front fill the three places in the order a, b, c.
    ring.pushBack('b');
    ring.pushBack('c');
    ring.pushFront('a');
    EXPECT_TRUE(ring.isFull());
    EXPECT_EQ('a', ring.peekChar(0));
    EXPECT_EQ('c', ring.peekChar(2));
    EXPECT_EQ(0, ring.peekChar(3)) << "past the used characters";
    ring.replaceAt(1, 'B');
    EXPECT_EQ('B', ring.peekChar(1));
    // The contents go from a, B, c to B, c, d.
    ring.pushBack('d'); // full: the front character makes room
    EXPECT_EQ('B', ring.peekChar(0));
    EXPECT_EQ('d', ring.popBack());
    // After 'd' was popped the ring holds B, c, so 'z' still fits; the next push at the front
    // drops 'c' and leaves y, z, B.
    ring.pushFront('z');
    ring.pushFront('y'); // full: the back character makes room
    EXPECT_EQ('y', ring.peekChar(0));
    EXPECT_EQ('z', ring.peekChar(1));
    EXPECT_EQ('B', ring.peekChar(2));
    ring.dropFront(2);
    EXPECT_EQ(1, ring.getUsed());
    EXPECT_EQ('B', ring.popFront());
    // Dropping more characters than the ring holds must leave it empty, not make the count wrap.
    ring.dropFront(5);
    EXPECT_TRUE(ring.isEmpty());
}

// Rules, in the table's own layout. Header: backtrack << 12 | input << 8 | look-ahead << 4 |
// replacement.
const uint16_t GSUB[] = {
    // index: (code, offset) pairs; the first offset is the index length, 8 words
    'a', 8, 'e', 16, 'f', 21, 'r', 29,
    // 'a': after 'x' becomes 'A'; before 'z' becomes 'Q'
    0x1101, 'x', 'a', 'A', 0x0111, 'a', 'z', 'Q',
    // 'e': becomes three characters
    0x0103, 'e', 'E', 'E', 'E',
    // 'f': "fi" and "ff" ligatures
    0x0201, 'f', 'i', 0xFB01, 0x0201, 'f', 'f', 0xFB00,
    // 'r': replaced by itself, for ever
    0x0101, 'r', 'r',
    // end marker: a rule of another character
    0x0101, 0xFFFF, 0xFFFF};

// The overload that takes a substitution table wants a va_list, which only a variadic function can
// create. Callers here pass nothing after text, so the list is empty and their texts must not
// contain wildcard markers. The pointer must be the last named parameter, as va_start() requires.
void initializeWithTable(TextProvider& p, const uint16_t* gsub, const UnicodeChar* text, ...)
{
    va_list args;
    va_start(args, text);
    p.initialize(text, args, gsub, 0);
    va_end(args);
}

TEST(TextProvider, SubstitutesByTheFontsRules)
{
    struct Case
    {
        const char* text;
        std::vector<UnicodeChar> expected;
    };
    // For "ffi" the rule for 'f','i' fails on the second 'f', the next rule turns both into
    // 0xFB00, and the 'i' is left over. The header 0x0103 of 'e' means one character in and three
    // out, so the output can grow; the long text checks that the characters queued behind it are
    // neither lost nor reordered.
    const Case cases[] = {
        {"fix", {0xFB01, 'x'}},
        {"ffi", {0xFB00, 'i'}}, // the second rule of 'f'
        {"fa", {'f', 'a'}},     // no rule matches
        {"xa", {'x', 'A'}},     // backtrack
        {"ba", {'b', 'a'}},     // backtrack mismatch
        {"az", {'Q', 'z'}},     // look-ahead stays
        {"a", {'a'}},           // look-ahead missing at the end
        {"r", {'r'}},           // a rule that always matches stops after ten rounds
        {"e0123456789ab", {'E', 'E', 'E', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'a', 'b'}},
        {"ee", {'E', 'E', 'E', 'E', 'E', 'E'}},
    };
    for (const Case& c : cases)
    {
        TextProvider p;
        const U16 text(c.text);
        initializeWithTable(p, GSUB, text);
        EXPECT_EQ(c.expected, drain(p, true)) << c.text;
    }
}

// A rule that puts the character it replaces back behind a new one ("x" becomes "yx") would
// make every text holding it endless; rules may add at most fifteen characters for each one read.
TEST(TextProvider, RulesThatPutTheirCharacterBackStillEndTheText)
{
    // The index is a single pair, so the rules start at word 2. Header 0x0102 replaces one
    // character by two: 'x' becomes 'y', 'x'.
    const uint16_t feeding[] = {'x', 2, 0x0102, 'x', 'y', 'x', 0x0101, 0xFFFF, 0xFFFF};
    TextProvider p;
    const U16 text("ax");
    initializeWithTable(p, feeding, text);
    std::vector<UnicodeChar> expected = {'a'};
    // Each round adds one character. Two characters are read, 'a' and 'x', and each allows fifteen
    // additions, so 30 'y' come out before the 'x' is let through.
    expected.insert(expected.end(), 2 * 15, 'y');
    expected.push_back('x');
    EXPECT_EQ(expected, drain(p, true));
    EXPECT_TRUE(p.endOfString());
}

TEST(TextProvider, DrawsTheDevanagariVowelSignIBeforeItsConsonant)
{
    // In the text the sign U+093F follows its consonant. Each pair must be swapped on its own: the
    // second sign moves in front of U+0916 only, not past the first pair.
    const U16 text({0x0915, 0x093F, 0x0916, 0x093F});
    TextProvider p;
    p.initialize(text);
    EXPECT_EQ((std::vector<UnicodeChar>{0x093F, 0x0915, 0x093F, 0x0916}), drain(p, true));
}

/// A font that hands out one shared glyph node, as fonts reading external flash do: a glyph
/// returned earlier changes when another glyph is asked for.
class SharedNodeFont : public Font
{
public:
    // Keeps a reference to the wrapped font, which must therefore outlive this object.
    explicit SharedNodeFont(const Font& f) : Font(10, 8, 0, 0, 4, 1, 0, 0, 0, 0), inner(f) {}
    using Font::getGlyph;
    // Copies the found glyph into the one member node and returns its address, so the next
    // successful lookup overwrites what an earlier pointer shows. Callers must take the values
    // they need before asking again. A missing glyph returns 0 and leaves the node as it was.
    virtual const GlyphNode* getGlyph(UnicodeChar unicode, const uint8_t*& pixelData,
                                      uint8_t& bitsPerPixel) const
    {
        const GlyphNode* g = inner.getGlyph(unicode, pixelData, bitsPerPixel);
        if (g == 0)
        {
            return 0;
        }
        node = *g;
        return &node;
    }

private:
    const Font& inner;
    // Mutable because getGlyph() is const but has to overwrite it.
    mutable GlyphNode node;
};

// One character as the provider delivered it, with the glyph position after mark placement. A left
// and top of 999 stand for a character without a glyph.
struct Placed
{
    UnicodeChar code;
    int left;
    int top;
    bool operator==(const Placed& o) const { return code == o.code && left == o.left && top == o.top; }
};

// Lets a failed comparison print code points and positions readably. Hex mode sticks to a stream,
// so it is switched back before the positions.
std::ostream& operator<<(std::ostream& os, const Placed& p)
{
    return os << std::hex << "U+" << p.code << std::dec << " left " << p.left << " top " << p.top;
}

// Runs a text through the provider with a font and records where each glyph ends up. At most 20
// characters are read, so a text that never ends cannot hang the test.
std::vector<Placed> place(const Font& font, const U16& text)
{
    TextProvider p;
    p.initialize(text);
    std::vector<Placed> out;
    for (int i = 0; i < 20; i++)
    {
        const GlyphNode* glyph = 0;
        const UnicodeChar c = p.getNextLigature(TEXT_DIRECTION_LTR, &font, glyph);
        if (c == 0)
        {
            break;
        }
        // The position is copied at once, because the next call may change the node that glyph
        // points to.
        out.push_back(glyph ? Placed{c, glyph->left, glyph->top()} : Placed{c, 999, 999});
    }
    return out;
}

TEST(TextProvider, PlacesDevanagariAnusvaraOverTheGlyphBeforeAnAccent)
{
    // The accent U+0941 has no advance and keeps its own position. The sign after it moves from
    // left 1 to -4 while its top stays 10; directly after the consonant it keeps left 1.
    const TestFont font({{0x0915, 10, 8, 8, 0, 10}, {0x0941, 4, 3, 0, -6, 0}, {0x0902, 4, 2, 10, 1, 0}}, {});
    EXPECT_EQ((std::vector<Placed>{{0x0915, 0, 8}, {0x0941, -6, 0}, {0x0902, -4, 10}}),
              place(font.get(), U16({0x0915, 0x0941, 0x0902})));
    EXPECT_EQ((std::vector<Placed>{{0x0915, 0, 8}, {0x0902, 1, 10}}),
              place(font.get(), U16({0x0915, 0x0902})))
        << "without an accent before it the sign stays";
}

TEST(TextProvider, StacksArabicMarksOnTheirBase)
{
    const TestFont font({{0x0628, 10, 6, 6, 1, 10},
                         {0x064E, 4, 2, 9, 0, 0},
                         {0x0651, 6, 3, 9, 0, 0},
                         {0x0650, 4, 2, -1, 0, 0},
                         {0x064D, 4, 8, -1, 0, 0}},
                        {});
    // Base anchor: top 6, bottom 0, left 1 + 2 * 10 / 5 = 5.
    struct Case
    {
        const char* name;
        U16 text;
        std::vector<Placed> expected;
    };
    // Marks are centred on the anchor: 5 - 4 / 2 = 3 for a width of 4, and 5 - 6 / 2 = 2 for a
    // width of 6. Above, the first mark's top is 6 + 2 = 8 and the next one's 8 + 3 = 11. Below,
    // the first spans -1 to -3, so the next starts one row lower, at -4.
    const Case cases[] = {
        {"mark above", U16({0x0628, 0x064E}), {{0x0628, 1, 6}, {0x064E, 3, 8}}},
        {"two marks above stack",
         U16({0x0628, 0x064E, 0x0651}),
         {{0x0628, 1, 6}, {0x064E, 3, 8}, {0x0651, 2, 11}}},
        {"small mark below", U16({0x0628, 0x0650}), {{0x0628, 1, 6}, {0x0650, 3, -1}}},
        {"tall mark below", U16({0x0628, 0x064D}), {{0x0628, 1, 6}, {0x064D, 3, -2}}},
        {"marks below stack",
         U16({0x0628, 0x0650, 0x0650}),
         {{0x0628, 1, 6}, {0x0650, 3, -1}, {0x0650, 3, -4}}},
        {"no base: marks stay", U16({0x064E, 0x0650}), {{0x064E, 0, 9}, {0x0650, 0, -1}}},
        {"a missing glyph clears the base",
         U16({0x0628, 0x0631, 0x064E}),
         {{0x0628, 1, 6}, {0x0631, 999, 999}, {0x064E, 0, 9}}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.expected, place(font.get(), c.text)) << c.name;
    }
}

TEST(TextProvider, PlacesThaiMarks)
{
    // U+0E1A and U+0E18 appear in none of the texts, but the anchors of U+0E1B and U+0E19 are
    // worked out from them, so the font has to contain both.
    const TestFont font({{0x0E01, 8, 6, 6, 0, 9},
                         {0x0E1A, 8, 6, 6, 0, 9},
                         {0x0E1B, 8, 9, 9, 0, 9},
                         {0x0E18, 7, 6, 6, 0, 7},
                         {0x0E19, 9, 6, 6, 0, 9},
                         {0x0E33, 6, 10, 10, 0, 6},
                         {0x0E34, 5, 2, 9, -6, 0},
                         {0x0E49, 3, 8, 12, -4, 0},
                         {0x0E38, 3, 8, -1, -4, 0}},
                        {});
    const SharedNodeFont shared(font.get());
    struct Case
    {
        const char* name;
        U16 text;
        std::vector<Placed> expected;
    };
    // With the anchor top at 6, marks two rows high get tops 8 and then 10. Below, the first mark
    // covers eight rows from -1 to -9, so the second starts at -10. The tone mark rises from 12 to
    // 19, which puts its bottom at 11, clear of the top of U+0E33 at 10, although that character
    // comes after it.
    const Case cases[] = {
        {"mark above a consonant", U16({0x0E01, 0x0E34}), {{0x0E01, 0, 6}, {0x0E34, -6, 8}}},
        // anchor top 6 (of U+0E1A), left 9 / 4 + 9 / 32 = 2
        {"mark above a tall consonant", U16({0x0E1B, 0x0E34}), {{0x0E1B, 0, 9}, {0x0E34, -8, 8}}},
        // anchor left 9 - 7 = 2
        {"consonant wider than its sibling", U16({0x0E19, 0x0E34}), {{0x0E19, 0, 6}, {0x0E34, -8, 8}}},
        {"tone mark before sara am",
         U16({0x0E01, 0x0E49, 0x0E33}),
         {{0x0E01, 0, 6}, {0x0E49, -4, 19}, {0x0E33, 0, 10}}},
        {"marks above stack",
         U16({0x0E01, 0x0E34, 0x0E34}),
         {{0x0E01, 0, 6}, {0x0E34, -6, 8}, {0x0E34, -6, 10}}},
        {"marks below stack",
         U16({0x0E01, 0x0E38, 0x0E38}),
         {{0x0E01, 0, 6}, {0x0E38, -4, -1}, {0x0E38, -4, -10}}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.expected, place(font.get(), c.text)) << c.name;
        // The same positions must result when every lookup overwrites the previous glyph; a
        // provider that read an earlier glyph through its old pointer would place marks from the
        // wrong metrics.
        EXPECT_EQ(c.expected, place(shared, c.text)) << c.name << " (one shared glyph node)";
    }
}
} // namespace
} // namespace test
} // namespace hmi
