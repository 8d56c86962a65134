#ifndef GUI_TEXTS_SCREEN_TEXTSPRESENTER_HPP
#define GUI_TEXTS_SCREEN_TEXTSPRESENTER_HPP

#include <gui/model/ModelListener.hpp>
#include <mvp/Presenter.hpp>

class TextsView;

/// Between the texts screen and the model's counter: a press of the plus button counts in
/// the model, and every change of the count is shown by the view.
class TextsPresenter : public hmi::Presenter, public ModelListener
{
public:
    explicit TextsPresenter(TextsView& v);
    virtual ~TextsPresenter() {}

    /// Shows the count the model holds.
    virtual void activate();
    virtual void deactivate();

    virtual void countChanged(hmi::uint16 count);

    void increment();

private:
    TextsView& view;
};

#endif
