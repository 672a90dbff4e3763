# Runs the program on the demo in a virtual X display with a sound driver that does not exist:
# the sound-device error box comes up, and an end request (SIGTERM) while it waits must close it
# and end the program through its ordered shutdown with exit 0, printing nothing on stderr. The
# box is the child that stays: SDL's start may run a helper that ends at once.
# Run under xvfb-run. cmake -DPROGRAM=... -DDEMO=... -DWORK=... -P no_sound_device_run.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/runtime)
file(COPY ${DEMO}/ DESTINATION ${WORK}/demo PATTERN SAVEDATA EXCLUDE)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env SUNFABLE_BACKEND=sdl SDL_AUDIODRIVER=no_such_driver
          SUNFABLE_REGISTRY=temporary XDG_CONFIG_HOME=${WORK}/config XDG_DATA_HOME=${WORK}/data
          XDG_RUNTIME_DIR=${WORK}/runtime ASAN_OPTIONS=detect_leaks=0
          bash -c "\"$0\" /DEBUGOFF \"$1\" & for i in $(seq 600); do pgrep -P $! >/dev/null && sleep 0.3 && pgrep -P $! >/dev/null && break; sleep 0.1; done; pgrep -P $! >/dev/null || echo 'no box came up' >&2; sleep 0.5; kill -TERM $!; wait $!"
          ${PROGRAM} ${WORK}/demo
  WORKING_DIRECTORY ${WORK}
  TIMEOUT 120
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors)
if(NOT result EQUAL 0 OR NOT errors STREQUAL "")
  message(FATAL_ERROR "the run without a sound device did not end cleanly: exit ${result}\n${output}${errors}")
endif()
