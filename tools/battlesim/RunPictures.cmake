# Runs the program with --screenshots into a fresh folder and fails unless it ends with exit code 0 and the
# folder holds a picture of the battle screen.
#   cmake -DPROGRAM=... -DARGS="a;b" -DSHOTS=dir -P RunPictures.cmake
file(REMOVE_RECURSE ${SHOTS})
file(MAKE_DIRECTORY ${SHOTS})
execute_process(COMMAND ${PROGRAM} ${ARGS} --screenshots ${SHOTS} RESULT_VARIABLE code OUTPUT_VARIABLE out
  ERROR_VARIABLE out)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the run ended with ${code}:\n${out}")
endif()
file(GLOB pictures ${SHOTS}/Screenshot_*.png)
if(NOT pictures)
  message(FATAL_ERROR "no picture of the battle screen in ${SHOTS}:\n${out}")
endif()
list(LENGTH pictures count)
message(STATUS "${count} pictures of the battle screen in ${SHOTS}")
