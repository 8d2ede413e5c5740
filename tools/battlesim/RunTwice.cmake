# Runs the program twice with the same arguments and fails unless both runs end with exit code 0 and print
# the same "hash:" line.
#   cmake -DPROGRAM=... -DARGS="a;b" -P RunTwice.cmake
foreach(run first second)
  execute_process(COMMAND ${PROGRAM} ${ARGS} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "the ${run} run ended with ${code}:\n${out}")
  endif()
  string(REGEX MATCH "hash: [0-9a-f]+" ${run}_hash "${out}")
  if(NOT ${run}_hash)
    message(FATAL_ERROR "the ${run} run printed no hash:\n${out}")
  endif()
endforeach()
if(NOT first_hash STREQUAL second_hash)
  message(FATAL_ERROR "the same seed gave '${first_hash}' and then '${second_hash}'")
endif()
message(STATUS "both runs: ${first_hash}")
