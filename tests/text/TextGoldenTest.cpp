// One picture of text variants against tests/text/golden/text_variants.png: alignments,
// rotations, wrapping with and without ellipsis, kerning, line spacing, partial alpha on
// coloured backgrounds, every bit depth and a draw clipped to part of its widget.

#include <gtest/gtest.h>

#include "TextFixture.hpp"

#include <string>
#include <support/GoldenImage.hpp>

namespace hmi
{
namespace test
{
namespace
{
/// Glyphs with a solid frame and a shaded inside that differs from letter to letter, so that
/// every blending level and the glyph order show in the picture.
std::vector<GlyphSpec> glyphSet()
{
    // Tops count up from the baseline, so a glyph whose top equals its height stands exactly on
    // it.
    std::vector<GlyphSpec> g;
    for (UnicodeChar c = 'A'; c <= 'Z'; c++)
    {
        // Five columns of ink in an advance of six leave a one-pixel gap between capitals.
        g.push_back({c, 5, 8, 8, 0, 6});
    }
    for (UnicodeChar c = 'a'; c <= 'z'; c++)
    {
        const bool tall = c == 'b' || c == 'd' || c == 'h' || c == 'k' || c == 'l';
        const bool descender = c == 'g' || c == 'p' || c == 'q' || c == 'y';
        // Tall letters rise 8 rows above the baseline. Descenders are also 8 rows high but start
        // at top 6, so 8 - 6 = 2 rows hang below it.
        g.push_back({c, 4, static_cast<uint16_t>(tall || descender ? 8 : 6),
                     static_cast<int16_t>(tall ? 8 : 6), 0, 5});
    }
    // A space has no pixels at all; only its advance of 3 moves the pen.
    g.push_back({' ', 0, 0, 0, 0, 3});
    g.push_back({'.', 1, 1, 1, 0, 2});
    g.push_back({'!', 1, 8, 8, 1, 3});
    return g;
}

// The line height of 11 is the baseline at 9 plus the 2 rows that descenders need. The ellipsis
// character must be one that glyphSet() defines.
TestFont::Options optionsFor(uint8_t bpp, bool aligned)
{
    TestFont::Options o;
    o.bitsPerPixel = bpp;
    o.byteAlignRow = aligned;
    o.height = 11;
    o.baseline = 9;
    o.pixelsBelowBottom = 2;
    o.ellipsis = '.';
    return o;
}

// TestFont cannot be copied because its font points into its own tables. Returning the unnamed
// object builds it directly in the caller's variable (C++17 rules); a named local would not
// compile here.
TestFont makeFont(uint8_t bpp, bool aligned)
{
    const int max = (1 << bpp) - 1;
    return TestFont(glyphSet(), optionsFor(bpp, aligned), {{'A', 'V', -2}, {'V', 'A', -2}},
                    [max](UnicodeChar code, int x, int y)
                    {
                        if (code == '!')
                        {
                            // Row 6 is left blank, which parts the stroke in rows 0 to 5 from the
                            // dot in row 7.
                            return y == 6 ? 0 : max;
                        }
                        const bool frame = x == 0 || y == 0;
                        // The top row and left column are solid. Elsewhere the remainder keeps
                        // values within 0..max, which matters because appendPixels() ORs them in
                        // unmasked and a larger one would spill into its neighbour. For 'A' (65)
                        // at x 1, y 1 with 4 bits: (5 + 3 + 65) % 16 = 9.
                        return frame ? max : ((x * 5 + y * 3 + code) % (max + 1));
                    });
}

TEST(TextGolden, GridOfVariants)
{
    const int W = 240;
    const int H = 160;
    TextDisplay display(W, H);
    // The visuals below are given the addresses of these fonts, so all four must outlive the
    // drawing loop.
    const TestFont font4 = makeFont(4, true);
    const TestFont font1 = makeFont(1, false);
    const TestFont font2 = makeFont(2, true);
    const TestFont font8 = makeFont(8, false);

    struct Cell
    {
        LCD::StringVisuals visuals;
        const char* text;
        uint32_t background;
        Rect invalidated; // relative to the cell; empty: all of it
    };
    const Font& f = font4.get();
    LCD::StringVisuals spaced = visualsFor(f);
    spaced.linespace = 3;
    LCD::StringVisuals indented = visualsFor(f, RIGHT);
    indented.indentation = 6;
    LCD::StringVisuals faint(&f, 0xFFFFE080, 128, CENTER, 0, TEXT_ROTATE_0, TEXT_DIRECTION_LTR, 0);
    LCD::StringVisuals red(&f, 0xFFFF2020, 200, LEFT, -2, TEXT_ROTATE_0, TEXT_DIRECTION_LTR, 0,
                           WIDE_TEXT_CHARWRAP);
    // Fifteen cells fill the 3 x 5 grid of 80 x 32 cells exactly; a sixteenth would start at y
    // 160, outside the display. Order decides position, so inserting a cell moves all later ones
    // and changes the picture.
    const Cell cells[] = {
        {visualsFor(f, LEFT), "Left AVA\nline two", 0xFF000000, Rect()},
        {visualsFor(f, CENTER), "Centre\nof it all", 0xFF102040, Rect()},
        {indented, "Right!\nindented", 0xFF204010, Rect()},
        {visualsFor(f, LEFT, WIDE_TEXT_NONE, TEXT_ROTATE_90), "Turn", 0xFF000000, Rect()},
        {visualsFor(f, LEFT, WIDE_TEXT_NONE, TEXT_ROTATE_180), "Turned 180", 0xFF301010, Rect()},
        {visualsFor(f, LEFT, WIDE_TEXT_NONE, TEXT_ROTATE_270), "Turn", 0xFF000000, Rect()},
        {visualsFor(f, LEFT, WIDE_TEXT_WORDWRAP), "Words wrap at spaces here", 0xFF000000, Rect()},
        {visualsFor(f, LEFT, WIDE_TEXT_WORDWRAP_ELLIPSIS), "Too long to fit in two lines of text", 0xFF101010,
         Rect()},
        {spaced, "Spaced\nlines", 0xFF000000, Rect(10, 4, 40, 20)},
        {faint, "Half alpha", 0xFF4060A0, Rect()},
        {red, "Characterwrapped", 0xFFE0E0E0, Rect()},
        {visualsFor(font1.get()), "One bit", 0xFF000000, Rect()},
        {visualsFor(font2.get()), "Two bits", 0xFF000000, Rect()},
        {visualsFor(font8.get()), "Eight bits", 0xFF000000, Rect()},
        {visualsFor(font8.get(), CENTER, WIDE_TEXT_CHARWRAP_DOUBLE_ELLIPSIS), "Doubled ellipsis at the end",
         0xFF202020, Rect()},
    };
    const int cellW = 80;
    const int cellH = 32;
    int i = 0;
    for (const Cell& c : cells)
    {
        // Cells run left to right, then down: index 7 gives column 1, row 2, so its corner is (80,
        // 64).
        const Rect cell(static_cast<int16>((i % 3) * cellW), static_cast<int16>((i / 3) * cellH), cellW,
                        cellH);
        display.lcd.fillRect(Rect(cell.x, cell.y, cellW, cellH), c.background);
        // The widget is inset by 2 pixels on each side, so ink that strays outside it shows up on
        // the cell's margin.
        const Rect widget(static_cast<int16>(cell.x + 2), static_cast<int16>(cell.y + 2), cellW - 4,
                          cellH - 4);
        // The area is measured from the widget's corner, 2 pixels inside the cell: Rect(10, 4, 40,
        // 20) starts at (12, 6) of the cell.
        const Rect inv = c.invalidated.isEmpty() ? Rect(0, 0, widget.width, widget.height) : c.invalidated;
        // The temporary U16 lives until drawString() returns, which is as long as its characters
        // are needed.
        display.lcd.drawString(widget, inv, c.visuals, U16(c.text));
        i++;
    }
    const std::string golden = std::string(HMI_SOURCE_DIR) + "/tests/text/golden/text_variants.png";
    EXPECT_TRUE(matchesGolden(golden, toRGB(display.hal.buffer0.data(), W, W, H), W, H));
}
} // namespace
} // namespace test
} // namespace hmi
