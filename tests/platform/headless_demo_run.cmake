# Runs the program headless on the demo folder: a scripted close ends it after three frames. It
# must exit 0, write the picture and sound captures asked for and the last frame, and say where
# the last frame went.
# Then a copy of the program laid out as an installation (bin/ and share/sunfable/demo/), started
# from another folder without a game folder, must find its demo: nothing depends on the build.
# A run of one frame shows that frame.
# cmake -DPROGRAM=... -DDEMO=... -DWORK=... -P headless_demo_run.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(built_demo ${DEMO})
file(GLOB_RECURSE built_files LIST_DIRECTORIES true RELATIVE ${built_demo} ${built_demo}/*)
# The runs play a copy of the demo: the build's demo folder is never written.
file(COPY ${DEMO}/ DESTINATION ${WORK}/demo PATTERN SAVEDATA EXCLUDE)
set(DEMO ${WORK}/demo)
file(WRITE ${WORK}/input.txt "# the player closes the window\n4 close\n")
set(environment SUNFABLE_BACKEND=headless SUNFABLE_HEADLESS_FRAMES=10
    XDG_CONFIG_HOME=${WORK}/config XDG_DATA_HOME=${WORK}/data
    SUNFABLE_HEADLESS_INPUT=${WORK}/input.txt)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env ${environment} SUNFABLE_CAPTURE=${WORK} SUNFABLE_CAPTURE_AT=3
          SUNFABLE_AUDIO_CAPTURE=${WORK}/sound.wav ${PROGRAM} /DEBUGOFF ${DEMO}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "exit ${result}\n${output}${errors}")
endif()
if(NOT output MATCHES "ran 3 frames headless")
  message(FATAL_ERROR "the scripted close did not end the run after 3 frames\n${output}")
endif()
# The sound device ran for the frames' virtual time and its mix was written as a WAV file.
file(SIZE ${WORK}/sound.wav wav_size)
file(READ ${WORK}/sound.wav wav_head LIMIT 4)
if(NOT wav_head STREQUAL "RIFF" OR wav_size LESS_EQUAL 44)
  message(FATAL_ERROR "no sound capture with mixed frames in ${WORK}/sound.wav\n${output}${errors}")
endif()
if(NOT EXISTS ${WORK}/frame00003.png)
  message(FATAL_ERROR "no capture of poll 3\n${output}${errors}")
endif()
string(FIND "${output}" "last frame written to ${WORK}/last_frame.png" reported)
if(NOT EXISTS ${WORK}/last_frame.png OR reported EQUAL -1)
  message(FATAL_ERROR "last frame not written to the capture folder or not reported\n${output}${errors}")
endif()

# The installed layout, run from an unrelated folder without a game folder argument.
set(install ${WORK}/installed)
file(MAKE_DIRECTORY ${install}/bin ${install}/share/sunfable ${WORK}/elsewhere)
file(COPY ${PROGRAM} DESTINATION ${install}/bin)
file(COPY ${DEMO}/ DESTINATION ${install}/share/sunfable/demo)
get_filename_component(name ${PROGRAM} NAME)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env ${environment} ${install}/bin/${name} /DEBUGOFF
  WORKING_DIRECTORY ${WORK}/elsewhere
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors)
if(NOT result EQUAL 0 OR NOT output MATCHES "headless on ${install}/share/sunfable/demo")
  message(FATAL_ERROR "the installed copy did not run its demo: exit ${result}\n${output}${errors}")
endif()
string(FIND "${output}" "last frame written to ${WORK}/elsewhere/last_frame.png" reported)
if(reported EQUAL -1)
  message(FATAL_ERROR "without a capture folder the last frame belongs in the current folder\n${output}")
endif()

# One frame presents once, and a relative capture folder is taken from the current folder.
file(MAKE_DIRECTORY ${WORK}/elsewhere/relative)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env SUNFABLE_BACKEND=headless SUNFABLE_HEADLESS_FRAMES=1
          XDG_CONFIG_HOME=${WORK}/config XDG_DATA_HOME=${WORK}/data SUNFABLE_CAPTURE=relative
          SUNFABLE_CAPTURE_AT=1 ${PROGRAM} /DEBUGOFF ${DEMO}
  WORKING_DIRECTORY ${WORK}/elsewhere
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors)
string(FIND "${output}" "last frame written to ${WORK}/elsewhere/relative/last_frame.png" reported)
if(NOT result EQUAL 0 OR reported EQUAL -1 OR NOT EXISTS ${WORK}/elsewhere/relative/last_frame.png)
  message(FATAL_ERROR "a one-frame run with a relative capture folder showed nothing: exit ${result}\n${output}${errors}")
endif()
# The first frame is shown during the first poll, not a poll later.
if(NOT EXISTS ${WORK}/elsewhere/relative/frame00001.png)
  message(FATAL_ERROR "the first poll presented no frame\n${output}${errors}")
endif()

# The capture folder alone takes the last frame and nothing else; the capture polls alone write
# their pictures into the current folder.
file(MAKE_DIRECTORY ${WORK}/capture_only ${WORK}/polls_only)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env ${environment} SUNFABLE_CAPTURE=${WORK}/capture_only
          ${PROGRAM} /DEBUGOFF ${DEMO}
  WORKING_DIRECTORY ${WORK}/elsewhere
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors)
file(GLOB captured RELATIVE ${WORK}/capture_only ${WORK}/capture_only/*)
if(NOT result EQUAL 0 OR NOT captured STREQUAL "last_frame.png")
  message(FATAL_ERROR "SUNFABLE_CAPTURE alone: exit ${result}, wrote ${captured}\n${output}${errors}")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env ${environment} SUNFABLE_CAPTURE_AT=2 ${PROGRAM} /DEBUGOFF ${DEMO}
  WORKING_DIRECTORY ${WORK}/polls_only
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors)
if(NOT result EQUAL 0 OR NOT EXISTS ${WORK}/polls_only/frame00002.png
   OR NOT EXISTS ${WORK}/polls_only/last_frame.png)
  message(FATAL_ERROR "SUNFABLE_CAPTURE_AT alone: exit ${result}\n${output}${errors}")
endif()

# Without a frame count the run goes on to the game's first key wait, so that its last frame
# shows the first page of text, and says so.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env SUNFABLE_BACKEND=headless XDG_CONFIG_HOME=${WORK}/config
          XDG_DATA_HOME=${WORK}/data ${PROGRAM} /DEBUGOFF ${DEMO}
  WORKING_DIRECTORY ${WORK}/elsewhere
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors)
if(NOT result EQUAL 0 OR NOT output MATCHES "up to the game's first key wait")
  message(FATAL_ERROR "the default run did not reach the first key wait: exit ${result}\n${output}${errors}")
endif()

# A game folder named with characters Shift-JIS lacks, and one whose path is 509 bytes long.
string(LENGTH "${WORK}/" base_length)
math(EXPR pad "509 - ${base_length} - 2 * 151")
string(REPEAT "a" 150 part)
string(REPEAT "b" ${pad} rest)
foreach(folder "${WORK}/café 😀" "${WORK}/${part}/${part}/${rest}")
  file(MAKE_DIRECTORY "${folder}")
  file(COPY ${DEMO}/ DESTINATION "${folder}")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env ${environment} ${PROGRAM} /DEBUGOFF "${folder}"
    WORKING_DIRECTORY ${WORK}/elsewhere
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors)
  string(FIND "${output}" "ran 3 frames headless on ${folder}" ran)
  if(NOT result EQUAL 0 OR ran EQUAL -1)
    message(FATAL_ERROR "the game in ${folder} did not run: exit ${result}\n${output}${errors}")
  endif()
endforeach()

# In debug mode with a log file, the demo's start scene runs into its first key wait without
# reporting an error ("■ＥＲＲ", 81 A1 82 64 82 71 82 71 in Shift-JIS): the log holds the start-up
# report, the scene's notes and the game system's release note at the end.
file(COPY ${DEMO}/Gameexe.ini ${DEMO}/Seen.txt ${DEMO}/g00 ${DEMO}/bgm ${DEMO}/wav
     DESTINATION ${WORK}/logged)
file(APPEND ${WORK}/logged/Gameexe.ini "#DEBUG_MESSAGE_LOG=1\n")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env SUNFABLE_BACKEND=headless SUNFABLE_HEADLESS_FRAMES=200
          SUNFABLE_HEADLESS_CLOCK_STEP=5 XDG_CONFIG_HOME=${WORK}/config
          XDG_DATA_HOME=${WORK}/data ${PROGRAM} /DEBUGON ${WORK}/logged
  WORKING_DIRECTORY ${WORK}/elsewhere
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors)
file(GLOB_RECURSE logs ${WORK}/logged/_DebugMessageLog/*.txt)
if(NOT result EQUAL 0 OR NOT logs)
  message(FATAL_ERROR "the demo in debug mode wrote no log: exit ${result}\n${output}${errors}")
endif()
file(READ ${logs} log HEX)
string(FIND "${log}" "81a1826482718271" error)
if(NOT error EQUAL -1)
  file(READ ${logs} text)
  message(FATAL_ERROR "the demo's start scene reported an error to the debug log:\n${text}")
endif()

# Nothing was written into the build's demo folder: it holds the same files.
file(GLOB_RECURSE files_after LIST_DIRECTORIES true RELATIVE ${built_demo} ${built_demo}/*)
if(NOT files_after STREQUAL built_files)
  message(FATAL_ERROR "a run wrote into the build's demo folder ${built_demo}")
endif()
