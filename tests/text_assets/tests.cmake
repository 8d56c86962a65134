# The text-asset tests run the text and font converters.
foreach(tool textconvert fontconvert)
  if(TARGET ${tool})
    add_dependencies(test_text_assets ${tool})
  endif()
endforeach()
