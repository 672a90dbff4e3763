# A whole headless run of a copy of the demo that the player closes: its ordered shutdown must
# leave the system save "<program name>.sav" in the game's save folder, the whole record with its
# tag and version.
# cmake -DPROGRAM=... -DDEMO=... -DWORK=... -P system_save_run.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${DEMO}/ DESTINATION ${WORK}/game)
file(REMOVE_RECURSE ${WORK}/game/SAVEDATA)
file(WRITE ${WORK}/input.txt "# the player closes the window\n3 close\n")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env SUNFABLE_BACKEND=headless SUNFABLE_REGISTRY=temporary
          SUNFABLE_HEADLESS_FRAMES=10 SUNFABLE_HEADLESS_INPUT=${WORK}/input.txt
          XDG_CONFIG_HOME=${WORK}/config XDG_DATA_HOME=${WORK}/data
          ${PROGRAM} /DEBUGOFF ${WORK}/game
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "exit ${result}\n${output}${errors}")
endif()
file(GLOB saves ${WORK}/game/SAVEDATA/*.sav)
list(FILTER saves INCLUDE REGEX "/[A-Z]+\\.sav$")
list(LENGTH saves count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "no system save in the save folder: ${saves}\n${output}${errors}")
endif()
file(SIZE ${saves} size)
file(READ ${saves} tag OFFSET 24 LIMIT 16 HEX)
file(READ ${saves} head LIMIT 8 HEX)
if(NOT size EQUAL 24876 OR NOT tag STREQUAL "56594b5f53595354454d5f5341564500" OR NOT head STREQUAL "2c61000012270000")
  message(FATAL_ERROR "the system save is not a whole record: ${size} bytes, tag ${tag}, ${head}")
endif()
