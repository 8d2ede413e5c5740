# Runs the program and checks both its exit code and its log: ctest's own output check ignores the exit code.
#   cmake -DPROGRAM=... -DARGS="a;b" -DEXIT_CODE=0 -DEXPECT=regex -P RunProgram.cmake
execute_process(COMMAND ${PROGRAM} ${ARGS} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
message("${out}")
if(NOT code STREQUAL EXIT_CODE)
  message(FATAL_ERROR "exit code ${code}, expected ${EXIT_CODE}")
endif()
if(NOT out MATCHES "${EXPECT}")
  message(FATAL_ERROR "no line matches '${EXPECT}'")
endif()
