// The font's measuring operations agree with the layout that draws the text: widths with
// kerning and wildcards, the widest line, heights above and below the baseline, line counts.

#include <gtest/gtest.h>

#include "TextFixture.hpp"

#include <hmi/TextProvider.hpp>

namespace hmi
{
namespace test
{
namespace
{
const TestFont& measureFont()
{
    TestFont::Options o;
    o.height = 12;
    o.baseline = 9;
    o.pixelsBelowBottom = 3;
    static const TestFont font({{'A', 6, 9, 9, 0, 7},
                                {'V', 6, 9, 9, 0, 7},
                                {'g', 5, 8, 5, 0, 6},
                                {'^', 3, 2, 11, 0, 4},
                                {' ', 0, 0, 0, 0, 3}},
                               o, {{'A', 'V', -2}});
    return font;
}

TEST(FontMeasure, WidthsMatchTheDrawnLayout)
{
    const Font& font = measureFont().get();
    const U16 wild("VA");
    struct Case
    {
        const char* text;
        uint16_t width;
    };
    const Case cases[] = {
        {"AV", 12}, {"VA", 14}, {"A V", 17}, {"AAAA\nV", 28}, {"V\nAAAA", 28}, {"", 0}, {"A?A", 14},
    };
    for (const Case& c : cases)
    {
        const U16 text(c.text);
        EXPECT_EQ(c.width, font.getStringWidth(text)) << c.text;
        EXPECT_EQ(c.width, font.getStringWidth(TEXT_DIRECTION_LTR, text)) << c.text;
        if (std::string(c.text).find('\n') == std::string::npos)
        {
            TextProvider p;
            p.initialize(text);
            EXPECT_EQ(c.width, LCD::stringWidth(p, font, 0x7FFF, TEXT_DIRECTION_LTR)) << c.text;
        }
    }
    // "A" + "VA": the wildcard text kerns with the format around it.
    EXPECT_EQ(19, font.getStringWidth(U16("A\002"), wild.c_str()));
    EXPECT_EQ(7, font.getCharWidth('A'));
    EXPECT_EQ(0, font.getCharWidth('?'));
}

TEST(FontMeasure, HeightsAndLines)
{
    const Font& font = measureFont().get();
    // Above: baseline - top; '^' reaches 2 above the font's top, 'g' 3 below the baseline.
    EXPECT_EQ(0, font.getSpacingAbove(U16("AV")));
    EXPECT_EQ(-2, font.getSpacingAbove(U16("A^")));
    EXPECT_EQ(0x7FFF, font.getSpacingAbove(U16("")));
    EXPECT_EQ(9, font.getMaxTextHeight(U16("AV")));
    EXPECT_EQ(12, font.getMaxTextHeight(U16("Ag")));
    EXPECT_EQ(15, font.getMinimumTextHeight());
    EXPECT_EQ(9, font.getFontHeight());

    for (const char* text : {"", "A", "A\nV", "\n\n", "A\nV\ng "})
    {
        const U16 t(text);
        TextProvider p;
        p.initialize(t);
        EXPECT_EQ(LCD::getNumLines(p, WIDE_TEXT_NONE, TEXT_DIRECTION_LTR, &font, 100),
                  font.getNumberOfLines(t))
            << text;
    }
}
} // namespace
} // namespace test
} // namespace hmi
