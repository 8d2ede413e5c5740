# Runs the program and checks both its exit code and its log: ctest's own output check ignores the exit code.
#   cmake -DPROGRAM=... -DARGS="a;b" -DEXIT_CODE=0 -DEXPECT=regex -P RunProgram.cmake
# With -DSTART_PROFILE=file -DDATA=dir, the run's data folder (name it in ARGS with --data) starts afresh and its
# server's new players start with the members of that file.
# With -DBLOCKED_PREFS=ON as well, a folder stands where the stored settings go, so that no save can write them.
if(DEFINED START_PROFILE)
  file(REMOVE_RECURSE ${DATA})
  configure_file(${START_PROFILE} ${DATA}/gameserver/start-profile.json COPYONLY)
  if(BLOCKED_PREFS)
    file(MAKE_DIRECTORY ${DATA}/deepreign/prefs.json)
  endif()
endif()
execute_process(COMMAND ${PROGRAM} ${ARGS} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
message("${out}")
if(NOT code STREQUAL EXIT_CODE)
  message(FATAL_ERROR "exit code ${code}, expected ${EXIT_CODE}")
endif()
if(NOT out MATCHES "${EXPECT}")
  message(FATAL_ERROR "no line matches '${EXPECT}'")
endif()
