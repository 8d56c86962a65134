#include <hmi/Font.hpp>
#include <hmi/hal/HAL.hpp>
#include <hmi/lcd/LCD.hpp>
#include <hmi/widgets/ButtonWithLabel.hpp>

namespace hmi
{
ButtonWithLabel::ButtonWithLabel() : Button(), label(TYPED_TEXT_INVALID), labelColor(0), labelColorPressed(0)
{
}

void ButtonWithLabel::draw(const Rect& invalidatedArea) const
{
    Button::draw(invalidatedArea);
    const Font* font = label.hasValidId() ? label.getFont() : 0;
    if (!font || !label.getText() || alpha == 0)
    {
        return;
    }
    // One line of the font's height, centred from top to bottom on the face.
    Rect line = getAbsoluteRect();
    const int16_t height = static_cast<int16_t>(font->getHeight());
    line.y = static_cast<int16_t>(line.y + (getHeight() - height) / 2);
    line.height = height;
    Rect area = invalidatedArea;
    translateRectToAbsolute(area);
    area &= line;
    if (area.isEmpty())
    {
        return;
    }
    // drawString takes the invalidated area relative to the text's own rectangle.
    area.x = static_cast<int16_t>(area.x - line.x);
    area.y = static_cast<int16_t>(area.y - line.y);
    const LCD::StringVisuals visuals(font, showsPressedFace() ? labelColorPressed : labelColor, alpha,
                                     label.getAlignment(), 0, TEXT_ROTATE_0, label.getTextDirection(), 0);
    // A wildcard marker in the label stays empty.
    const UnicodeChar* const noWildcard = 0;
    HAL::lcd().drawString(line, area, visuals, label.getText(), noWildcard, noWildcard);
}
} // namespace hmi
