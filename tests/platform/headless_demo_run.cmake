# Runs the program headless on the demo folder: a scripted close ends it after three frames. It
# must exit 0, write the capture asked for and the last frame, and say where the last frame went.
# cmake -DPROGRAM=... -DDEMO=... -DWORK=... -DLAST_FRAME=... -P headless_demo_run.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(REMOVE ${LAST_FRAME})
file(WRITE ${WORK}/input.txt "# the player closes the window\n4 close\n")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env SUNFABLE_BACKEND=headless SUNFABLE_HEADLESS_FRAMES=10
          XDG_CONFIG_HOME=${WORK}/config XDG_DATA_HOME=${WORK}/data
          SUNFABLE_HEADLESS_INPUT=${WORK}/input.txt SUNFABLE_CAPTURE=${WORK}
          SUNFABLE_CAPTURE_AT=3 ${PROGRAM} /DEBUGOFF ${DEMO}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "exit ${result}\n${output}${errors}")
endif()
if(NOT output MATCHES "ran 3 frames headless")
  message(FATAL_ERROR "the scripted close did not end the run after 3 frames\n${output}")
endif()
if(NOT EXISTS ${WORK}/frame00003.png)
  message(FATAL_ERROR "no capture of poll 3\n${output}${errors}")
endif()
string(FIND "${output}" "last frame written to ${LAST_FRAME}" reported)
if(NOT EXISTS ${LAST_FRAME} OR reported EQUAL -1)
  message(FATAL_ERROR "last frame not written or not reported\n${output}${errors}")
endif()
