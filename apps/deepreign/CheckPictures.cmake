# Runs the program as RunProgram.cmake does, then checks the pictures it left in SHOTS against the page rules:
#   cmake ... -DCHECKER=picture_check -DSHOTS=dir "-DRULES=Caption=pattern,pattern;..." -P CheckPictures.cmake
file(REMOVE_RECURSE ${SHOTS})
include(${CMAKE_CURRENT_LIST_DIR}/RunProgram.cmake)
execute_process(COMMAND ${CHECKER} ${SHOTS} ${RULES} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
message("${out}")
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the pictures in ${SHOTS} do not show the pages as a person should see them")
endif()
