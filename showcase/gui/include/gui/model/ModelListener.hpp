#ifndef GUI_MODEL_MODELLISTENER_HPP
#define GUI_MODEL_MODELLISTENER_HPP

#include <gui/model/Model.hpp>

/// Second base of every presenter: how the model reaches the current screen's presenter.
class ModelListener
{
public:
    ModelListener() : model(0) {}
    virtual ~ModelListener() {}

    void bind(Model* m) { model = m; }

    /// The model's counter changed.
    virtual void countChanged(hmi::uint16 /*count*/) {}

protected:
    Model* model;
};

#endif
