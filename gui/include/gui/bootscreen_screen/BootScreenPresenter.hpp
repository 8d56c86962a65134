#ifndef GUI_BOOTSCREEN_SCREEN_BOOTSCREENPRESENTER_HPP
#define GUI_BOOTSCREEN_SCREEN_BOOTSCREENPRESENTER_HPP

#include <gui/model/ModelListener.hpp>
#include <mvp/Presenter.hpp>

class BootScreenView;

/// The boot screen's presenter. The screen has no data to show, so it does nothing of its
/// own beyond linking the view and the model.
class BootScreenPresenter : public hmi::Presenter, public ModelListener
{
public:
    explicit BootScreenPresenter(BootScreenView& v);
    virtual ~BootScreenPresenter() {}

    virtual void activate();
    virtual void deactivate();

private:
    [[maybe_unused]] BootScreenView& view; ///< The screen's view; this presenter has nothing to tell it yet.
};

#endif
