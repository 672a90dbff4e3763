# Runs the image tool on a file that is not a PNG: it must fail with a message naming the file and
# leave no image behind.
# cmake -DTOOL=... -DWORK=... -P png_g00_refusal.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/bad.png "not a picture\n")
execute_process(COMMAND ${TOOL} ${WORK}/bad.png ${WORK}/bad.g00
                RESULT_VARIABLE result
                ERROR_VARIABLE errors)
if(result EQUAL 0 OR NOT errors MATCHES "bad.png: not a PNG that can be read")
  message(FATAL_ERROR "the bad PNG was not refused: exit ${result}\n${errors}")
endif()
if(EXISTS ${WORK}/bad.g00)
  message(FATAL_ERROR "a refused PNG left ${WORK}/bad.g00 behind")
endif()
