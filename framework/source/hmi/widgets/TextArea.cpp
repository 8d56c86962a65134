// The text area measures its text with the layout LCD::drawString draws it with (TextLayout):
// the same lines, widths and pen positions, in text coordinates, the widget's own area turned
// by the rotation; only the finished rectangle is turned back.

#include <hmi/TextProvider.hpp>
#include <hmi/hal/HAL.hpp>
#include <hmi/lcd/LCD.hpp>
#include <hmi/lcd/TextLayout.hpp>
#include <hmi/widgets/TextArea.hpp>

#include <cstdarg>

namespace hmi
{
namespace
{
uint16_t clampToUnsigned16(int v)
{
    return static_cast<uint16_t>(v < 0 ? 0 : v > 0xFFFF ? 0xFFFF : v);
}

int16_t clampToSigned16(int v)
{
    return static_cast<int16_t>(v < 0 ? 0 : v > 0x7FFF ? 0x7FFF : v);
}

bool isTurned(TextRotation rotation)
{
    return rotation == TEXT_ROTATE_90 || rotation == TEXT_ROTATE_270;
}

/// A provider over format and its wildcard texts with the font's substitutions, as the
/// driver sets one up for drawing.
void initializeProvider(TextProvider& provider, const Font& font, const UnicodeChar* format, ...)
{
    va_list args;
    va_start(args, format);
    provider.initialize(format, args, font.getGSUBTable(), font.getContextualFormsTable());
    va_end(args);
}
} // namespace

bool TextArea::hasText() const
{
    return typedText.hasValidId() && typedText.getFont() != 0 && typedText.getText() != 0;
}

TextArea::TextArea()
    : Widget(), typedText(TYPED_TEXT_INVALID), wildcard1(0), wildcard2(0), color(0), linespace(0), alpha(255),
      indentation(0), rotation(TEXT_ROTATE_0), wideTextAction(WIDE_TEXT_NONE)
{
}

void TextArea::draw(const Rect& invalidatedArea) const
{
    if (!hasText())
    {
        return;
    }
    const LCD::StringVisuals visuals(typedText.getFont(), color, alpha, typedText.getAlignment(), linespace,
                                     rotation, typedText.getTextDirection(), indentation, wideTextAction);
    HAL::lcd().drawString(getAbsoluteRect(), invalidatedArea, visuals, typedText.getText(), wildcard1,
                          wildcard2);
}

Rect TextArea::getSolidRect() const
{
    return Rect();
}

void TextArea::invalidateContent() const
{
    if (alpha == 0 || !isVisible())
    {
        return;
    }
    Rect text = getTextRect();
    if (!text.isEmpty())
    {
        invalidateRect(text);
    }
}

int16_t TextArea::lineLength() const
{
    return isTurned(rotation) ? getHeight() : getWidth();
}

int16_t TextArea::textExtent() const
{
    return isTurned(rotation) ? getWidth() : getHeight();
}

void TextArea::setTextSize(int16_t along, int16_t across)
{
    if (isTurned(rotation))
    {
        setWidthHeight(across, along);
    }
    else
    {
        setWidthHeight(along, across);
    }
}

uint16_t TextArea::heightOfLines(uint16_t lines) const
{
    if (lines == 0)
    {
        return 0;
    }
    const Font* font = typedText.getFont();
    return clampToUnsigned16(font->getMinimumTextHeight() + (lines - 1) * (font->getHeight() + linespace));
}

uint16_t TextArea::getTextWidth() const
{
    if (!hasText())
    {
        return 0;
    }
    return typedText.getFont()->getStringWidth(typedText.getTextDirection(), typedText.getText(), wildcard1,
                                               wildcard2);
}

uint16_t TextArea::getTextHeight() const
{
    if (!hasText())
    {
        return 0;
    }
    const Font* font = typedText.getFont();
    const UnicodeChar* text = typedText.getText();
    if (wideTextAction == WIDE_TEXT_NONE)
    {
        return heightOfLines(font->getNumberOfLines(text, wildcard1, wildcard2));
    }
    TextProvider provider;
    initializeProvider(provider, *font, text, wildcard1, wildcard2);
    return heightOfLines(LCD::getNumLines(provider, wideTextAction, typedText.getTextDirection(), font,
                                          static_cast<int16_t>(lineLength() - indentation)));
}

Rect TextArea::getTextRect() const
{
    if (!hasText())
    {
        return Rect();
    }
    const Font* font = typedText.getFont();
    const Rect own(0, 0, getWidth(), getHeight());
    Rect canvas = own;
    LCD::rotateRect(canvas, own, rotation);

    const LCD::StringVisuals visuals(font, color, alpha, typedText.getAlignment(), linespace, rotation,
                                     typedText.getTextDirection(), indentation, wideTextAction);
    TextProvider provider;
    initializeProvider(provider, *font, typedText.getText(), wildcard1, wildcard2);
    TextLayout layout(provider, visuals, canvas.width, canvas.height, TextLayout::MEASURE_EVERY_LINE);

    const int above = font->getPixelsAboveTop();
    const int left = font->getMaxPixelsLeft();
    Rect bounds;
    TextLine line;
    // Drawing stops at the first line that starts below the widget.
    for (bool first = true; (first || layout.nextLineTop() - above < canvas.height) && layout.next(line);
         first = false)
    {
        if (line.width > 0)
        {
            bounds.expandToFit(
                Rect(static_cast<int16_t>(line.x - left), static_cast<int16_t>(line.y - above),
                     static_cast<int16_t>(line.width + left + font->getMaxPixelsRight()),
                     static_cast<int16_t>(font->getHeight() + above + font->getPixelsBelowBottom())));
        }
    }

    const Rect textCanvas(0, 0, canvas.width, canvas.height);
    LCD::rotateRect(bounds, textCanvas, static_cast<TextRotation>((4 - rotation) % 4));
    return bounds & own;
}

void TextArea::resizeToCurrentText()
{
    if (!hasText())
    {
        return;
    }
    const Font* font = typedText.getFont();
    const int indent = typedText.getAlignment() == CENTER ? 0 : indentation;
    const uint16_t lines = font->getNumberOfLines(typedText.getText(), wildcard1, wildcard2);
    setTextSize(clampToSigned16(getTextWidth() + indent), clampToSigned16(heightOfLines(lines)));
}

void TextArea::resizeToCurrentTextWithAlignment()
{
    if (!hasText())
    {
        return;
    }
    const int oldAlong = lineLength();
    const int oldAcross = textExtent();
    resizeToCurrentText();
    const int dAlong = oldAlong - lineLength();
    const int dAcross = oldAcross - textExtent();
    const Alignment alignment = typedText.getAlignment();
    // How far the start of the lines moves along them for the aligned edge to stay.
    const int shift = alignment == CENTER ? dAlong / 2 : alignment == RIGHT ? dAlong : 0;
    int dx = 0;
    int dy = 0;
    switch (rotation)
    {
    case TEXT_ROTATE_0: // lines run right from the left edge, the first at the top
        dx = shift;
        break;
    case TEXT_ROTATE_90: // lines run down from the top, the first at the right edge
        dx = dAcross;
        dy = shift;
        break;
    case TEXT_ROTATE_180: // lines run left from the right edge, the first at the bottom
        dx = dAlong - shift;
        dy = dAcross;
        break;
    case TEXT_ROTATE_270: // lines run up from the bottom, the first at the left edge
        dy = dAlong - shift;
        break;
    }
    setXY(static_cast<int16_t>(getX() + dx), static_cast<int16_t>(getY() + dy));
}

void TextArea::resizeHeightToCurrentText()
{
    if (!hasText())
    {
        return;
    }
    setTextSize(lineLength(), clampToSigned16(getTextHeight()));
}

} // namespace hmi
