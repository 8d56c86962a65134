# The window tests read the X screen itself (Xlib), to see what a person sees.
if(TARGET test_e2e)
  find_package(X11 REQUIRED)
  target_link_libraries(test_e2e PRIVATE X11::X11)
endif()
