#ifndef HMI_LCD_TEXTLAYOUT_HPP
#define HMI_LCD_TEXTLAYOUT_HPP

// The one place that decides where the lines of a text end, and where the text itself ends.
// Drawing (LCD::drawString), measuring (TextArea::getTextRect) and both line counts
// (LCD::getNumLines, Font::getNumberOfLines) walk a text with it, so what is measured is what
// is drawn.

#include <hmi/TextProvider.hpp>
#include <hmi/lcd/LCD.hpp>

namespace hmi
{
/// One line of a laid-out text, in text coordinates (see LCD.hpp).
struct TextLine
{
    int first;      ///< characters of the text before the line
    int count;      ///< characters of the line, a closing line feed included
    uint16_t width; ///< pen extent (advances and kerning), the ellipsis included
    int x;          ///< where the pen starts: indentation, centring or right alignment
    int y;          ///< top of the line: one font height plus the line spacing per line
    bool ellipsis;  ///< the line ends in the font's ellipsis character (two of them for
                    ///< WIDE_TEXT_CHARWRAP_DOUBLE_ELLIPSIS), not counted in count
};

/// Walks the lines of one text, read from a provider. Either the layout reads it
/// (LAYOUT_READS: to count or measure lines), or the caller does (CALLER_READS: to draw them):
/// then the layout never moves the provider, breaks wrapped lines on a copy of its own, and
/// the caller reads each line from the provider before it asks for the next one, line.count
/// characters of it, or up to and with its line feed when count is TO_LINE_END (an unbroken
/// line that nothing measures; the caller's reading is then the only one).
///
/// A line ends at a line feed or the end of the text; with a wide-text action also where the
/// line breaker (LCD::WideTextInternalStruct) breaks it for the width. The text ends after a
/// line that reached the end of the text or ended in an ellipsis; a wrapped line that takes
/// no character at all (the text is used up, though the last line did not see its end) is
/// no line; and no line starts below 0x7FFF, the largest coordinate there is. So every walk
/// ends, whatever the font (of height 0, say) and the line spacing.
class TextLayout
{
public:
    /// Whether lines without a wide-text action are measured. Left aligned lines need no
    /// width to be placed, so drawing skips the measure; the text's rectangle needs it.
    enum Measure
    {
        MEASURE_WHEN_ALIGNED,
        MEASURE_EVERY_LINE
    };
    enum Reading
    {
        LAYOUT_READS,
        CALLER_READS
    };
    /// The count of a line that ends at the next line feed or the end of the text.
    static const int TO_LINE_END = 0x7FFFFFFF;

    /// The text of text, laid out in the font, alignment, indentation, line spacing, wide-text
    /// action and direction of visuals (both kept by reference for the walk) (visuals.font must not be null
    /// for wide texts or a measure) for an area of width x height pixels in text coordinates.
    TextLayout(TextProvider& text, const LCD::StringVisuals& visuals, int width, int height,
               Measure measure = MEASURE_WHEN_ALIGNED, Reading reading = LAYOUT_READS);

    /// Lays out the next line; false once the text has ended.
    bool next(TextLine& line);

    /// Top of the line the next call lays out.
    int nextLineTop() const { return nextY; }

    /// Lines of text broken by action for width (one line per line feed without an action or
    /// a font), at most 0xFFFF.
    static uint16_t countLines(TextProvider& text, const Font* font, WideTextAction action,
                               TextDirection direction, int width);

    /// What readLine read.
    struct LineRead
    {
        int width;      ///< pen extent in the font, 0 without a font
        int chars;      ///< characters read, a closing line feed included
        bool endOfText; ///< the text ended
    };
    /// Reads at most maxChars characters of provider up to the end of the line: a line feed
    /// (read and counted) or the end of the text.
    static LineRead readLine(TextProvider& provider, const Font* font, int maxChars, TextDirection direction);

private:
    TextProvider& reader;
    const LCD::StringVisuals& visuals;
    const bool callerReads;
    TextProvider ahead; ///< the breaker's copy of the text when the caller reads it
    LCD::WideTextInternalStruct breaker;
    const int areaWidth;
    const int lineStep;
    const bool wide;
    const bool measured;
    int nextFirst;
    int nextY;
    int lines;
    bool ended;
};
} // namespace hmi

#endif
