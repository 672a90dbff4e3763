# Runs the program headless with bad start-up input: each run must stop at once with exit
# status 2 and say why, instead of running the demo or ending as if all went well.
# cmake -DPROGRAM=... -DDEMO=... -DWORK=... -P bad_start_input.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
# The runs play a copy of the demo: the build's demo folder is never written.
file(COPY ${DEMO}/ DESTINATION ${WORK}/demo PATTERN SAVEDATA EXCLUDE)
set(DEMO ${WORK}/demo)
set(base SUNFABLE_BACKEND=headless SUNFABLE_REGISTRY=temporary XDG_CONFIG_HOME=${WORK}/config
    XDG_DATA_HOME=${WORK}/data)

function(expect_refused what expected)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env ${base} ${ARGN}
    WORKING_DIRECTORY ${WORK}
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors)
  if(NOT result EQUAL 2 OR NOT errors MATCHES "${expected}")
    message(FATAL_ERROR "${what}: exit ${result}, wanted 2 and \"${expected}\"\n${output}${errors}")
  endif()
endfunction()

expect_refused("a missing folder given by an absolute path" "neither a game folder nor a switch"
               ${PROGRAM} ${WORK}/no/such/game)
expect_refused("a missing relative folder" "neither a game folder nor a switch"
               ${PROGRAM} /DEBUGOFF missing-game)
expect_refused("a frame count that is no number" "SUNFABLE_HEADLESS_FRAMES"
               SUNFABLE_HEADLESS_FRAMES=abc ${PROGRAM} ${DEMO})
expect_refused("a clock step out of range" "SUNFABLE_HEADLESS_CLOCK_STEP"
               SUNFABLE_HEADLESS_CLOCK_STEP=-5 ${PROGRAM} ${DEMO})
expect_refused("a missing input script" "SUNFABLE_HEADLESS_INPUT"
               SUNFABLE_HEADLESS_INPUT=${WORK}/missing.txt ${PROGRAM} ${DEMO})
expect_refused("capture polls that are no numbers" "SUNFABLE_CAPTURE_AT"
               SUNFABLE_CAPTURE_AT=soon ${PROGRAM} ${DEMO})
