# The regeneration test runs assets/images/regenerate.sh with the tools of this build.
foreach(tool imageconvert norvaxlogo)
  if(TARGET ${tool})
    add_dependencies(test_image_assets ${tool})
  endif()
endforeach()
