#ifndef TESTS_FONTS_GENERATEDFONTS_HPP
#define TESTS_FONTS_GENERATEDFONTS_HPP

// The accessors of the test fonts in this folder. Every table the font converter writes
// includes <fonts/GeneratedFonts.hpp> for its accessor's declaration; the font tests build
// their tables against this header, so they need nothing of the application's fonts.

#include <hmi/CompressedMappedFont.hpp>
#include <hmi/CompressedUnmappedDataFont.hpp>
#include <hmi/GeneratedFont.hpp>
#include <hmi/UnmappedDataFont.hpp>

hmi::GeneratedFont& getFont_test_generated();
hmi::UnmappedDataFont& getFont_test_unmapped();
hmi::CompressedMappedFont& getFont_test_compressed();
hmi::CompressedUnmappedDataFont& getFont_test_compressed_unmapped();

#endif
