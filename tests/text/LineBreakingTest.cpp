// Line breaking of wide texts: every wide-text action against texts whose widths are easy to
// follow (letters advance 10 pixels, a space 5, the ellipsis 4; two ellipses kern by -1).

#include <gtest/gtest.h>

#include "TextFixture.hpp"

#include <hmi/TextProvider.hpp>
#include <support/DeathText.hpp>

namespace hmi
{
namespace test
{
namespace
{
std::vector<GlyphSpec> letters()
{
    std::vector<GlyphSpec> g;
    for (UnicodeChar c = 'a'; c <= 'z'; c++)
    {
        // The picture is 8 wide but the pen moves 10. The widths expected in the cases add up
        // advances, so "cc" measures 20.
        g.push_back({c, 8, 6, 6, 1, 10});
    }
    g.push_back({' ', 0, 0, 0, 0, 5});
    g.push_back({'.', 2, 2, 2, 1, 4});
    return g;
}

TestFont::Options options()
{
    TestFont::Options o;
    // The line height decides how many lines a text area holds, and so which line may end in an
    // ellipsis: a height of 10 holds one line, 20 holds two.
    o.height = 10;
    o.baseline = 8;
    o.ellipsis = '.';
    return o;
}

const TestFont& lineFont()
{
    static const TestFont font(letters(), options(), {{'.', '.', -1}});
    return font;
}

// The characters a line uses up and the width measured for it. The two need not match: "aa bb "
// takes its last space but measures 45 without it, and a line ending in an ellipsis includes the
// ellipsis in its width only.
struct Line
{
    std::string text;
    int width;
    bool operator==(const Line& o) const { return text == o.text && width == o.width; }
};

// Lets GoogleTest print a readable line when a comparison of the vectors fails.
std::ostream& operator<<(std::ostream& os, const Line& l)
{
    return os << "\"" << l.text << "\"/" << l.width;
}

struct Scan
{
    std::vector<Line> lines;
    bool ellipsis;
};

/// Scans text line by line as drawing does; each line is the characters it takes.
Scan scan(const char* text, WideTextAction action, int width, int height, int linespace = 0)
{
    const U16 t(text);
    TextProvider provider;
    provider.initialize(t);
    LCD::WideTextInternalStruct wts(provider, static_cast<uint16_t>(width), static_cast<uint16_t>(height),
                                    static_cast<int16_t>(linespace), TEXT_DIRECTION_LTR, &lineFont().get(),
                                    action);
    Scan result{{}, false};
    size_t pos = 0;
    const std::string all(text);
    // The limit ends the loop even if a scan stops making progress; the result then has too many
    // lines and the comparison fails.
    for (int i = 0; i < 20; i++)
    {
        wts.scanStringLengthForLine();
        // getCharsRead() counts the characters of this line alone, so pos adds them up. Cutting
        // the narrow string by that count works because the texts use one byte per character.
        result.lines.push_back({all.substr(pos, wts.getCharsRead()), wts.getLineWidth()});
        pos += wts.getCharsRead();
        // Has to come before another scan: scanning on after an ellipsis is an assertion failure,
        // as the death test below checks.
        if (wts.ellipsisAtEndOfLine())
        {
            result.ellipsis = true;
            break;
        }
        // A current character of 0 means the text is used up.
        if (wts.getCurrChar() == 0)
        {
            break;
        }
    }
    return result;
}

TEST(LineBreaking, EveryActionBreaksAsItShould)
{
    struct Case
    {
        const char* name;
        const char* text;
        WideTextAction action;
        int width;
        int height;
        std::vector<Line> lines;
        bool ellipsis;
        // The default lets the cases leave the spacing out; only the last one sets it.
        int linespace = 0;
    };
    // Widths traced: "aa bb" is 45, and 4 for the ellipsis makes 49 of 50; one more space would
    // make 54. After a space only "aa " fits, 25 + 4 = 29, and there the space counts. Two
    // ellipses add 4 + 4 - 1 = 7, so "ab" gives 27 while "abc" would need 37 of 35. Character wrap
    // counts the space of "cd " too, giving 25.
    const Case cases[] = {
        {"word wrap between words",
         "aa bb cc",
         WIDE_TEXT_WORDWRAP,
         50,
         100,
         {{"aa bb ", 45}, {"cc", 20}},
         false},
        {"word wrap breaks a word that fills a line",
         "abcdefgh",
         WIDE_TEXT_WORDWRAP,
         35,
         100,
         {{"abc", 30}, {"def", 30}, {"gh", 20}},
         false},
        {"word wrap moves a word, then breaks it",
         "ab abcdefgh",
         WIDE_TEXT_WORDWRAP,
         35,
         100,
         {{"ab ", 20}, {"abc", 30}, {"def", 30}, {"gh", 20}},
         false},
        {"spaces hang past the edge",
         "aaa    bb",
         WIDE_TEXT_WORDWRAP,
         35,
         100,
         {{"aaa    ", 30}, {"bb", 20}},
         false},
        {"line feeds end lines", "ab\ncd", WIDE_TEXT_WORDWRAP, 100, 100, {{"ab\n", 20}, {"cd", 20}}, false},
        {"a line narrower than one letter takes one",
         "ab",
         WIDE_TEXT_WORDWRAP,
         5,
         100,
         {{"a", 10}, {"b", 10}},
         false},
        {"character wrap",
         "abcd ef",
         WIDE_TEXT_CHARWRAP,
         25,
         100,
         {{"ab", 20}, {"cd ", 25}, {"ef", 20}},
         false},
        {"ellipsis at any character on the only line",
         "aa bb cc",
         WIDE_TEXT_WORDWRAP_ELLIPSIS,
         50,
         10,
         {{"aa bb", 49}},
         true},
        {"ellipsis after a space",
         "aa bb cc",
         WIDE_TEXT_WORDWRAP_ELLIPSIS_AFTER_SPACE,
         50,
         10,
         {{"aa ", 29}},
         true},
        {"ellipsis after a space needs a space",
         "abcdefgh",
         WIDE_TEXT_WORDWRAP_ELLIPSIS_AFTER_SPACE,
         35,
         10,
         {{"abc", 34}},
         true},
        {"ellipsis on the last of two lines",
         "abcdefgh",
         WIDE_TEXT_CHARWRAP_ELLIPSIS,
         35,
         20,
         {{"abc", 30}, {"def", 34}},
         true},
        {"two ellipses with their kerning",
         "abcdefgh",
         WIDE_TEXT_CHARWRAP_DOUBLE_ELLIPSIS,
         35,
         10,
         {{"ab", 27}},
         true},
        {"no ellipsis when the text fits", "ab", WIDE_TEXT_WORDWRAP_ELLIPSIS, 100, 10, {{"ab", 20}}, false},
        // Height 20 holds two lines of 10 only without extra spacing.
        {"line spacing decides the last line",
         "abcdefgh",
         WIDE_TEXT_CHARWRAP_ELLIPSIS,
         35,
         20,
         {{"abc", 34}},
         true,
         1},
    };
    for (const Case& c : cases)
    {
        const Scan s = scan(c.text, c.action, c.width, c.height, c.linespace);
        // Compares text and width of each line and also the number of lines, so a missing or extra
        // line fails as well.
        EXPECT_EQ(c.lines, s.lines) << c.name;
        EXPECT_EQ(c.ellipsis, s.ellipsis) << c.name;
    }
}

TEST(LineBreaking, CountsLines)
{
    struct Case
    {
        const char* text;
        WideTextAction action;
        int width;
        uint16_t lines;
    };
    // Without wrapping only line feeds start a line, and the width of 5 plays no part. An empty
    // text is one line, and so is the gap between two line feeds. With wrapping at 35, "abcdefgh"
    // splits 3 + 3 + 2.
    const Case cases[] = {
        {"a\nb\nc", WIDE_TEXT_NONE, 5, 3},
        {"", WIDE_TEXT_NONE, 5, 1},
        {"aa bb cc", WIDE_TEXT_NONE, 5, 1},
        {"aa bb cc", WIDE_TEXT_WORDWRAP, 50, 2},
        {"abcdefgh", WIDE_TEXT_CHARWRAP, 35, 3},
        {"abcdefgh", WIDE_TEXT_WORDWRAP_ELLIPSIS, 35, 3}, // no ellipsis cuts the count short
        {"a\n\nb", WIDE_TEXT_WORDWRAP, 100, 3},
        {"", WIDE_TEXT_WORDWRAP, 100, 1},
    };
    for (const Case& c : cases)
    {
        const U16 t(c.text);
        TextProvider p;
        p.initialize(t);
        // No height is passed, which is why an ellipsis action cannot end the count early.
        EXPECT_EQ(c.lines, LCD::getNumLines(p, c.action, TEXT_DIRECTION_LTR, &lineFont().get(),
                                            static_cast<int16_t>(c.width)))
            << c.text << " action " << c.action;
    }
}

TEST(LineBreaking, MeasuresLines)
{
    // A font of its own, so that the pair does not disturb the round widths of the other tests:
    // "ab" measures 10 + 10 - 3 = 17.
    const TestFont kerned(letters(), options(), {{'a', 'b', -3}});
    struct Case
    {
        const char* text;
        int numChars;
        uint16_t width;
    };
    const Case cases[] = {
        {"ab", 100, 17},       // kerning of the pair
        {"ba", 100, 20},       // no pair that way round
        {"ab cd", 2, 17},      // at most numChars characters
        {"ab\ncdef", 100, 17}, // up to the line feed
        {"a\xE9z", 100, 20},   // a character without glyph adds nothing
        {"", 100, 0},
    };
    for (const Case& c : cases)
    {
        const U16 t(c.text);
        TextProvider p;
        p.initialize(t);
        EXPECT_EQ(c.width, LCD::stringWidth(p, kerned.get(), c.numChars, TEXT_DIRECTION_LTR)) << c.text;
    }
}

TEST(LineBreakingDeathTest, ScanningPastAnEllipsis)
{
    const U16 t("abcdefgh");
    TextProvider p;
    p.initialize(t);
    // At height 10 there is room for a single line, so the first scan already stops at "abc" plus
    // the ellipsis, 34 of 35 pixels.
    LCD::WideTextInternalStruct wts(p, 35, 10, 0, TEXT_DIRECTION_LTR, &lineFont().get(),
                                    WIDE_TEXT_WORDWRAP_ELLIPSIS);
    wts.scanStringLengthForLine();
    // Makes sure the death below comes from scanning past an ellipsis and not from some other
    // state.
    ASSERT_TRUE(wts.ellipsisAtEndOfLine());
    // The statement runs in a child process, so wts in this process is not scanned a second time.
    EXPECT_DEATH(
        wts.scanStringLengthForLine(),
        literally("!useEllipsis && \"Wide Text has stopped with an ellipsis - do not scan any further!\""));
}
} // namespace
} // namespace test
} // namespace hmi
