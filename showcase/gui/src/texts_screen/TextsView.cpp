/*
 * Stacks five sample texts and puts a counter with a button below them. Each text after the first
 * is placed from the measured height of the one above, so the layout follows however many lines
 * the texts wrap to. A click goes to the presenter, and the new count comes back through
 * showCount, which formats it into the buffer the counter's wildcard reads.
 */
#include <gui/texts_screen/TextsView.hpp>

#include <hmi/Color.hpp>
#include <images/BitmapDatabase.hpp>
#include <texts/TextKeysAndLanguages.hpp>

namespace
{
/// Places a text in a colour, its width fixed and its height taken from the text.
void place(hmi::TextArea& text, hmi::TypedTextId id, hmi::int16 x, hmi::int16 y, hmi::int16 width,
           hmi::colortype color)
{
    text.setTypedText(hmi::TypedText(id));
    text.setColor(color);
    text.setPosition(x, y, width, 0);
    text.setWideTextAction(hmi::WIDE_TEXT_WORDWRAP);
    // Comes last, since text, width and wrapping together decide how many lines there are to
    // measure.
    text.resizeHeightToCurrentText();
}
} // namespace

TextsView::TextsView() : TextsViewBase(), plusCallback(this, &TextsView::plusClicked)
{
    // The buffer must hold a terminated string before the counter is given it as wildcard.
    countText[0] = 0;
    __background.setColor(hmi::Color::getColorFromRGB(8, 10, 16));
    bar.setTitle(T_TITLE_TEXTS);
    add(bar);

    const hmi::colortype white = hmi::Color::getColorFromRGB(255, 255, 255);
    place(wrapped, T_WRAPPED, 10, 50, 220, white);
    add(wrapped);
    place(centered, T_CENTERED, 10, wrapped.getY() + wrapped.getHeight() + 8, 220,
          hmi::Color::getColorFromRGB(140, 220, 255));
    add(centered);
    place(rightAligned, T_RIGHT, 10, centered.getY() + centered.getHeight() + 8, 220,
          hmi::Color::getColorFromRGB(255, 200, 120));
    add(rightAligned);
    place(kerning, T_KERNING, 0, rightAligned.getY() + rightAligned.getHeight() + 8, 240, white);
    add(kerning);
    place(latin1, T_LATIN1, 0, kerning.getY() + kerning.getHeight() + 6, 240,
          hmi::Color::getColorFromRGB(170, 255, 170));
    add(latin1);

    counter.setTypedText(hmi::TypedText(T_COUNTER));
    counter.setColor(white);
    counter.setWildcard1(countText);
    counter.setPosition(0, 250, 240, 24);
    add(counter);

    plus.setBitmaps(hmi::Bitmap(BITMAP_BUTTON_PLUS_ID), hmi::Bitmap(BITMAP_BUTTON_PLUS_PRESSED_ID));
    plus.setXY(100, 278);
    plus.setAction(plusCallback);
    add(plus);
}

void TextsView::setupScreen()
{
    TextsViewBase::setupScreen();
}

void TextsView::tearDownScreen()
{
    TextsViewBase::tearDownScreen();
}

void TextsView::showCount(hmi::uint16 count)
{
    // Invalidated before and after the change, because the old and the new number can cover
    // different widths and both need redrawing.
    counter.invalidateContent();
    hmi::Unicode::snprintf(countText, sizeof(countText) / sizeof(countText[0]), "%u", count);
    counter.invalidateContent();
}

void TextsView::plusClicked(const hmi::AbstractButton&)
{
    presenter->increment();
}
