# cmake -DGENERATOR=<kelvara-content> -DOUT=<folder> -P GenerateContent.cmake:
# writes the content pack afresh into OUT. A save file that the game has
# written there is kept: rebuilding must not lose the player's progress.
file(REMOVE_RECURSE "${OUT}/data")
set(save "${OUT}/SaveGame.bin")
if(EXISTS "${save}")
  file(RENAME "${save}" "${save}.kept")
endif()
execute_process(COMMAND "${GENERATOR}" "${OUT}" RESULT_VARIABLE result)
if(EXISTS "${save}.kept")
  file(RENAME "${save}.kept" "${save}")
endif()
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the content pack was not written (${result})")
endif()
