# Runs the program and checks both its exit code and its log: ctest's own output check ignores the exit code.
#   cmake -DPROGRAM=... -DARGS="a;b" -DEXIT_CODE=0 -DEXPECT=regex [-DREJECT=regex] -P RunProgram.cmake
# With -DSTART_PROFILE=file -DDATA=dir, the run's data folder (name it in ARGS with --data) starts afresh and its
# server's new players start with the members of that file.
# With -DBLOCKED_PREFS=ON as well, a folder stands where the stored settings go, so that no save can write them.
# The run's full log goes to a file of its own under run-logs/ in the build folder, and EXPECT is matched
# against that log followed by what the program printed (the console itself shows only the road), and REJECT,
# when given, must match neither. The tools that use this script print everything they log, so only the
# client is given a log file.
if(DEFINED START_PROFILE)
  file(REMOVE_RECURSE ${DATA})
  configure_file(${START_PROFILE} ${DATA}/gameserver/start-profile.json COPYONLY)
  if(BLOCKED_PREFS)
    file(MAKE_DIRECTORY ${DATA}/deepreign/prefs.json)
  endif()
endif()
string(MD5 run "${ARGS}|${EXPECT}|${DATA}")
set(log "${CMAKE_CURRENT_BINARY_DIR}/run-logs/${run}.log")
file(REMOVE "${log}")
set(log_option "")
get_filename_component(program_name "${PROGRAM}" NAME)
if(program_name STREQUAL "deepreign")
  set(log_option --log-file "${log}")
endif()
execute_process(COMMAND ${PROGRAM} ${ARGS} ${log_option} RESULT_VARIABLE code OUTPUT_VARIABLE out
  ERROR_VARIABLE out)
message("${out}")
set(logged "")
if(EXISTS "${log}")
  file(READ "${log}" logged)
  message("The full log is in ${log}")
endif()
if(NOT code STREQUAL EXIT_CODE)
  message(FATAL_ERROR "exit code ${code}, expected ${EXIT_CODE}")
endif()
if(NOT "${logged}${out}" MATCHES "${EXPECT}")
  message(FATAL_ERROR "no line matches '${EXPECT}'")
endif()
if(DEFINED REJECT AND "${logged}${out}" MATCHES "${REJECT}")
  message(FATAL_ERROR "a line matches '${REJECT}': ${CMAKE_MATCH_0}")
endif()
