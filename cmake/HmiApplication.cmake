# The parts of an application's build that every application shares; the top-level
# CMakeLists.txt and a build of a copy of an application against an existing build
# (tests/newscreen) include this file.

get_filename_component(HMI_REPOSITORY ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)

# The generated support every application has (start-up, text tables, font provider, flash
# reader, vector-font buffers), compiled against the headers of the application it serves:
# call hmi_add_application_support(TARGET) after the application's own include folders, so
# that its generated headers shadow the specified application's that these folders also hold.
set(HMI_APPLICATION_SUPPORT_SOURCES
    ${HMI_REPOSITORY}/generated/simulator/src/HmiInit.cpp
    ${HMI_REPOSITORY}/generated/texts/src/ApplicationTextTables.cpp
    ${HMI_REPOSITORY}/generated/fonts/src/ApplicationFontProvider.cpp
    ${HMI_REPOSITORY}/generated/fonts/src/SimulatorFlashDataReader.cpp
    ${HMI_REPOSITORY}/generated/fonts/src/VectorFontRendererBuffers.cpp)
function(hmi_add_application_support target)
  target_sources(${target} PRIVATE ${HMI_APPLICATION_SUPPORT_SOURCES})
  target_include_directories(${target} PUBLIC ${HMI_REPOSITORY}/generated/fonts/include
                             ${HMI_REPOSITORY}/generated/texts/include
                             ${HMI_REPOSITORY}/generated/simulator/include)
endfunction()

# hmi_add_program(TARGET OUTPUT_NAME NAME [BOARD_NAME NAME] [PANEL_NAME NAME] [WEB_NAME NAME]
#                 SOURCES SOURCE... LIBRARIES LIBRARY...)
#
# One program of an application on the platform of the build (HMI_PLATFORM), from its main()
# (SOURCES, the same on every platform: it calls hmi::runApplication) and its application
# libraries (LIBRARIES, which link only the core and the driver). The platform's part is added
# here: on sdl2 the simulator's entry (hmi_simulator) and video decoder (hmi_mjpeg), giving
# bin/OUTPUT_NAME; on board the board's entry (hmi_board_main) with, in bin/BOARD_NAME.elf, the
# checked set-up that takes the simulator's headless options from the host (hmi_board_check),
# and in bin/BOARD_NAME_plain.elf the plain one that runs as on the device (hmi_board_plain);
# with HMI_BOARD_PANEL and PANEL_NAME also bin/PANEL_NAME.elf and bin/PANEL_NAME_plain.elf, the
# same on a board whose display is an SPI panel (hmi_board_panel_main);
# on web the page's entry (hmi_webentry), giving WEB_NAME.js and WEB_NAME.wasm in the site of
# the pages (web/CMakeLists.txt).
function(hmi_add_program target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "OUTPUT_NAME;BOARD_NAME;PANEL_NAME;WEB_NAME" "SOURCES;LIBRARIES")
  if(NOT ARG_BOARD_NAME)
    set(ARG_BOARD_NAME ${ARG_OUTPUT_NAME})
  endif()
  if(NOT ARG_WEB_NAME)
    set(ARG_WEB_NAME ${ARG_OUTPUT_NAME})
  endif()
  if(HMI_PLATFORM STREQUAL "sdl2")
    add_executable(${target} ${ARG_SOURCES})
    # The entry comes before the application that defines what it calls.
    target_link_libraries(${target} PRIVATE hmi_simulator ${ARG_LIBRARIES} hmi_mjpeg)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME ${ARG_OUTPUT_NAME} HMI_LAYER simulator
                          RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  elseif(HMI_PLATFORM STREQUAL "board")
    set(entries hmi_board_main)
    if(HMI_BOARD_PANEL AND ARG_PANEL_NAME)
      list(APPEND entries hmi_board_panel_main)
    endif()
    foreach(entry ${entries})
      set(base ${target})
      set(image ${ARG_BOARD_NAME})
      if(entry STREQUAL "hmi_board_panel_main")
        set(base ${target}_panel)
        set(image ${ARG_PANEL_NAME})
      endif()
      foreach(variant check plain)
        if(variant STREQUAL "check")
          set(name ${base})
          set(output ${image})
        else()
          set(name ${base}_plain)
          set(output ${image}_plain)
        endif()
        add_executable(${name} ${ARG_SOURCES})
        target_link_libraries(${name} PRIVATE ${entry} ${ARG_LIBRARIES} hmi_board_${variant})
        target_link_options(${name} PRIVATE -Wl,-Map=${CMAKE_BINARY_DIR}/bin/${output}.map)
        set_target_properties(${name} PROPERTIES OUTPUT_NAME ${output} SUFFIX .elf HMI_LAYER firmware
                              RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
      endforeach()
    endforeach()
  elseif(HMI_PLATFORM STREQUAL "web")
    add_executable(${target} ${ARG_SOURCES})
    target_link_libraries(${target} PRIVATE hmi_webentry ${ARG_LIBRARIES})
    hmi_web_program(${target} ${ARG_WEB_NAME})
  endif()
endfunction()
