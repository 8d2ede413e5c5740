# Runs the program twice on one fresh data folder: both runs end their road, and the second continues the
# first, as the same device (the server keeps one) with the same profile.
#   cmake -DPROGRAM=... -DDATA=dir -DARGS="a;b" -P RunTwice.cmake
file(REMOVE_RECURSE "${DATA}")
set(players)
foreach(run first second)
  execute_process(COMMAND ${PROGRAM} ${ARGS} --data "${DATA}" RESULT_VARIABLE code OUTPUT_VARIABLE out
    ERROR_VARIABLE out)
  message("${out}")
  if(NOT code STREQUAL 0)
    message(FATAL_ERROR "the ${run} run exited with ${code}")
  endif()
  if(NOT out MATCHES "Summary: [^\n]*, player ([0-9]+),")
    message(FATAL_ERROR "the ${run} run logged no summary")
  endif()
  list(APPEND players ${CMAKE_MATCH_1})
  # The server keeps its players in the folder: one device after either run.
  file(READ "${DATA}/gameserver/profiles.json" profiles)
  string(JSON devices LENGTH "${profiles}" devices)
  if(NOT devices EQUAL 1)
    message(FATAL_ERROR "the server knows ${devices} devices after the ${run} run of one device")
  endif()
endforeach()
list(GET players 0 first)
list(GET players 1 second)
if(NOT first STREQUAL second)
  message(FATAL_ERROR "the second run is player ${second}, the first was player ${first}")
endif()
