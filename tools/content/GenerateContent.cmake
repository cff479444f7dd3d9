# cmake -DGENERATOR=<kelvara-content> -DPACK=<folder> -DOUT=<folder> -P GenerateContent.cmake:
# writes the content pack afresh into PACK, which nothing else writes into (the tests copy it
# from there), and a copy of it into OUT, where the game runs on it and keeps its progress. A
# save file that the game has written in OUT is kept: rebuilding must not lose the player's
# progress.
file(REMOVE_RECURSE "${PACK}")
execute_process(COMMAND "${GENERATOR}" "${PACK}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  # a half-written pack is not taken for a made one at the next build
  file(REMOVE_RECURSE "${PACK}")
  message(FATAL_ERROR "the content pack was not written (${result})")
endif()
file(REMOVE_RECURSE "${OUT}/data")
set(save "${OUT}/SaveGame.bin")
if(EXISTS "${save}")
  file(RENAME "${save}" "${save}.kept")
endif()
file(COPY "${PACK}/" DESTINATION "${OUT}")
if(EXISTS "${save}.kept")
  file(RENAME "${save}.kept" "${save}")
endif()
