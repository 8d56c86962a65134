#ifndef TEXTS_APPLICATIONTEXTTABLES_HPP
#define TEXTS_APPLICATIONTEXTTABLES_HPP

// The application's text tables (the output of textconvert) in the form Texts reads them;
// start-up registers them with hmi::Texts::setTables().

#include <hmi/TextTables.hpp>

const hmi::TextTables& applicationTextTables();

#endif
