# Runs the program with a sound log and a sound file and checks the run and the log as RunSoundLog does, then
# the file with CHECKER: a WAV file that grows louder at the starts of the clip LOUD_AT.
#   cmake -DPROGRAM=... -DARGS="a;b" -DSOUND_LOG=file -DSOUND_WAV=file -DLOUD_AT=clip -DCHECKER=... -P RunSoundWav.cmake
file(REMOVE "${SOUND_WAV}")
list(APPEND ARGS --sound-wav "${SOUND_WAV}")
include(${CMAKE_CURRENT_LIST_DIR}/RunSoundLog.cmake)
execute_process(COMMAND "${CHECKER}" "${SOUND_WAV}" "${SOUND_LOG}" "${LOUD_AT}" RESULT_VARIABLE checked
  OUTPUT_VARIABLE report ERROR_VARIABLE report)
message("${report}")
if(NOT checked EQUAL 0)
  message(FATAL_ERROR "the sound file ${SOUND_WAV} does not grow louder at ${LOUD_AT}")
endif()
