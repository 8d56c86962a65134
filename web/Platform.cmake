# The web platform's part of the top-level configuration, read right after the platform is
# chosen: emscripten's settings for every target, and the test libraries built from the
# Debian sources they ship (nothing host-built is linked into a browser program).

if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "HMI_PLATFORM=web is built by emscripten: configure with 'cmake --preset web' "
                      "(Debian's toolchain file /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)")
endif()

# emcc puts its SDL 1 headers on every include path unless told the program uses no SDL, and
# <SDL.h> would then quietly be another SDL's API. Configuration fails if it is still found.
string(APPEND CMAKE_C_FLAGS " -sUSE_SDL=0")
string(APPEND CMAKE_CXX_FLAGS " -sUSE_SDL=0")
include(CheckIncludeFileCXX)
check_include_file_cxx(SDL.h HMI_WEB_COMPILER_SEES_SDL)
if(HMI_WEB_COMPILER_SEES_SDL)
  message(FATAL_ERROR "The web build still finds <SDL.h> on its include path")
endif()

# The site: the programs and their pages (web/CMakeLists.txt).
set(HMI_WEB_SITE ${CMAKE_BINARY_DIR}/site)

# Debian's emcc runs its JavaScript optimiser under the system's Node, which finds the acorn
# parser only in Debian's module folder.
if(EXISTS /usr/share/nodejs/acorn)
  set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
endif()
# Programs run under Node (the tests, ctest's listing of them): emscripten 3.1.6 loads the
# wasm file with fetch when there is one, which Node 18 and later have but cannot use on a
# file path.
find_program(HMI_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${HMI_NODE} --no-experimental-fetch)

if(HMI_BUILD_TESTS)
  # GoogleTest from the sources Debian's googletest package installs, without threads.
  set(HMI_GOOGLETEST_SOURCE /usr/src/googletest)
  if(NOT EXISTS ${HMI_GOOGLETEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "The web tests need GoogleTest's sources in ${HMI_GOOGLETEST_SOURCE} (Debian's googletest)")
  endif()
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${HMI_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  foreach(library gtest gtest_main gmock)
    target_compile_options(${library} PRIVATE -O1) # as the test programs (hmi_web_test)
    if(NOT TARGET GTest::${library})
      add_library(GTest::${library} ALIAS ${library})
    endif()
  endforeach()
  # The golden-image tests read and write PNG files with stb (Debian's libstb-dev, compiled in
  # from its header); nothing of the tests needs threads.
  if(NOT EXISTS /usr/include/stb/stb_image.h)
    message(FATAL_ERROR "The web tests need /usr/include/stb/stb_image.h (Debian's libstb-dev)")
  endif()
  add_library(hmi_web_png INTERFACE)
  target_include_directories(hmi_web_png SYSTEM INTERFACE /usr/include/stb)
  add_library(PNG::PNG ALIAS hmi_web_png)
  add_library(hmi_web_no_threads INTERFACE)
  add_library(Threads::Threads ALIAS hmi_web_no_threads)
endif()

# Drops the test sources that run the host's programs (the asset converters), render with the
# host's FreeType or test the host's file output: Node runs no processes, and the converters and
# the host output library are built for the host only. The desktop build tests them.
function(hmi_web_test_sources sources_var)
  set(kept "")
  foreach(source ${${sources_var}})
    file(STRINGS ${source} runs_tools
         REGEX "#include [<\"](tools/ToolRunner.hpp|ft2build.h|platform/hostio/[A-Za-z]+.hpp)[>\"]|std::system\\(")
    if(NOT runs_tools)
      list(APPEND kept ${source})
    endif()
  endforeach()
  set(${sources_var} ${kept} PARENT_SCOPE)
endfunction()

# A test program under Node: the repository and the build folder are the host's own folders
# (golden images, fonts, scratch files) at the same paths, everything else is emscripten's
# memory file system (so GoogleTest can redirect standard output into a file of its own);
# memory grows; death tests are reported as skipped (a death test needs a child process; the
# desktop suite runs them).
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/web_test_files.js @ONLY CONTENT [[
Module['preRun'] = (Module['preRun'] || []).concat([function () {
    ['@PROJECT_SOURCE_DIR@', '@CMAKE_BINARY_DIR@'].forEach(function (dir) {
        FS.mkdirTree(dir);
        FS.mount(NODEFS, { root: dir }, dir);
    });
}]);
]])
# The test programs are compiled and linked at -O1: the optimiser's passes over each linked
# program (binaryen's, at -O2 and above) would take most of the web build's time on a small
# machine, and the libraries they test keep the build's own optimisation.
function(hmi_web_test target)
  target_compile_options(${target} PRIVATE -O1 "SHELL:-include ${PROJECT_SOURCE_DIR}/tests/support/DeathTestsOnWeb.hpp")
  target_link_options(${target} PRIVATE -O1 -lnodefs.js "SHELL:--pre-js ${CMAKE_BINARY_DIR}/web_test_files.js"
                      -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sENVIRONMENT=node)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${CMAKE_BINARY_DIR}/web_test_files.js)
endfunction()
