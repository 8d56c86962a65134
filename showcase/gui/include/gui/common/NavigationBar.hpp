#ifndef GUI_COMMON_NAVIGATIONBAR_HPP
#define GUI_COMMON_NAVIGATIONBAR_HPP

#include <hmi/Callback.hpp>
#include <hmi/TypedText.hpp>
#include <hmi/containers/Container.hpp>
#include <hmi/widgets/Box.hpp>
#include <hmi/widgets/Button.hpp>
#include <hmi/widgets/TextArea.hpp>

/// The strip along the top of every showcase screen: the screen's title between a button to
/// the previous screen (left) and one to the next (right). The buttons ask the application
/// for the neighbouring screen; the switch follows at the next frame.
class NavigationBar : public hmi::Container
{
public:
    NavigationBar();
    virtual ~NavigationBar() {}

    static const hmi::int16 HEIGHT = 44;

    void setTitle(hmi::TypedTextId id);

private:
    void buttonClicked(const hmi::AbstractButton& button);

    hmi::Box background;
    hmi::TextArea title;
    hmi::Button previous;
    hmi::Button next;
    hmi::Callback<NavigationBar, const hmi::AbstractButton&> clicked;
};

#endif
