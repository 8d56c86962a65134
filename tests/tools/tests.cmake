# The converter tests run the tool executables: build them with the test.
if(TARGET test_tools)
  foreach(tool imageconvert norvaxlogo fontconvert textconvert videomaker showcaseart newscreen)
    if(TARGET ${tool})
      add_dependencies(test_tools ${tool})
    endif()
  endforeach()
endif()
