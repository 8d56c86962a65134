# The new-screen walk-through of the README on a copy of the showcase (run.sh says what it
# checks). It builds the copy against this build's libraries, so it needs them built, and with
# the same sanitizers when this build has them.
if(TARGET showcase)
  add_test(NAME NewScreen.TheReadmeWalkThroughBuildsAScreenThatIsReachedDrawnAndLeft
           COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/run.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR} ${HMI_SANITIZE})
  set_tests_properties(NewScreen.TheReadmeWalkThroughBuildsAScreenThatIsReachedDrawnAndLeft
                       PROPERTIES TIMEOUT 600 RUN_SERIAL TRUE)
endif()
