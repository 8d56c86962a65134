// Drawing texts through the driver: placement on the baseline, alignment, kerning, line
// spacing, wildcards, clipping to the invalidated area, the four rotations, wide texts with
// their ellipsis, the warning for missing glyphs and the assertion texts.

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
// 'F' and 'L' are 3 x 5 pictures; every other glyph is solid. Letters advance 4.
int shapes(UnicodeChar code, int x, int y)
{
    // Neither letter looks the same when mirrored or turned, so a wrong direction shows in the
    // pictures. The tables are 3 x 5 like the glyphs in smallGlyphs(); a larger 'F' or 'L' there
    // would read past them.
    static const char* const F[] = {"###", "#..", "##.", "#..", "#.."};
    static const char* const L[] = {"#..", "#..", "#..", "#..", "###"};
    if (code == 'F')
    {
        return F[y][x] == '#' ? 15 : 0;
    }
    if (code == 'L')
    {
        return L[y][x] == '#' ? 15 : 0;
    }
    return 15;
}

std::vector<GlyphSpec> smallGlyphs()
{
    std::vector<GlyphSpec> g;
    for (UnicodeChar c = 'A'; c <= 'Y'; c++) // no 'Z'
    {
        // Three pixels drawn and an advance of 4 leave one empty column between letters, which
        // makes the expected pictures easy to count.
        g.push_back({c, 3, 5, 5, 0, 4});
    }
    g.push_back({' ', 0, 0, 0, 0, 2});
    // One pixel on the row just above the baseline, with an advance of 2. This is the ellipsis of
    // smallOptions().
    g.push_back({'.', 1, 1, 1, 0, 2});
    g.push_back({'_', 3, 1, -1, 0, 4}); // below the baseline
    return g;
}

TestFont::Options smallOptions()
{
    TestFont::Options o;
    o.height = 7;
    // A glyph row is found as baseline minus top: letters with top 5 fill rows 1 to 5 of the 7
    // rows of a line. '_' with top -1 is on row 7, already below the line's own rows 0 to 6.
    o.baseline = 6;
    o.pixelsBelowBottom = 2;
    o.ellipsis = '.';
    return o;
}

const TestFont& smallFont()
{
    // Only 'A' followed by 'V' kerns, not 'V' followed by 'A'. The font is built once and shared
    // by the tests.
    static const TestFont font(smallGlyphs(), smallOptions(), {{'A', 'V', -2}}, shapes);
    return font;
}

/// Glyphs 10 pixels wide that advance 10.
const TestFont& wideFont()
{
    // With width and advance equal, "AB" is an unbroken bar of 20 pixels, and its ink shows the
    // line's position and width directly. Top 4 puts the bar on rows 2 to 5 of a line.
    static const TestFont font({{'A', 10, 4, 4, 0, 10}, {'B', 10, 4, 4, 0, 10}}, smallOptions());
    return font;
}

class StringDrawing : public ::testing::Test
{
protected:
    StringDrawing() : display(40, 30) {}

    // Draws at a widget on the fixture's display. The invalidated area is in widget coordinates;
    // without one the whole widget is drawn.
    void draw(const Rect& widget, const LCD::StringVisuals& v, const UnicodeChar* text, const Rect* inv = 0)
    {
        display.lcd.drawString(widget, inv ? *inv : Rect(0, 0, widget.width, widget.height), v, text);
    }

    TextDisplay display;
};

TEST_F(StringDrawing, PlacesGlyphsOnTheBaseline)
{
    draw(Rect(2, 1, 12, 9), visualsFor(smallFont().get()), U16("FL_"));
    // Glyph rows start at baseline 6 - top 5 = 1 below the line top (display row 2); '_' with
    // top -1 starts one row below the baseline row 7.
    const std::vector<std::string> expected = {
        "..............", "..............", "..###.#.......", "..#...#.......", "..##..#.......",
        "..#...#.......", "..#...###.....", "..............", "..........###.",
    };
    // Across, the widget starts at column 2 and the letters advance 4, so 'F', 'L' and '_' begin
    // at 2, 6 and 10.
    EXPECT_EQ(expected, display.ink(Rect(0, 0, 14, 9)));
}

TEST_F(StringDrawing, AlignsLines)
{
    struct Case
    {
        const char* name;
        Alignment alignment;
        uint8_t indentation;
        int inkLeft;
    };
    // The right-aligned line starts at 40 - 20 = 20, and an indentation of 3 moves it back to 17.
    // From the left the same 3 push it forward.
    const Case cases[] = {
        {"left", LEFT, 0, 0},
        {"left, indented", LEFT, 3, 3},
        {"centre: (40 - 20) / 2", CENTER, 0, 10},
        {"centre ignores the indentation", CENTER, 3, 10},
        {"right", RIGHT, 0, 20},
        {"right, indented", RIGHT, 3, 17},
    };
    for (const Case& c : cases)
    {
        display.fill(0);
        LCD::StringVisuals v = visualsFor(wideFont().get(), c.alignment);
        v.indentation = c.indentation;
        draw(Rect(0, 0, 40, 10), v, U16("AB"));
        const Rect ink = display.inkBounds();
        EXPECT_EQ(c.inkLeft, ink.x) << c.name;
        // Full width as well as position: a line placed correctly but cut at an edge would pass
        // the check above.
        EXPECT_EQ(20, ink.width) << c.name;
    }
}

TEST_F(StringDrawing, CentresEveryLineByItsOwnWidth)
{
    // Wider than the fixture's display, so that both lines have room on each side and their starts
    // differ: (100 - 20) / 2 = 40 and (100 - 10) / 2 = 45.
    TextDisplay big(100, 20);
    big.lcd.drawString(Rect(0, 0, 100, 20), Rect(0, 0, 100, 20), visualsFor(wideFont().get(), CENTER),
                       U16("AB\nA"));
    EXPECT_EQ((std::vector<std::string>{std::string(40, '.') + std::string(20, '#') + std::string(40, '.')}),
              big.ink(Rect(0, 2, 100, 1)))
        << "\"AB\" in 100 pixels starts at 40";
    // The second line begins at row 7, the font height, and its ink 2 rows lower.
    EXPECT_EQ((std::vector<std::string>{std::string(45, '.') + std::string(10, '#') + std::string(45, '.')}),
              big.ink(Rect(0, 9, 100, 1)));
}

TEST_F(StringDrawing, KernsPairsAndSpacesLines)
{
    draw(Rect(0, 0, 40, 30), visualsFor(smallFont().get()), U16("AV"));
    // 'A' covers columns 0 to 2. 'V' would start at 4 and with -2 starts at 2, so the two solid
    // glyphs share a column and 5 pixels are set.
    EXPECT_EQ((std::vector<std::string>{"#####..."}), display.ink(Rect(0, 1, 8, 1)))
        << "V moves 2 pixels towards A";

    struct Case
    {
        int16_t linespace;
        int secondLineTop;
    };
    // A negative spacing pulls lines together: 7 - 2 = 5 for the second line's top, and its glyph
    // rows start at 6.
    for (const Case c : {Case{0, 8}, Case{3, 11}, Case{-2, 6}})
    {
        display.fill(0);
        LCD::StringVisuals v = visualsFor(smallFont().get());
        v.linespace = c.linespace;
        draw(Rect(0, 0, 40, 30), v, U16("A\nB"));
        // Lines are font height 7 plus the spacing apart; glyph rows start 1 below the line top.
        EXPECT_EQ(Rect(0, 1, 3, static_cast<int16>(c.secondLineTop + 4)), display.inkBounds())
            << "line spacing " << c.linespace;
    }
}

TEST_F(StringDrawing, ExpandsWildcardsAndSkipsMissingGlyphs)
{
    const U16 b("B");
    // Character 2 is the place of the wildcard text. It is written in octal because an octal
    // escape ends after three digits, while a hexadecimal one would swallow the 'C' as another
    // digit.
    display.lcd.drawString(Rect(0, 0, 40, 10), Rect(0, 0, 40, 10), visualsFor(smallFont().get()),
                           U16("A\002C"), b.c_str());
    const std::vector<std::string> withWildcard = display.ink(Rect(0, 0, 40, 10));
    display.fill(0);
    draw(Rect(0, 0, 40, 10), visualsFor(smallFont().get()), U16("ABC"));
    // The expected picture is drawn, not written out: the expanded text has to give the same
    // pixels as "ABC" typed directly.
    EXPECT_EQ(display.ink(Rect(0, 0, 40, 10)), withWildcard);

    display.fill(0);
    // The warning goes to standard output. Capturing has to start before the draw and is ended by
    // fetching the text.
    testing::internal::CaptureStdout();
    draw(Rect(0, 0, 40, 10), visualsFor(smallFont().get()), U16("AZB"));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, out.find("WARNING: Skipping character 'Z' (unicode 0x005A=90)\n")) << out;
    EXPECT_EQ((std::vector<std::string>{"###.###.."}), display.ink(Rect(0, 1, 9, 1)))
        << "the missing glyph takes no room";

    // Invisible zero-width characters are skipped without a word.
    display.fill(0);
    testing::internal::CaptureStdout();
    // Given as a list of codes, since these characters do not fit into a narrow character. The
    // captured output must be empty here, unlike for the missing 'Z', though both leave 'B' right
    // behind 'A'.
    draw(Rect(0, 0, 40, 10), visualsFor(smallFont().get()), U16({'A', 0x200B, 0xFEFF, 'B'}));
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
    EXPECT_EQ((std::vector<std::string>{"###.###.."}), display.ink(Rect(0, 1, 9, 1)));
}

TEST_F(StringDrawing, DrawsNothingWithoutTextFontOrAlpha)
{
    LCD::StringVisuals transparent = visualsFor(smallFont().get());
    // Each of the three draws lacks one thing only: alpha, font or text. The display is not
    // cleared between them, so the last check covers all three.
    transparent.alpha = 0;
    draw(Rect(0, 0, 40, 10), transparent, U16("ABC"));
    LCD::StringVisuals noFont = visualsFor(smallFont().get());
    noFont.font = 0;
    draw(Rect(0, 0, 40, 10), noFont, U16("ABC"));
    draw(Rect(0, 0, 40, 10), visualsFor(smallFont().get()), 0);
    EXPECT_TRUE(display.inkBounds().isEmpty());
}

// A clipped draw must equal the full draw cut to the invalidated area, whatever it cuts:
// glyph rows and columns, whole glyphs, whole lines above and below.
TEST_F(StringDrawing, ClipsToTheInvalidatedArea)
{
    // In widget coordinates, for a widget of 20 x 26. The fifth is one column wide, the sixth has
    // no width and must draw nothing, the seventh overlaps only the 3 x 4 corner, and the last
    // reaches past the right and bottom edges.
    const Rect areas[] = {
        Rect(0, 0, 20, 26), Rect(1, 1, 5, 3),   Rect(2, 9, 7, 2),   Rect(0, 17, 20, 9),
        Rect(5, 0, 1, 26),  Rect(10, 10, 0, 5), Rect(-5, -5, 8, 9), Rect(15, 20, 20, 20),
    };
    struct Case
    {
        WideTextAction action;
        const char* text;
        int16_t linespace;
    };
    const Case cases[] = {
        {WIDE_TEXT_NONE, "FLAB\nLFBA\n_VAF\nABCD", 0},
        {WIDE_TEXT_WORDWRAP, "FLAB LFBA _VAF ABCD", 0},
        {WIDE_TEXT_WORDWRAP_ELLIPSIS, "FLAB LFBA _VAF ABCD FFFF LLLL", 1},
        {WIDE_TEXT_CHARWRAP_DOUBLE_ELLIPSIS, "FLABLFBA_VAFABCDFFFFLLLLAAAA", -1},
    };
    const Rect widget(3, 2, 20, 26);
    for (const Case& c : cases)
    {
        const U16 text(c.text);
        LCD::StringVisuals v = visualsFor(smallFont().get(), LEFT, c.action);
        v.linespace = c.linespace;
        display.fill(0);
        draw(widget, v, text);
        // A copy, because the buffer is cleared and drawn again for each area.
        const std::vector<uint16> full = display.hal.buffer0;
        for (const Rect& inv : areas)
        {
            display.fill(0);
            draw(widget, v, text, &inv);
            for (int y = 0; y < display.H; y++)
            {
                for (int x = 0; x < display.W; x++)
                {
                    // The area is relative to the widget, the pixel to the display, so the
                    // widget's origin is taken off first.
                    const bool inside =
                        inv.intersect(static_cast<int16>(x - widget.x), static_cast<int16>(y - widget.y));
                    // Outside the area the pixel must still be 0 from the fill, even where the
                    // full draw has ink.
                    ASSERT_EQ(inside ? full[x + y * display.W] : 0, display.px(x, y))
                        << "at " << x << "," << y << " area " << inv.x << "," << inv.y << " " << inv.width
                        << "x" << inv.height << " action " << c.action;
                }
            }
        }
    }
}

// A display turned by 90 degrees shows text turned by R as an unturned display shows text
// turned by R - 90: the frame buffers are the same.
TEST_F(StringDrawing, TurnedDisplayShowsTextTurnedOneStepLess)
{
    const U16 text("FLAV\nLF_B\nAAAA");
    const TextRotation rotations[] = {TEXT_ROTATE_0, TEXT_ROTATE_90, TEXT_ROTATE_180, TEXT_ROTATE_270};
    for (int r = 0; r < 4; r++)
    {
        const Rect unturnedDisplay(0, 0, static_cast<int16>(display.W), static_cast<int16>(display.H));
        display.fill(0);
        // (r + 3) % 4 is one step back and wraps around: text turned by 0 on the turned display is
        // compared with text turned by 270 on the unturned one.
        draw(unturnedDisplay, visualsFor(smallFont().get(), LEFT, WIDE_TEXT_NONE, rotations[(r + 3) % 4]),
             text);
        const std::vector<uint16> unturned = display.hal.buffer0;

        // The display settings are static. They have to be back to normal before the next pass,
        // whose first draw expects an unturned display.
        HAL::DISPLAY_ROTATION = rotate90;
        HAL::DISPLAY_WIDTH = display.H;
        HAL::DISPLAY_HEIGHT = display.W;
        display.fill(0);
        // The widget covers the whole display in both draws, with its sides exchanged here, 30 x
        // 40 in place of 40 x 30. A smaller widget would also have to be moved to match.
        draw(Rect(0, 0, static_cast<int16>(display.H), static_cast<int16>(display.W)),
             visualsFor(smallFont().get(), LEFT, WIDE_TEXT_NONE, rotations[r]), text);
        HAL::DISPLAY_ROTATION = rotate0;
        HAL::DISPLAY_WIDTH = display.W;
        HAL::DISPLAY_HEIGHT = display.H;
        // Two empty buffers would be equal too; this keeps the comparison below from passing
        // without any text.
        EXPECT_FALSE(display.inkBounds().isEmpty());
        EXPECT_EQ(unturned, display.hal.buffer0) << "text rotation " << r;
    }
}

TEST_F(StringDrawing, TurnsTextClockwiseByTheRotation)
{
    struct Case
    {
        TextRotation rotation;
        std::vector<std::string> picture;
    };
    // "FL" is 3 + 1 + 3 = 7 pixels wide and a line is 7 high, so it fits the square widget in all
    // four directions. In the second picture the top row of 'F', row 1, has become column 6 - 1 =
    // 5. The pictures are written by hand and so do not depend on the formulas of the next test.
    const Case cases[] = {
        {TEXT_ROTATE_0, {".......", "###.#..", "#...#..", "##..#..", "#...#..", "#...###", "......."}},
        {TEXT_ROTATE_90, {".#####.", "...#.#.", ".....#.", ".......", ".#####.", ".#.....", ".#....."}},
        {TEXT_ROTATE_180, {".......", "###...#", "..#...#", "..#..##", "..#...#", "..#.###", "......."}},
        {TEXT_ROTATE_270, {".....#.", ".....#.", ".#####.", ".......", ".#.....", ".#.#...", ".#####."}},
    };
    for (const Case& c : cases)
    {
        display.fill(0);
        draw(Rect(1, 1, 7, 7), visualsFor(smallFont().get(), LEFT, WIDE_TEXT_NONE, c.rotation), U16("FL"));
        EXPECT_EQ(c.picture, display.ink(Rect(1, 1, 7, 7))) << "rotation " << c.rotation;
    }
}

// Rotation 90 is rotation 0 turned clockwise: text point (x, y) of a widget w x h lands on
// display (w - 1 - y, x); 180 on (w - 1 - x, h - 1 - y); 270 on (y, h - 1 - x). Checked for a
// clipped multi-line draw so that the invalidated area turns with the text.
TEST_F(StringDrawing, RotatedDrawsMatchTheUnrotatedOne)
{
    const U16 text("FLA\nBVF");
    const Rect invText(2, 1, 9, 10); // in text coordinates
    for (const TextRotation rotation : {TEXT_ROTATE_90, TEXT_ROTATE_180, TEXT_ROTATE_270})
    {
        const bool quarter = rotation != TEXT_ROTATE_180;
        const int tw = 14;
        const int th = 16;
        // A quarter turn exchanges the sides, so that the text itself still has 14 x 16 pixels to
        // lay out in. The origin differs from that of the upright draw, which also shows that the
        // turn is taken within the widget.
        const Rect widget(2, 3, static_cast<int16>(quarter ? th : tw), static_cast<int16>(quarter ? tw : th));
        display.fill(0);
        // Drawn at the display's origin, so that a text point is at the same place in the buffer.
        draw(Rect(0, 0, tw, th), visualsFor(smallFont().get()), text, &invText);
        const std::vector<uint16> upright = display.hal.buffer0;

        // The invalidated area as the widget sees it (widget coordinates).
        Rect inv = invText;
        // The area (2, 1, 9, 10) ends at 11 both ways. Turned by 90 it becomes (16 - 11, 2, 10, 9)
        // = (5, 2, 10, 9); by 180 it is (3, 5, 9, 10); by 270 it is (1, 14 - 11, 10, 9) = (1, 3,
        // 10, 9).
        if (rotation == TEXT_ROTATE_90)
            inv = Rect(static_cast<int16>(widget.width - invText.bottom()), invText.x, invText.height,
                       invText.width);
        else if (rotation == TEXT_ROTATE_180)
            inv = Rect(static_cast<int16>(tw - invText.right()), static_cast<int16>(th - invText.bottom()),
                       invText.width, invText.height);
        else
            inv = Rect(invText.y, static_cast<int16>(widget.height - invText.right()), invText.height,
                       invText.width);
        display.fill(0);
        draw(widget, visualsFor(smallFont().get(), LEFT, WIDE_TEXT_NONE, rotation), text, &inv);
        for (int y = 0; y < th; y++)
        {
            for (int x = 0; x < tw; x++)
            {
                int dx = 0;
                int dy = 0;
                if (rotation == TEXT_ROTATE_90)
                {
                    // Text point (2, 1), the first one in the area, lands on (16 - 1 - 1, 2) =
                    // (14, 2).
                    dx = widget.width - 1 - y;
                    dy = x;
                }
                else if (rotation == TEXT_ROTATE_180)
                {
                    dx = tw - 1 - x;
                    dy = th - 1 - y;
                }
                else
                {
                    dx = y;
                    dy = widget.height - 1 - x;
                }
                // Goes over all 14 x 16 text points, including those outside the area, so ink that
                // should have been clipped is found as well.
                ASSERT_EQ(upright[x + y * display.W], display.px(widget.x + dx, widget.y + dy))
                    << "text point " << x << "," << y << " rotation " << rotation;
            }
        }
    }
}

TEST_F(StringDrawing, WideTextEndsInTheEllipsis)
{
    // Room for one line of "AB CD" only: "AB " and the ellipsis (advance 2) fill the 12 pixels.
    draw(Rect(0, 0, 12, 7), visualsFor(smallFont().get(), LEFT, WIDE_TEXT_WORDWRAP_ELLIPSIS), U16("AB CD"));
    // Compares two rows: the upper still belongs to the letters alone, and only the lower one has
    // the ellipsis pixel, at column 10.
    EXPECT_EQ((std::vector<std::string>{"###.###.....", "###.###...#."}), display.ink(Rect(0, 4, 12, 2)))
        << "the ellipsis glyph follows the space, in the row above the baseline";

    // Word wrap on two lines of a taller widget; the third never appears.
    display.fill(0);
    draw(Rect(0, 0, 12, 16), visualsFor(smallFont().get(), LEFT, WIDE_TEXT_WORDWRAP_ELLIPSIS),
         U16("AB CD EF GH"));
    // Two lines take 14 of the 16 rows and a third would need 21. The ink ends with row 12, the
    // last glyph row of the second line, and with column 10, the ellipsis.
    EXPECT_EQ(Rect(0, 1, 11, 12), display.inkBounds()) << "two lines, the second ending in the ellipsis";
    EXPECT_EQ((std::vector<std::string>{"###.###...#."}), display.ink(Rect(0, 12, 12, 1)));

    // Character wrap with two ellipses on the only line.
    display.fill(0);
    draw(Rect(0, 0, 12, 7), visualsFor(smallFont().get(), LEFT, WIDE_TEXT_CHARWRAP_DOUBLE_ELLIPSIS),
         U16("ABCD"));
    // "AB" takes 8 pixels and two ellipses of 2 fill the 12 exactly, at columns 8 and 10; a third
    // letter would make 16. This font has no kerning between them.
    EXPECT_EQ((std::vector<std::string>{"###.###.#.#."}), display.ink(Rect(0, 5, 12, 1)));
}

TEST_F(StringDrawing, CentresWrappedLinesByTheirScannedWidth)
{
    // "AB C" needs 8 + 2 + 4 = 14 pixels, so 'C' wraps. The first line starts at (12 - 8) / 2 = 2
    // and the second at (12 - 4) / 2 = 4; counting the space would have moved the first to 1.
    draw(Rect(0, 0, 12, 16), visualsFor(smallFont().get(), CENTER, WIDE_TEXT_WORDWRAP), U16("AB C"));
    // "AB " (width 8, the space not counted) and "C" (4).
    EXPECT_EQ((std::vector<std::string>{"..###.###..."}), display.ink(Rect(0, 1, 12, 1)));
    EXPECT_EQ((std::vector<std::string>{"....###....."}), display.ink(Rect(0, 8, 12, 1)));
}

// Glyph metrics at the ends of their ranges (511 wide and high, top 511 or -512, left -128)
// are cut to the widget, the invalidated area and the display; nothing outside is written.
TEST_F(StringDrawing, ExtremeGlyphMetricsStayInsideTheWidget)
{
    TestFont::Options o = smallOptions();
    // One bit per pixel keeps the 511 x 511 bitmap at about 32 KB.
    o.bitsPerPixel = 1;
    const TestFont huge(
        {{'A', 511, 511, 511, -128, 255}, {'B', 511, 300, -512, 127, 511}, {'C', 1, 1, 1, 0, 1}}, o);
    struct Case
    {
        Rect widget;
        Rect inv;
    };
    // In turn: a widget inside the display, one starting above and left of it, one running off its
    // lower right corner, and an invalidated area far larger than the widget.
    const Case cases[] = {
        {Rect(5, 4, 10, 8), Rect(0, 0, 10, 8)},
        {Rect(-20, -20, 30, 30), Rect(0, 0, 30, 30)},
        {Rect(35, 25, 30, 30), Rect(2, 2, 30, 30)},
        {Rect(10, 10, 8, 8), Rect(-100, -100, 300, 300)},
    };
    for (const Case& c : cases)
    {
        for (const TextRotation rotation : {TEXT_ROTATE_0, TEXT_ROTATE_90, TEXT_ROTATE_180, TEXT_ROTATE_270})
        {
            display.fill(0);
            display.lcd.drawString(c.widget, c.inv, visualsFor(huge.get(), LEFT, WIDE_TEXT_NONE, rotation),
                                   U16("AB\nCA"));
            const Rect ink = display.inkBounds();
            // The part of the widget on the display: the third widget, at (35, 25), keeps only 5 x
            // 5 pixels.
            const Rect limit = c.widget & Rect(0, 0, 40, 30);
            // No ink at all is accepted, as a glyph may be cut away completely. This test sets the
            // limit on where ink may be, not what it looks like.
            EXPECT_TRUE(ink.isEmpty() || (ink.x >= limit.x && ink.y >= limit.y &&
                                          ink.right() <= limit.right() && ink.bottom() <= limit.bottom()))
                << "widget " << c.widget.x << "," << c.widget.y << " rotation " << rotation;
        }
    }
}

// A font with one glyph and 3 bits per pixel, a depth that drawing text must refuse. It returns
// the same eight bytes whatever glyph is asked for.
class Bpp3Font : public ConstFont
{
public:
    Bpp3Font(const GlyphNode* g) : ConstFont(g, 1, 7, 6, 0, 0, 3, 1, 0, 0, 0, 0) {}
    virtual const uint8_t* getPixelData(const GlyphNode*) const { return data; }
    uint8_t data[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
};

// Differs from its base only in calling itself vector based, which leads drawing to the check for
// a renderer.
class VectorLikeFont : public Bpp3Font
{
public:
    using Bpp3Font::Bpp3Font;
    virtual bool isVectorBasedFont() const { return true; }
};

TEST(StringDrawingDeathTest, AssertionTexts)
{
    TextDisplay display(20, 10);
    // Cleared first, so that the fields not set below are 0. It is declared before the two fonts
    // that are given its address and so outlives them.
    GlyphNode glyph = {};
    glyph.unicode = 'A';
    glyph._width = 2;
    glyph._height = 2;
    glyph.setTop(2);
    glyph._advance = 3;
    const Bpp3Font bpp3(&glyph);
    const VectorLikeFont vector(&glyph);
    const U16 a("A");
    const Rect area(0, 0, 20, 10);
    // Each statement dies in a child process, so display can be used again for the next check.
    EXPECT_DEATH(
        display.lcd.drawString(area, area, visualsFor(bpp3), a),
        literally("(bitsPerPixel == 1 || bitsPerPixel == 2 || bitsPerPixel == 4 || bitsPerPixel == 8) && "
                  "\"Illegal bitsPerPixel for glyph\""));
    EXPECT_DEATH(display.lcd.drawString(area, area, visualsFor(vector), a),
                 literally("vectorFontRenderer && \"No VectorFontRenderer instance found!\""));

    const TextRotation bad = static_cast<TextRotation>(4);
    // Depending on how the enumeration is declared, casting a value beyond its range can itself be
    // undefined in C++, so the expected text comes from a different helper than the other two.
    const std::string rotation = test::literallyOrUndefinedBehaviour("false && \"Unexpected text rotation\"");
    Rect r(1, 2, 3, 4);
    // The same message is expected from all four ways in: both coordinate functions, the rectangle
    // rotation and a complete draw.
    EXPECT_DEATH(LCD::realX(area, 0, 0, bad), rotation);
    EXPECT_DEATH(LCD::realY(area, 0, 0, bad), rotation);
    EXPECT_DEATH(LCD::rotateRect(r, area, bad), rotation);
    EXPECT_DEATH(
        display.lcd.drawString(area, area, visualsFor(smallFont().get(), LEFT, WIDE_TEXT_NONE, bad), a),
        rotation);
}
} // namespace
} // namespace test
} // namespace hmi
