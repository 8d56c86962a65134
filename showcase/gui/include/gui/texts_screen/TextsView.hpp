#ifndef GUI_TEXTS_SCREEN_TEXTSVIEW_HPP
#define GUI_TEXTS_SCREEN_TEXTSVIEW_HPP

#include <gui/common/NavigationBar.hpp>
#include <gui/texts_screen/TextsPresenter.hpp>
#include <gui_generated/texts_screen/TextsViewBase.hpp>
#include <hmi/Unicode.hpp>
#include <hmi/widgets/Button.hpp>
#include <hmi/widgets/TextArea.hpp>

/// Text in the three fonts: a wrapped paragraph, centred and right aligned lines, a kerned
/// line in the large serif font, accented Latin-1 letters, and a counter shown through a
/// wildcard that counts the presses of the plus button (kept by the model).
class TextsView : public TextsViewBase
{
public:
    TextsView();
    virtual ~TextsView() {}

    virtual void setupScreen();
    virtual void tearDownScreen();

    /// Shows the count in the counter's wildcard, redrawing only the counter's text.
    void showCount(hmi::uint16 count);

private:
    void plusClicked(const hmi::AbstractButton& button);

    NavigationBar bar;
    hmi::TextArea wrapped;
    hmi::TextArea centered;
    hmi::TextArea rightAligned;
    hmi::TextArea kerning;
    hmi::TextArea latin1;
    hmi::TextArea counter;
    hmi::Button plus;
    hmi::Callback<TextsView, const hmi::AbstractButton&> plusCallback;
    hmi::UnicodeChar countText[8];
};

#endif
