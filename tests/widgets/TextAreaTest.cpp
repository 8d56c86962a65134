// Text areas: a picture of wrapping, alignment, spacing, ellipsis, wildcards, opacity and
// rotation; the rectangle a text change invalidates against the pixels the text really
// draws; and resizing that keeps the drawn text where it was.

#include "WidgetScene.hpp"
#include "WidgetTexts.hpp"

#include <hmi/widgets/TextArea.hpp>
#include <text/TextFixture.hpp>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace hmi
{
namespace test
{
namespace
{
// Holds the typed texts and their font for the length of one test; each test gets its own
// instance.
class TextAreaTest : public ::testing::Test
{
protected:
    WidgetTexts texts;
};

TEST_F(TextAreaTest, WrappedAlignedSpacedRotatedAndWithWildcards)
{
    WidgetScene scene(240, 160);
    struct Area
    {
        Rect rect;
        WidgetTextId text;
        WideTextAction action;
        colortype color;
        uint8_t alpha;
        int16_t linespace;
        uint8_t indentation;
        TextRotation rotation;
    };
    // Each row varies a few settings at once: the centred text tightens its lines by 3, the
    // right-aligned one mixes alpha 160, wider spacing and an indentation of 6. The text turned by
    // 90 degrees gets a tall, narrow area because its lines run down the display.
    const Area areas[] = {
        {Rect(4, 4, 112, 64), PANGRAM_LEFT, WIDE_TEXT_WORDWRAP, 0xFFFFFF, 255, 0, 0, TEXT_ROTATE_0},
        {Rect(124, 4, 112, 64), PANGRAM_CENTER, WIDE_TEXT_WORDWRAP, 0xFFE040, 255, -3, 0, TEXT_ROTATE_0},
        {Rect(4, 72, 112, 64), PANGRAM_RIGHT, WIDE_TEXT_WORDWRAP, 0x40E0FF, 160, 2, 6, TEXT_ROTATE_0},
        {Rect(124, 72, 70, 32), PANGRAM_LEFT, WIDE_TEXT_WORDWRAP_ELLIPSIS, 0xFFFFFF, 255, 0, 0,
         TEXT_ROTATE_0},
        {Rect(200, 72, 36, 84), TWO_LINES, WIDE_TEXT_NONE, 0xFFFFFF, 255, 0, 0, TEXT_ROTATE_90},
        {Rect(124, 110, 70, 46), TWO_LINES_RIGHT, WIDE_TEXT_NONE, 0xFF9030, 255, 0, 0, TEXT_ROTATE_180},
        {Rect(4, 140, 112, 16), COUNT_OF, WIDE_TEXT_NONE, 0x60FF60, 255, 0, 0, TEXT_ROTATE_0},
    };
    // Named variables, so that the wildcard texts still exist when the scene is drawn after the
    // loop.
    const U16 count("42");
    const U16 total("100");
    // One box lies behind each text and makes the bounds of its area visible in the picture. It
    // has to be added before the text, or it would cover it.
    Box backs[sizeof(areas) / sizeof(areas[0])];
    TextArea text[sizeof(areas) / sizeof(areas[0])];
    for (size_t i = 0; i < sizeof(areas) / sizeof(areas[0]); i++)
    {
        const Area& a = areas[i];
        backs[i].setPosition(a.rect.x, a.rect.y, a.rect.width, a.rect.height);
        backs[i].setColor(0x304868);
        text[i].setPosition(a.rect.x, a.rect.y, a.rect.width, a.rect.height);
        text[i].setTypedText(TypedText(a.text));
        text[i].setWideTextAction(a.action);
        text[i].setColor(a.color);
        text[i].setAlpha(a.alpha);
        text[i].setLinespacing(a.linespace);
        text[i].setIndentation(a.indentation);
        text[i].setRotation(a.rotation);
        text[i].setWildcard1(count);
        text[i].setWildcard2(total);
        scene.add(backs[i]);
        scene.add(text[i]);
    }
    scene.draw();
    EXPECT_TRUE(scene.matchesGolden("text_areas"));
}

/// A text area of one typed text in the middle of a display, drawn alone.
struct LoneText
{
    LoneText(WidgetTextId id, const Rect& r, WideTextAction action = WIDE_TEXT_NONE,
             TextRotation rotation = TEXT_ROTATE_0)
        : scene(160, 120)
    {
        area.setPosition(r.x, r.y, r.width, r.height);
        area.setTypedText(TypedText(id));
        area.setColor(0xFFFFFF);
        area.setWideTextAction(action);
        area.setRotation(rotation);
        scene.add(area);
    }

    /// The display's pixels after drawing everything.
    std::vector<uint16_t> drawn()
    {
        // Returns a copy of the buffer, so a result can be compared with a later drawing. Drawing
        // also fills the display that inkBounds() measures, which is why some callers ignore the
        // result.
        scene.draw();
        return scene.hal.buffer0;
    }

    /// getTextRect() in display coordinates.
    Rect textRect() const
    {
        // getTextRect() is relative to the widget, while the ink is measured on the display;
        // adding the widget's position makes the two comparable.
        Rect r = area.getTextRect();
        r.x = static_cast<int16_t>(r.x + area.getX());
        r.y = static_cast<int16_t>(r.y + area.getY());
        return r;
    }

    WidgetScene scene;
    TextArea area;
};

TEST_F(TextAreaTest, TextRectangleHoldsEveryDrawnPixelAndLittleMore)
{
    struct Case
    {
        WidgetTextId text;
        WideTextAction action;
        TextRotation rotation;
        Rect rect;
        int16_t linespace;
        uint8_t indentation;
    };
    const Case cases[] = {
        {PANGRAM_LEFT, WIDE_TEXT_NONE, TEXT_ROTATE_0, Rect(10, 10, 140, 40), 0, 0},
        {PANGRAM_LEFT, WIDE_TEXT_WORDWRAP, TEXT_ROTATE_0, Rect(10, 10, 100, 100), -4, 7},
        {PANGRAM_RIGHT, WIDE_TEXT_WORDWRAP, TEXT_ROTATE_90, Rect(10, 5, 80, 110), 5, 9},
        {TWO_LINES_RIGHT, WIDE_TEXT_NONE, TEXT_ROTATE_0, Rect(10, 10, 140, 60), 0, 12},
        {PANGRAM_CENTER, WIDE_TEXT_WORDWRAP, TEXT_ROTATE_0, Rect(10, 10, 100, 90), 0, 0},
        {PANGRAM_RIGHT, WIDE_TEXT_WORDWRAP, TEXT_ROTATE_0, Rect(10, 10, 130, 90), 0, 0},
        {PANGRAM_LEFT, WIDE_TEXT_CHARWRAP_ELLIPSIS, TEXT_ROTATE_0, Rect(10, 10, 80, 30), 0, 0},
        {TWO_LINES_CENTER, WIDE_TEXT_NONE, TEXT_ROTATE_90, Rect(20, 5, 60, 110), 0, 0},
        {TWO_LINES_RIGHT, WIDE_TEXT_NONE, TEXT_ROTATE_180, Rect(10, 10, 140, 60), 0, 0},
        {TWO_LINES, WIDE_TEXT_NONE, TEXT_ROTATE_270, Rect(30, 8, 50, 100), 0, 0},
        {PANGRAM_CENTER, WIDE_TEXT_WORDWRAP, TEXT_ROTATE_270, Rect(10, 5, 70, 110), 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "text " << c.text << " action " << c.action << " rotation " << c.rotation);
        LoneText t(c.text, c.rect, c.action, c.rotation);
        // Both settings must be in place before the drawing, since the ink and the text rectangle
        // are compared for the same layout.
        t.area.setLinespacing(c.linespace);
        t.area.setIndentation(c.indentation);
        t.drawn();
        const Rect ink = t.scene.inkBounds();
        const Rect text = t.textRect();
        // With no ink the checks below would say nothing about the rectangle, so the test stops
        // here.
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_TRUE(text.includes(ink)) << "text " << text << " ink " << ink;
        // Across the lines the rectangle is whole line heights; along them it may exceed the
        // ink by the font's overhang of one pixel and the side bearings of the end glyphs.
        Rect loose = ink;
        // Grows the ink by 4 pixels on every side: ink at (20, 12) of 50 x 10 becomes (16, 8) of
        // 58 x 18. The text rectangle must lie between the ink and this larger one.
        loose.x = static_cast<int16_t>(loose.x - 4);
        loose.y = static_cast<int16_t>(loose.y - 4);
        loose.width = static_cast<int16_t>(loose.width + 8);
        loose.height = static_cast<int16_t>(loose.height + 8);
        EXPECT_TRUE(loose.includes(text)) << "text " << text << " ink " << ink;
    }
}

/// A font of random metrics whose overhangs are what a converter computes from its glyphs:
/// letters a to h, a blank space, '.' as the ellipsis, and kerning pairs between letters that
/// never take back a whole advance.
class RandomFont
{
public:
    // Draws the metrics first, derives the overhangs from the finished glyphs and then builds the
    // font. The order matters, because the options passed to TestFont must already cover every
    // glyph.
    explicit RandomFont(std::mt19937& random)
    {
        // Both ends are included, so in(0, 16) can give 0 as well as 16.
        auto in = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
        TestFont::Options o;
        o.height = static_cast<uint16_t>(in(0, 16));
        // The baseline is drawn up to the height just chosen, so it cannot lie below the line.
        o.baseline = static_cast<uint16_t>(in(0, o.height));
        o.ellipsis = '.';
        std::vector<GlyphSpec> glyphs = {{' ', 0, 0, 0, 0, static_cast<uint16_t>(in(0, 6))}};
        for (UnicodeChar c = 'a'; c <= 'h'; c++)
        {
            // The values in a braced list are evaluated from left to right, so the generator is
            // used in a fixed order. Widths and heights may be 0, which gives letters that advance
            // without drawing.
            glyphs.push_back({c, static_cast<uint16_t>(in(0, 9)), static_cast<uint16_t>(in(0, 14)),
                              static_cast<int16_t>(in(-3, 16)), static_cast<int8_t>(in(-2, 2)),
                              static_cast<uint16_t>(in(2, 10))});
        }
        glyphs.push_back({'.', static_cast<uint16_t>(in(1, 3)), static_cast<uint16_t>(in(1, 3)),
                          static_cast<int16_t>(in(0, 3)), 0, static_cast<uint16_t>(in(2, 4))});
        // The overhangs start at 0, so glyphs that stay inside the line leave them there instead
        // of making them negative.
        int above = 0, below = 0, left = 0, right = 0;
        for (const GlyphSpec& g : glyphs)
        {
            // A glyph top of 14 over a baseline of 10 reaches 4 rows above the line.
            above = std::max(above, g.top - o.baseline);
            // With baseline 10, top 4, glyph height 12 and font height 14, the glyph ends 10 - 4 +
            // 12 - 14 = 4 rows below the line.
            below = std::max(below, o.baseline - g.top + g.height - o.height);
            left = std::max(left, -g.left);
            // A glyph starting at 1 and 9 wide with an advance of 6 sticks out by 1 + 9 - 6 = 4
            // pixels.
            right = std::max(right, g.left + g.width - g.advance);
        }
        std::vector<KerningSpec> kerning;
        // Up to six pairs, possibly none; both letters are drawn independently, so a pair may join
        // a letter to itself or turn up twice.
        for (int i = in(0, 6); i > 0; i--)
        {
            kerning.push_back({static_cast<UnicodeChar>(in('a', 'h')), static_cast<UnicodeChar>(in('a', 'h')),
                               static_cast<int8_t>(in(-2, 2))});
        }
        // A kerning pair moves the glyphs after it back by up to 2 pixels.
        o.pixelsAboveTop = static_cast<uint8_t>(above);
        // The casts lose nothing: with the ranges above, the overhang is at most 16 rows above, 17
        // below, 2 pixels to the left and 9 + 2 to the right.
        o.pixelsBelowBottom = static_cast<uint8_t>(below);
        o.maxLeft = static_cast<uint8_t>(left);
        o.maxRight = static_cast<uint8_t>(right + 2);
        font.reset(new TestFont(glyphs, o, kerning));
    }

    const Font& get() const { return font->get(); }

private:
    // Held by pointer because the font can be made only once the constructor has worked out its
    // options.
    std::unique_ptr<TestFont> font;
};

TEST_F(TextAreaTest, TheTextRectangleOfRandomTextsWidthsAndFontsHoldsEveryDrawnPixel)
{
    // The fixed seed repeats the same sequence on every run, so the round number in a failure
    // message leads back to the same font and text.
    std::mt19937 random(20261231);
    auto in = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    // Repeated characters are drawn more often: of the 13, two are spaces and two are line breaks.
    const char alphabet[] = "abcdefgh  \n\n.";
    for (int round = 0; round < 300; round++)
    {
        const RandomFont font(random);
        // The font, the records and the text are declared before the area that uses them, so
        // within a round they are destroyed after it.
        const Font* fonts[] = {&font.get()};
        TypedText::TypedTextData records[3] = {};
        for (int i = 0; i < 3; i++)
        {
            records[i].alignment = static_cast<uint8_t>(i); // WILDCARD_LEFT, _CENTER, _RIGHT
        }
        TypedText::registerTypedTextDatabase(records, fonts, 3);

        std::vector<UnicodeChar> text;
        for (int n = in(0, 60); n > 0; n--)
        {
            // About one character in 31 is a zero width space. The upper index leaves out the
            // string's terminator: sizeof is 14, so the last index drawn is 12, the full stop.
            text.push_back(in(0, 30) == 0 ? 0x200B
                                          : static_cast<UnicodeChar>(alphabet[in(0, sizeof(alphabet) - 2)]));
        }
        // The text is passed as a bare pointer, so it needs its terminator; with no characters
        // drawn it is simply an empty text.
        text.push_back(0);
        // The largest position plus the largest size is 40 + 120 = 160 across and 30 + 90 = 120
        // down, so the area fits the display in every round and its edge cuts nothing off.
        const Rect rect(static_cast<int16_t>(in(0, 40)), static_cast<int16_t>(in(0, 30)),
                        static_cast<int16_t>(in(1, 120)), static_cast<int16_t>(in(1, 90)));
        WidgetScene scene(160, 120);
        TextArea area;
        area.setPosition(rect.x, rect.y, rect.width, rect.height);
        area.setTypedText(TypedText(static_cast<TypedTextId>(in(WILDCARD_LEFT, WILDCARD_RIGHT))));
        area.setWildcard1(text.data());
        area.setColor(0xFFFFFF);
        area.setWideTextAction(static_cast<WideTextAction>(in(0, 6)));
        area.setRotation(static_cast<TextRotation>(in(0, 3)));
        area.setLinespacing(static_cast<int16_t>(in(-4, 4)));
        area.setIndentation(static_cast<uint8_t>(in(0, 8)));
        scene.add(area);
        scene.draw();

        Rect measured = area.getTextRect();
        measured.x = static_cast<int16_t>(measured.x + rect.x);
        measured.y = static_cast<int16_t>(measured.y + rect.y);
        const Rect ink = scene.inkBounds();
        // A text that is empty or has only blanks may leave no ink, and then there is nothing to
        // hold. Stopping at the first failure keeps the later rounds from flooding the report.
        ASSERT_TRUE(ink.isEmpty() || measured.includes(ink))
            << "round " << round << ": text rectangle " << measured << ", drawn " << ink << ", action "
            << area.getWideTextAction() << ", rotation " << area.getRotation();
    }
}

TEST_F(TextAreaTest, NewWildcardTextInvalidatesWhereTheOldAndTheNewTextAre)
{
    WidgetScene scene(240, 60);
    TextArea counter;
    counter.setPosition(20, 10, 200, 30);
    counter.setTypedText(TypedText(WILDCARD_CENTER));
    const U16 before("7");
    const U16 after("1234");
    counter.setWildcard1(before);
    scene.add(counter);

    // The first call records where the old text is, and must come before the change, as afterwards
    // the area knows only the new text. The second call records the new place.
    counter.invalidateContent();
    counter.setWildcard1(after);
    counter.invalidateContent();

    const Font& font = WidgetTexts::font();
    // Expects the centred line widened by the font's overhangs. With a text 40 wide and overhangs
    // of 1 on both sides, x is 20 + 160 / 2 - 1 = 99 and the width 42. The height is one line plus
    // the pixels below it, not the 30 rows of the widget.
    auto centred = [&font](const UnicodeChar* text)
    {
        const int w = font.getStringWidth(text);
        const int overhang = font.getMaxPixelsLeft();
        return Rect(static_cast<int16_t>(20 + (200 - w) / 2 - overhang), 10,
                    static_cast<int16_t>(w + overhang + font.getMaxPixelsRight()),
                    static_cast<int16_t>(font.getHeight() + font.getPixelsBelowBottom()));
    };
    // The order counts: old rectangle first, then the new one, and nothing recorded by
    // setWildcard1() itself.
    EXPECT_EQ((std::vector<Rect>{centred(before), centred(after)}), scene.takeInvalidated());
}

TEST_F(TextAreaTest, NothingToInvalidateWithoutTextOrOpacity)
{
    WidgetScene scene(100, 40);
    // One area has no typed text at all; the other has a text but is fully transparent.
    TextArea none, clear;
    none.setPosition(0, 0, 100, 20);
    clear.setPosition(0, 20, 100, 20);
    clear.setTypedText(TypedText(PANGRAM_LEFT));
    clear.setAlpha(0);
    scene.add(none);
    scene.add(clear);
    none.invalidateContent();
    clear.invalidateContent();
    EXPECT_TRUE(scene.takeInvalidated().empty());
    EXPECT_EQ(Rect(), none.getTextRect());
    EXPECT_EQ(0, none.getTextHeight());
    scene.draw();
    EXPECT_TRUE(scene.inkBounds().isEmpty());
}

TEST_F(TextAreaTest, ResizingWithAlignmentLeavesTheTextWhereItWas)
{
    const WidgetTextId ids[] = {TWO_LINES, TWO_LINES_CENTER, TWO_LINES_RIGHT};
    const TextRotation rotations[] = {TEXT_ROTATE_0, TEXT_ROTATE_90, TEXT_ROTATE_180, TEXT_ROTATE_270};
    for (WidgetTextId id : ids)
    {
        for (TextRotation rotation : rotations)
        {
            SCOPED_TRACE(testing::Message() << "text " << id << " rotation " << rotation);
            // At 90 and 270 degrees the lines run vertically, so the widget's width and height
            // trade roles, both in the starting rectangle and in the sizes expected below.
            const bool turned = rotation == TEXT_ROTATE_90 || rotation == TEXT_ROTATE_270;
            LoneText t(id, turned ? Rect(30, 7, 65, 105) : Rect(7, 30, 105, 65), WIDE_TEXT_NONE, rotation);
            const std::vector<uint16_t> before = t.drawn();
            // The widget shrinks to its text, so its position has to move with the alignment and
            // rotation for the pixels to stay put.
            t.area.resizeToCurrentTextWithAlignment();
            const std::vector<uint16_t> after = t.drawn();
            EXPECT_TRUE(before == after);

            const Font& font = WidgetTexts::font();
            const int along = font.getStringWidth(U16("wide world"));
            // The expected size across the lines is one full line height plus the minimum height
            // of a last line.
            const int across = font.getMinimumTextHeight() + font.getHeight();
            EXPECT_EQ(turned ? across : along, t.area.getWidth());
            EXPECT_EQ(turned ? along : across, t.area.getHeight());
        }
    }
}

TEST_F(TextAreaTest, HeightFitsTheWrappedLinesExactly)
{
    LoneText t(PANGRAM_LEFT, Rect(10, 10, 90, 100), WIDE_TEXT_WORDWRAP);
    t.area.setLinespacing(3);
    const std::vector<uint16_t> tall = t.drawn();
    const Rect ink = t.scene.inkBounds();
    // Changes the height alone; the width must stay at 90, or the text would wrap differently.
    t.area.resizeHeightToCurrentText();
    EXPECT_EQ(90, t.area.getWidth());
    EXPECT_TRUE(tall == t.drawn()) << "resizing cut the text";
    // The last line ends at the new bottom edge: its descenders reach into the last rows.
    const int lineHeight = WidgetTexts::font().getHeight() + 3;
    // The 10 is the widget's top. With a height of 60 and lines of 20, the ink must end after 50
    // and no later than 70, so there is neither a spare line nor a cut one.
    EXPECT_GT(ink.bottom(), 10 + t.area.getHeight() - lineHeight);
    EXPECT_LE(ink.bottom(), 10 + t.area.getHeight());
}
TEST_F(TextAreaTest, AnOverlongWildcardSizesTheWidgetToTheLargestWidthNotANegativeOne)
{
    // Long enough to overflow a signed 16-bit width: at 7 pixels a letter, for example, it needs
    // 35000, which would wrap to -30536. The width has to stop at 32767 instead.
    const std::string wide(5000, 'W');
    const U16 text(wide.c_str());
    TextArea area;
    area.setTypedText(TypedText(WILDCARD_LEFT));
    area.setWildcard1(text);
    // The area is in no scene here; its size follows from the text and the font alone.
    area.resizeToCurrentText();
    EXPECT_EQ(0x7FFF, area.getWidth());
    EXPECT_EQ(WidgetTexts::font().getMinimumTextHeight(), area.getHeight());
}

} // namespace
} // namespace test
} // namespace hmi
