/*
 * Builds a strip across the top of the display, with a button at either end and a title between
 * them, and turns button clicks into screen changes. Both buttons share one callback, which tells
 * them apart by address and asks the application for the next or the previous screen.
 */
#include <gui/common/NavigationBar.hpp>

#include <gui/common/FrontendApplication.hpp>
#include <hmi/Color.hpp>
#include <hmi/hal/HAL.hpp>
#include <images/BitmapDatabase.hpp>

NavigationBar::NavigationBar() : clicked(this, &NavigationBar::buttonClicked)
{
    const hmi::int16 width = hmi::HAL::DISPLAY_WIDTH;
    setPosition(0, 0, width, HEIGHT);

    background.setPosition(0, 0, width, HEIGHT);
    background.setColor(hmi::Color::getColorFromRGB(24, 28, 40));
    add(background);

    previous.setBitmaps(hmi::Bitmap(BITMAP_BUTTON_LEFT_ID), hmi::Bitmap(BITMAP_BUTTON_LEFT_PRESSED_ID));
    previous.setXY(2, 2);
    previous.setAction(clicked);
    add(previous);

    next.setBitmaps(hmi::Bitmap(BITMAP_BUTTON_RIGHT_ID), hmi::Bitmap(BITMAP_BUTTON_RIGHT_PRESSED_ID));
    // The bitmaps must be set first, because x is derived from the button's width: a 40 wide
    // button on a 240 wide display lands at 198.
    next.setXY(width - next.getWidth() - 2, 2);
    next.setAction(clicked);
    add(next);

    title.setPosition(44, 10, width - 88, 24);
    title.setColor(hmi::Color::getColorFromRGB(255, 255, 255));
    add(title);
}

void NavigationBar::setTitle(hmi::TypedTextId id)
{
    title.setTypedText(hmi::TypedText(id));
}

void NavigationBar::buttonClicked(const hmi::AbstractButton& button)
{
    FrontendApplication& app = *static_cast<FrontendApplication*>(hmi::Application::getInstance());
    if (&button == &next)
    {
        app.gotoNextScreen();
    }
    else
    {
        app.gotoPreviousScreen();
    }
}
