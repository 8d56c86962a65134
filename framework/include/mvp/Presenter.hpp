#ifndef HMI_MVP_PRESENTER_HPP
#define HMI_MVP_PRESENTER_HPP

namespace hmi
{
/// Base of every presenter. A presenter lives in the presenter partition of the heap from
/// the screen switch that builds it until the next one; `activate` runs once its view is set
/// up, `deactivate` before the view is torn down.
class Presenter
{
public:
    virtual void activate() {}
    virtual void deactivate() {}
    virtual ~Presenter() {}

protected:
    Presenter() {}
};

} // namespace hmi

#endif
