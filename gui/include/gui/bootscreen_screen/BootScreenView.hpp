#ifndef GUI_BOOTSCREEN_SCREEN_BOOTSCREENVIEW_HPP
#define GUI_BOOTSCREEN_SCREEN_BOOTSCREENVIEW_HPP

#include <gui/bootscreen_screen/BootScreenPresenter.hpp>
#include <gui_generated/bootscreen_screen/BootScreenViewBase.hpp>

/// The boot screen's animation: the arc turns by ARC_STEP degrees at every tick.
class BootScreenView : public BootScreenViewBase
{
public:
    BootScreenView();
    virtual ~BootScreenView() {}

    virtual void setupScreen();
    virtual void tearDownScreen();

    virtual void funTickHandle();

    /// Degrees the arc advances per tick (180 degrees per second at 60 ticks).
    static const int ARC_STEP = 3;
};

#endif
