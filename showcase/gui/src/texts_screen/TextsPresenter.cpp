/*
 * Passes the view's increments to the model and the model's count back to the view, which also
 * gets the current count on activation.
 */
#include <gui/texts_screen/TextsPresenter.hpp>

#include <gui/texts_screen/TextsView.hpp>

TextsPresenter::TextsPresenter(TextsView& v) : view(v) {}

void TextsPresenter::activate()
{
    view.showCount(model->getCount());
}

void TextsPresenter::deactivate() {}

void TextsPresenter::countChanged(hmi::uint16 count)
{
    view.showCount(count);
}

void TextsPresenter::increment()
{
    model->increment();
}
