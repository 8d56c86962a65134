#ifndef GUI_BITMAPS_SCREEN_BITMAPSPRESENTER_HPP
#define GUI_BITMAPS_SCREEN_BITMAPSPRESENTER_HPP

#include <gui/model/ModelListener.hpp>
#include <mvp/Presenter.hpp>

class BitmapsView;

/// The Bitmaps screen's presenter: between its view and the model.
class BitmapsPresenter : public hmi::Presenter, public ModelListener
{
public:
    explicit BitmapsPresenter(BitmapsView& v);
    virtual ~BitmapsPresenter() {}

    virtual void activate();
    virtual void deactivate();

private:
    [[maybe_unused]] BitmapsView& view; ///< Not used yet: this screen has nothing to tell its view.
};

#endif
