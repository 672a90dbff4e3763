# Sends SIGTERM to a headless run once it is under way (its temporary registry folder exists, so
# the signal handler is in place whatever the machine's load): it must end through the ordered
# shutdown with exit 0, report its frames and leave no temporary registry folder behind.
# cmake -DPROGRAM=... -DDEMO=... -DWORK=... -P end_signal.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/tmp)
# The runs play a copy of the demo: the build's demo folder is never written.
file(COPY ${DEMO}/ DESTINATION ${WORK}/demo PATTERN SAVEDATA EXCLUDE)
set(DEMO ${WORK}/demo)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env SUNFABLE_BACKEND=headless SUNFABLE_REGISTRY=temporary
          TMPDIR=${WORK}/tmp XDG_CONFIG_HOME=${WORK}/config XDG_DATA_HOME=${WORK}/data
          SUNFABLE_HEADLESS_FRAMES=100000000
          bash -c "\"$0\" /DEBUGOFF \"$1\" & for i in $(seq 600); do compgen -G \"$2/sunfable-registry-*\" >/dev/null && break; sleep 0.1; done; sleep 0.5; kill -TERM $!; wait $!"
          ${PROGRAM} ${DEMO} ${WORK}/tmp
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors)
if(NOT result EQUAL 0 OR NOT output MATCHES "ran [0-9]+ frames headless")
  message(FATAL_ERROR "SIGTERM did not end the run in order: exit ${result}\n${output}${errors}")
endif()
file(GLOB left ${WORK}/tmp/sunfable-registry-*)
if(left)
  message(FATAL_ERROR "temporary registry folders left behind: ${left}")
endif()
