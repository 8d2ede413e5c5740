# Runs the program and checks both its exit code and its log: ctest's own output check ignores the exit code.
#   cmake -DPROGRAM=... -DARGS="a;b" -DEXIT_CODE=0 -DEXPECT=regex [-DREJECT=regex] -P RunProgram.cmake
# With -DSTART_PROFILE=file -DDATA=dir, the run's data folder (name it in ARGS with --data) starts afresh and its
# server's new players start with the members of that file.
# With -DBLOCKED_PREFS=ON as well, a folder stands where the stored settings go, so that no save can write them.
# The run's full log goes to a file of its own under run-logs/ in the build folder, and EXPECT is matched
# against that log followed by what the program printed (the console itself shows only the road), and REJECT,
# when given, must match neither; each regex of the list ALSO, when given, must match somewhere in them too. The tools that use this script print everything they log, so only the
# client is given a log file.
if(DEFINED START_PROFILE)
  file(REMOVE_RECURSE ${DATA})
  # The profile names its player @NAME@, as the two-program runs fill it in with each player's own name.
  file(READ ${START_PROFILE} profile)
  string(REPLACE "@NAME@" "Captain" profile "${profile}")
  file(WRITE ${DATA}/gameserver/start-profile.json "${profile}")
  if(BLOCKED_PREFS)
    file(MAKE_DIRECTORY ${DATA}/deepreign/prefs.json)
  endif()
endif()
include(${CMAKE_CURRENT_LIST_DIR}/ClockedContent.cmake)
# With -DCONTENT=dir -DOPTIONS_CONTENT=dir -DOPTIONS_ON=SECTION/KEY, the second folder (name it in ARGS with
# --content) becomes the title's content whose server's options switch that key of that section from false to
# true (the flash sale, a place of an advert); every other part is the first folder's.
if(DEFINED OPTIONS_CONTENT)
  file(REMOVE_RECURSE ${OPTIONS_CONTENT})
  file(MAKE_DIRECTORY ${OPTIONS_CONTENT}/server)
  file(GLOB entries ${CONTENT}/* ${CONTENT}/server/*)
  foreach(entry IN LISTS entries)
    file(RELATIVE_PATH name ${CONTENT} ${entry})
    if(NOT name STREQUAL "server" AND NOT name STREQUAL "server/options.json")
      file(CREATE_LINK ${entry} ${OPTIONS_CONTENT}/${name} SYMBOLIC)
    endif()
  endforeach()
  file(READ ${CONTENT}/server/options.json options)
  string(REPLACE "/" ";" switch "${OPTIONS_ON}")
  list(GET switch 0 section)
  list(GET switch 1 key)
  string(REGEX REPLACE "(\"${section}\": *{[^}]*\"${key}\": *)false" "\\1true" on "${options}")
  if(on STREQUAL options)
    message(FATAL_ERROR "the server's options in ${CONTENT} hold no ${OPTIONS_ON} switched off")
  endif()
  file(WRITE ${OPTIONS_CONTENT}/server/options.json "${on}")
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
foreach(also IN LISTS ALSO)
  if(NOT "${logged}${out}" MATCHES "${also}")
    message(FATAL_ERROR "no line matches '${also}'")
  endif()
endforeach()
if(DEFINED REJECT AND "${logged}${out}" MATCHES "${REJECT}")
  message(FATAL_ERROR "a line matches '${REJECT}': ${CMAKE_MATCH_0}")
endif()
