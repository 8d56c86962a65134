# The README's recipes run as pasted, on a pristine copy of the committed tree (the scripts
# say what each checks). The CI recipe configures and builds the simulator in its copy, so it
# runs alone. The copies are built without sanitizers whatever this build has, so a sanitizer
# build does not run them again.
if(TARGET simulator AND NOT HMI_SANITIZE)
  add_test(NAME Recipes.TheCIRecipeRunsAsPastedOnAFreshCopy
           COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/ci_recipe.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
  set_tests_properties(Recipes.TheCIRecipeRunsAsPastedOnAFreshCopy PROPERTIES TIMEOUT 1200 RUN_SERIAL TRUE)
endif()
if(TARGET simulator)
  add_test(NAME Recipes.WatchRebuildsAndRestartsOnASaveAndKeepsTheProgramOnAFailedBuild
           COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/watch.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
  set_tests_properties(Recipes.WatchRebuildsAndRestartsOnASaveAndKeepsTheProgramOnAFailedBuild
                       PROPERTIES TIMEOUT 120)
endif()
if(TARGET simulator AND NOT HMI_SANITIZE)
  add_test(NAME Recipes.ANewApplicationIsMadeBuiltAndStartedByTheReadmeCommands
           COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/new_app.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
  set_tests_properties(Recipes.ANewApplicationIsMadeBuiltAndStartedByTheReadmeCommands
                       PROPERTIES TIMEOUT 1200 RUN_SERIAL TRUE)
endif()
