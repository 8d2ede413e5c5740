# Runs the program twice, each on a fresh data folder of its own under DATA whose server's new players start with
# START_PROFILE's members, the first picking the Low graphics and the second the High ones on the settings page,
# and compares what their battles drew: Low draws fewer effect frames, marks, cloud systems, shadow planes and
# detail objects in all than High, and no marks or cloud systems at all.
#   cmake -DPROGRAM=... -DDATA=dir -DSTART_PROFILE=file -DARGS="a;b" [-DCONTENT=... -DCLOCKED_CONTENT=...
#         -DBATTLE_CLOCK=S] -P RunQualityPair.cmake
include(${CMAKE_CURRENT_LIST_DIR}/ClockedContent.cmake)
file(REMOVE_RECURSE ${DATA})
file(READ ${START_PROFILE} profile)
string(REPLACE "@NAME@" "Captain" profile "${profile}")
foreach(quality Low High)
  set(folder ${DATA}/${quality})
  file(WRITE ${folder}/gameserver/start-profile.json "${profile}")
  execute_process(COMMAND ${PROGRAM} ${ARGS} --graphics ${quality} --data ${folder} RESULT_VARIABLE code
    OUTPUT_VARIABLE out ERROR_VARIABLE out)
  message("${out}")
  if(NOT code STREQUAL 0)
    message(FATAL_ERROR "the ${quality} run exited with ${code}")
  endif()
  file(READ ${folder}/deepreign.log logged)
  message("The full log is in ${folder}/deepreign.log")
  if(NOT logged MATCHES "\\[Render\\] The battle drew ([0-9]+) effect frames, ([0-9]+) decals, ([0-9]+) cloud systems, ([0-9]+) shadow planes, ([0-9]+) detail objects at graphics level ([0-4])")
    message(FATAL_ERROR "the ${quality} run's battle told nothing of what it drew")
  endif()
  math(EXPR drawn_${quality} "${CMAKE_MATCH_1} + ${CMAKE_MATCH_2} + ${CMAKE_MATCH_3} + ${CMAKE_MATCH_4} + ${CMAKE_MATCH_5}")
  set(marks_${quality} ${CMAKE_MATCH_2})
  set(clouds_${quality} ${CMAKE_MATCH_3})
  set(level_${quality} ${CMAKE_MATCH_6})
  message("${quality}: level ${CMAKE_MATCH_6}, ${drawn_${quality}} drawn")
endforeach()
if(NOT level_Low EQUAL 0 OR NOT level_High EQUAL 3)
  message(FATAL_ERROR "the battles ran at levels ${level_Low} and ${level_High}, not 0 and 3")
endif()
if(NOT drawn_Low LESS drawn_High)
  message(FATAL_ERROR "Low drew ${drawn_Low}, not less than High's ${drawn_High}")
endif()
if(NOT marks_Low EQUAL 0 OR NOT clouds_Low EQUAL 0)
  message(FATAL_ERROR "Low drew ${marks_Low} marks and ${clouds_Low} cloud systems")
endif()
