#ifndef GUI_MODEL_MODEL_HPP
#define GUI_MODEL_MODEL_HPP

class ModelListener;

/// The application's one model. It lives in the heap for the whole run; the presenter of the
/// current screen is bound to it as its listener at every screen switch.
class Model
{
public:
    Model();

    void bind(ModelListener* listener) { modelListener = listener; }

    ModelListener* getModelListener() const { return modelListener; }

    /// Called once per frame before the application's own tick. Nothing to do here yet.
    void tick();

protected:
    ModelListener* modelListener;
};

#endif
