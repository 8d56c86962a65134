/*
 * The listener stays null until bind() is called; ticks do nothing.
 */
#include <gui/model/Model.hpp>
#include <gui/model/ModelListener.hpp>

Model::Model() : modelListener(0) {}

void Model::tick() {}
