#ifndef GUI_MODEL_MODEL_HPP
#define GUI_MODEL_MODEL_HPP

#include <hmi/hal/Types.hpp>

class ModelListener;

/// The showcase's model: the state that outlives a screen. It lives in the heap for the whole
/// run; the presenter of the current screen is bound to it as its listener at every switch.
class Model
{
public:
    Model();

    void bind(ModelListener* listener) { modelListener = listener; }

    /// Called once per frame before the application's own tick.
    void tick();

    /// The counter of the texts screen: how often its button was pressed, kept across
    /// screen switches. Each change is reported to the listener.
    hmi::uint16 getCount() const { return count; }
    void increment();

protected:
    ModelListener* modelListener;
    hmi::uint16 count;
};

#endif
