#ifndef FONTS_GENERATEDFONTS_HPP
#define FONTS_GENERATEDFONTS_HPP

// Generated: the accessors of the application's fonts. Each creates its font on the first
// call (a function-local static) and returns the same object afterwards.

#include <hmi/UnmappedDataFont.hpp>

hmi::UnmappedDataFont& getFont_sans_20_4bpp(); ///< font id 0
hmi::UnmappedDataFont& getFont_sans_40_4bpp(); ///< font id 1
hmi::UnmappedDataFont& getFont_sans_10_4bpp(); ///< font id 2

#endif
