/*
 * Keeps the count and reports each increment to the listener, if one is set.
 */
#include <gui/model/Model.hpp>
#include <gui/model/ModelListener.hpp>

Model::Model() : modelListener(0), count(0) {}

void Model::tick() {}

void Model::increment()
{
    ++count;
    if (modelListener)
    {
        modelListener->countChanged(count);
    }
}
