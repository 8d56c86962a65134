#ifndef GUI_DYNAMIC_SCREEN_DYNAMICPRESENTER_HPP
#define GUI_DYNAMIC_SCREEN_DYNAMICPRESENTER_HPP

#include <gui/model/ModelListener.hpp>
#include <mvp/Presenter.hpp>

class DynamicView;

/// The Dynamic screen's presenter: between its view and the model.
class DynamicPresenter : public hmi::Presenter, public ModelListener
{
public:
    explicit DynamicPresenter(DynamicView& v);
    virtual ~DynamicPresenter() {}

    virtual void activate();
    virtual void deactivate();

private:
    [[maybe_unused]] DynamicView& view; ///< Not used yet: this screen has nothing to tell its view.
};

#endif
