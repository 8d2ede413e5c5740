# Runs the program as RunProgram.cmake does, then checks the pictures it left in SHOTS against the page rules:
#   cmake ... -DCHECKER=picture_check -DSHOTS=dir "-DRULES=Caption=pattern,pattern;..." -P CheckPictures.cmake
# With -DSEEN=regex, a line of some picture's list of drawn items must match it: what shows only for a while
# (a tutor between its lessons) must still have been seen.
file(REMOVE_RECURSE ${SHOTS})
include(${CMAKE_CURRENT_LIST_DIR}/RunProgram.cmake)
execute_process(COMMAND ${CHECKER} ${SHOTS} ${RULES} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
message("${out}")
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the pictures in ${SHOTS} do not show the pages as a person should see them")
endif()
if(DEFINED SEEN)
  file(GLOB lists ${SHOTS}/*.items.json)
  set(seen "")
  foreach(list IN LISTS lists)
    file(STRINGS ${list} seen REGEX "${SEEN}")
    if(seen)
      break()
    endif()
  endforeach()
  if(NOT seen)
    message(FATAL_ERROR "no picture in ${SHOTS} lists '${SEEN}'")
  endif()
endif()
