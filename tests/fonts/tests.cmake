# The font tests also exercise the converter: its glyph compressor is compiled in, the
# converter executable is run, and FreeType renders the reference glyphs.
target_sources(test_fonts PRIVATE ${CMAKE_SOURCE_DIR}/tools/fontconvert/GlyphCompressor.cpp)
target_include_directories(test_fonts PRIVATE ${CMAKE_SOURCE_DIR}/tools)
if(FREETYPE_FOUND)
  target_link_libraries(test_fonts PRIVATE Freetype::Freetype)
endif()
if(TARGET fontconvert)
  add_dependencies(test_fonts fontconvert)
endif()
# Small fonts of every class, written by the converter and read back by the tests.
file(GLOB test_font_tables CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tables/*.cpp)
target_sources(test_fonts PRIVATE ${test_font_tables})
target_include_directories(test_fonts PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tables/include)
