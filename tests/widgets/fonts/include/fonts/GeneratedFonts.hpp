#ifndef TESTS_WIDGETS_GENERATEDFONTS_HPP
#define TESTS_WIDGETS_GENERATEDFONTS_HPP

// The accessor of the widget tests' font. The table the font converter writes includes
// <fonts/GeneratedFonts.hpp> for its accessor's declaration; the widget tests build it against
// this header, so they need nothing of the application's fonts.

#include <hmi/GeneratedFont.hpp>

hmi::GeneratedFont& getFont_widgets_sans_12();

#endif
