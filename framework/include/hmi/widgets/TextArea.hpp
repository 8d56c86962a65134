#ifndef HMI_WIDGETS_TEXTAREA_HPP
#define HMI_WIDGETS_TEXTAREA_HPP

#include <hmi/TypedText.hpp>
#include <hmi/WideTextAction.hpp>
#include <hmi/widgets/Widget.hpp>

namespace hmi
{
/// A typed text drawn inside the widget: the text, font, alignment and direction of the
/// current language, with up to two wildcard texts for its wildcard markers, in a colour and
/// opacity of the widget's, with extra line spacing, an indentation at the aligned edge, a
/// wide-text action that breaks lines at the widget's width, and a rotation in steps of 90
/// degrees. Lines are laid out in text coordinates (the widget turned by the rotation), as
/// LCD::drawString does.
///
/// Never solid: glyphs are blended onto what lies beneath.
///
/// Setters only store. A change shows after invalidation; invalidateContent() covers only
/// the text's own rectangle, so updating a short text in a wide widget is
///     area.invalidateContent(); area.setWildcard1(buffer); area.invalidateContent();
/// which redraws where the old text was and where the new one is, nothing else.
class TextArea : public Widget
{
public:
    TextArea();
    virtual ~TextArea() {}

    virtual void draw(const Rect& invalidatedArea) const override;
    /// Always empty.
    virtual Rect getSolidRect() const override;
    /// Invalidates getTextRect(); nothing at alpha 0 or without a text.
    virtual void invalidateContent() const override;

    void setTypedText(const TypedText& text) { typedText = text; }
    const TypedText& getTypedText() const { return typedText; }
    /// Texts for the first and second wildcard marker; they are read at every draw and
    /// measurement, so the caller keeps them alive (null or empty puts nothing in).
    void setWildcard1(const UnicodeChar* text) { wildcard1 = text; }
    void setWildcard2(const UnicodeChar* text) { wildcard2 = text; }
    const UnicodeChar* getWildcard1() const { return wildcard1; }
    const UnicodeChar* getWildcard2() const { return wildcard2; }

    void setColor(colortype c) { color = c; }
    colortype getColor() const { return color; }
    /// 0 invisible, 255 opaque glyphs.
    void setAlpha(uint8_t newAlpha) { alpha = newAlpha; }
    uint8_t getAlpha() const { return alpha; }
    /// Extra pixels between lines (negative moves them closer).
    void setLinespacing(int16_t space) { linespace = space; }
    int16_t getLinespacing() const { return linespace; }
    /// Pixels kept free at the aligned edge of left and right aligned lines.
    void setIndentation(uint8_t pixels) { indentation = pixels; }
    uint8_t getIndentation() const { return indentation; }
    void setWideTextAction(WideTextAction action) { wideTextAction = action; }
    WideTextAction getWideTextAction() const { return wideTextAction; }
    void setRotation(TextRotation r) { rotation = r; }
    TextRotation getRotation() const { return rotation; }

    /// Width of the widest line without line breaking (advances and kerning), in text
    /// coordinates; 0 without a text.
    uint16_t getTextWidth() const;
    /// Height of the text's lines as broken by the wide-text action at the widget's width,
    /// from the top of the first line to the bottom of the last, in text coordinates; 0
    /// without a text.
    uint16_t getTextHeight() const;
    /// The rectangle, in own coordinates, that the drawn text can touch: every line's pen
    /// extent widened by the font's overhangs, clipped to the widget. Empty without a text.
    Rect getTextRect() const;

    /// Sizes the widget to the unbroken text (plus the indentation of left or right aligned
    /// text); the top-left corner stays. Does not invalidate.
    void resizeToCurrentText();
    /// As resizeToCurrentText(), but the aligned edge stays where it was: a centred text
    /// keeps its centre, a right aligned one its right edge. Does not invalidate.
    void resizeToCurrentTextWithAlignment();
    /// Keeps the width (the line length) and sizes the height to the broken text. Does not
    /// invalidate.
    void resizeHeightToCurrentText();

protected:
    /// A valid typed text with a font and a text in the current language.
    bool hasText() const;
    /// The widget's size along and across the lines.
    int16_t lineLength() const;
    int16_t textExtent() const;
    void setTextSize(int16_t along, int16_t across);
    uint16_t heightOfLines(uint16_t lines) const;

    TypedText typedText;
    const UnicodeChar* wildcard1;
    const UnicodeChar* wildcard2;
    colortype color;
    int16_t linespace;
    uint8_t alpha;
    uint8_t indentation;
    TextRotation rotation;
    WideTextAction wideTextAction;
};

} // namespace hmi

#endif
