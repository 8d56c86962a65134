# The text-asset tests run the text converter.
if(TARGET textconvert)
  add_dependencies(test_text_assets textconvert)
endif()
