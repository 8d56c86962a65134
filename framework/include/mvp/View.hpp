#ifndef HMI_MVP_VIEW_HPP
#define HMI_MVP_VIEW_HPP

#include <hmi/Screen.hpp>

namespace hmi
{
/// A screen that knows its presenter. The screen switch binds the two after building both.
template <class T> class View : public Screen
{
public:
    View() : presenter(0) {}

    void bind(T& newPresenter) { presenter = &newPresenter; }

protected:
    T* presenter;
};

} // namespace hmi

#endif
