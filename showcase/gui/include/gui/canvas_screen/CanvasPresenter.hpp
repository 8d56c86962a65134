#ifndef GUI_CANVAS_SCREEN_CANVASPRESENTER_HPP
#define GUI_CANVAS_SCREEN_CANVASPRESENTER_HPP

#include <gui/model/ModelListener.hpp>
#include <mvp/Presenter.hpp>

class CanvasView;

/// The Canvas screen's presenter: between its view and the model.
class CanvasPresenter : public hmi::Presenter, public ModelListener
{
public:
    explicit CanvasPresenter(CanvasView& v);
    virtual ~CanvasPresenter() {}

    virtual void activate();
    virtual void deactivate();

private:
    [[maybe_unused]] CanvasView& view; ///< Not used yet: this screen has nothing to tell its view.
};

#endif
