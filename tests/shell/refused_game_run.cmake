# Runs the program headless on folders that hold no game, and on the demo with a start scene it
# does not have: each run must end with status 1 and a line on stderr naming the folder, and a
# folder without a game must be left as it was (no save folder, no files).
# cmake -DPROGRAM=... -DDEMO=... -DWORK=... -P refused_game_run.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/empty ${WORK}/config_only)
file(WRITE ${WORK}/empty/readme.txt "no game here\n")
file(WRITE ${WORK}/config_only/Gameexe.ini "#CAPTION=\"no scenes\"\n")
file(COPY ${DEMO}/ DESTINATION ${WORK}/demo PATTERN SAVEDATA EXCLUDE)
set(environment SUNFABLE_BACKEND=headless SUNFABLE_HEADLESS_FRAMES=30
    XDG_CONFIG_HOME=${WORK}/config XDG_DATA_HOME=${WORK}/data)

function(expect_refused what folder expected)
  file(GLOB_RECURSE before LIST_DIRECTORIES true RELATIVE ${folder} ${folder}/*)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env ${environment} ${PROGRAM} ${ARGN} ${folder}
    WORKING_DIRECTORY ${WORK}
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors)
  if(NOT result EQUAL 1 OR NOT errors MATCHES "${folder}: ${expected}")
    message(FATAL_ERROR "${what}: exit ${result}, wanted 1 and \"${folder}: ${expected}\"\n${output}${errors}")
  endif()
  if(NOT "${ARGN}" MATCHES "SEEN")
    file(GLOB_RECURSE after LIST_DIRECTORIES true RELATIVE ${folder} ${folder}/*)
    if(NOT after STREQUAL before)
      message(FATAL_ERROR "${what}: the run wrote into ${folder}: ${after}")
    endif()
  endif()
endfunction()

expect_refused("a folder without Gameexe.ini" ${WORK}/empty "the folder holds no Gameexe.ini")
expect_refused("a configuration without scenes" ${WORK}/config_only "the folder holds no scenes")
expect_refused("a start scene the game does not have" ${WORK}/demo
               "the start scene 2 cannot be loaded" /SEEN0002)
