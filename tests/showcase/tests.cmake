# The showcase's animated screens at a fixed frame, run headless on simulated time, against
# golden images: the moving parts that the end-to-end runs in a window can only check for
# moving. Each input script swipes to the left from the first screen to the one named; the
# run ends 45 frames after the last swipe.
if(TARGET showcase)
  foreach(entry Dynamic:dynamic:80 TextureMap:texturemap:100 Video:video:120 Canvas:canvas:140)
    string(REPLACE ":" ";" parts ${entry})
    list(GET parts 0 name)
    list(GET parts 1 screen)
    list(GET parts 2 frames)
    add_test(NAME Showcase.The${name}ScreenAtFrame${frames}IsItsGoldenImage
             COMMAND $<TARGET_FILE:showcase> --headless --frames ${frames}
                     --input ${CMAKE_CURRENT_LIST_DIR}/to_${screen}.txt
                     --screenshot ${CMAKE_BINARY_DIR}/tests/showcase_${screen}.png
                     --compare ${CMAKE_CURRENT_LIST_DIR}/${screen}_frame${frames}.png)
  endforeach()

  # The committed assets and generated bases are what the regenerate scripts and newscreen make
  # (regenerate.sh). The scripts build their tools in this build folder, so this runs alone.
  add_test(NAME Showcase.TheCommittedAssetsAreWhatTheirScriptsMake
           COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/regenerate.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
  set_tests_properties(Showcase.TheCommittedAssetsAreWhatTheirScriptsMake PROPERTIES RUN_SERIAL TRUE)

  # Starting at a screen by name (any case), the arrow keys of a script, and a name the program
  # lacks, which lists the screens of screens.txt (status 2).
  add_test(NAME Showcase.StartsAtTheScreenNamedOnTheCommandLine
           COMMAND $<TARGET_FILE:showcase> --headless --frames 3 --screen bitmaps
                   --compare ${CMAKE_SOURCE_DIR}/tests/e2e/showcase/bitmaps.png)
  add_test(NAME Showcase.TheArrowKeysOfAScriptGoToTheNeighbouringScreens
           COMMAND $<TARGET_FILE:showcase> --headless --frames 10
                   --input ${CMAKE_CURRENT_LIST_DIR}/arrow_keys.txt
                   --compare ${CMAKE_SOURCE_DIR}/tests/e2e/showcase/bitmaps.png)
  add_test(NAME Showcase.AnUnknownScreenNameListsTheScreensAndEndsWithStatusTwo
           COMMAND sh -c "'$<TARGET_FILE:showcase>' --headless --frames 3 --screen Nowhere 2>&1; echo status $?")
  set_tests_properties(Showcase.AnUnknownScreenNameListsTheScreensAndEndsWithStatusTwo PROPERTIES
                       PASS_REGULAR_EXPRESSION "norvax_showcase: --screen: there is no screen 'Nowhere'; the screens are Texts, Bitmaps, Dynamic, TextureMap, Video, Canvas[^\n]*\nstatus 2")
endif()
