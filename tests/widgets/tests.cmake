# The widget tests draw their texts with a font of their own, written by the converter.
file(GLOB widget_test_fonts CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/fonts/*.cpp)
target_sources(test_widgets PRIVATE ${widget_test_fonts})
target_include_directories(test_widgets PRIVATE ${CMAKE_CURRENT_LIST_DIR}/fonts/include)
