# A new player's road over two runs on one fresh data folder. The first run plays the training battle
# through its lessons to its own end, and the server keeps the battle tutorial done; the second run starts
# past it and plays a battle in a room with bots. Each run must end its road (exit code 0). With
# -DSTART_PROFILE=file the server's new players start with the members of that file; AFTER_LESSONS and
# AFTER_SUMMARY list texts the first run must log, in their order, before and after its summary's start, and
# IN_BATTLE texts it must log, in any order, before the training battle's end.
#   cmake -DPROGRAM=... -DDATA=dir -DARGS="a;b" -DSECOND_ARGS="c;d" -P RunNewPlayer.cmake
file(REMOVE_RECURSE "${DATA}")
if(DEFINED START_PROFILE)
  # The profile names its player @NAME@, as the two-program runs fill it in with each player's own name.
  file(READ ${START_PROFILE} profile)
  string(REPLACE "@NAME@" "Captain" profile "${profile}")
  file(WRITE ${DATA}/gameserver/start-profile.json "${profile}")
endif()
set(lessons greetings move turret pickUpBonus fire fireOnTarget useSuperWeapon killEnemies)

# Each run's full log is deepreign.log in the data folder; the console shows only the road.
set(log "${DATA}/deepreign.log")
execute_process(COMMAND ${PROGRAM} ${ARGS} --data "${DATA}" RESULT_VARIABLE code OUTPUT_VARIABLE out
  ERROR_VARIABLE out)
message("${out}")
if(NOT code STREQUAL 0)
  message(FATAL_ERROR "the first run exited with ${code}")
endif()
# A battle's end leaves its room before the events it sends after: they stay home, with no warning.
if(out MATCHES "Warning: RaiseEvent [^\n]*")
  message(FATAL_ERROR "the console warns of what is no trouble: ${CMAKE_MATCH_0}")
endif()
file(READ "${log}" out)
set(rest "${out}")
string(FIND "${out}" "End battle! Cause = FinishedTutorial" battle_end)
foreach(line IN LISTS IN_BATTLE)
  string(FIND "${out}" "${line}" at)
  if(at EQUAL -1 OR battle_end EQUAL -1 OR at GREATER battle_end)
    message(FATAL_ERROR "the training battle did not log: ${line}")
  endif()
endforeach()
# A kill lesson whose last bot stays out of reach ends with the tutorial's skip button instead.
set(ended "The training battle ends with its lessons done")
foreach(lesson IN LISTS lessons)
  foreach(line "Lesson ${lesson} begins." "Lesson ${lesson} accomplished.")
    string(FIND "${rest}" "[BattleTutorial] ${line}" at)
    if(at EQUAL -1 AND line STREQUAL "Lesson killEnemies accomplished.")
      string(FIND "${rest}" "The lesson killEnemies has not moved on for " at)
      set(ended "End battle! Cause = FinishedTutorial")
    endif()
    if(at EQUAL -1)
      message(FATAL_ERROR "the training battle did not log, in its order: ${line}")
    endif()
    string(SUBSTRING "${rest}" ${at} -1 rest)
  endforeach()
endforeach()
foreach(line "End battle! Cause = FinishedTutorial" "${ended}"
    "The player is back in the hangar" ${AFTER_LESSONS} "Summary: " ${AFTER_SUMMARY})
  string(FIND "${rest}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "after the lessons the first run did not log, in its order: ${line}")
  endif()
  string(SUBSTRING "${rest}" ${at} -1 rest)
endforeach()
file(STRINGS "${DATA}/gameserver/gameserver.db" done REGEX "\"CompletedTutorials\":{\"battleTutorial\":true")
if(NOT done)
  message(FATAL_ERROR "the server did not keep the battle tutorial done")
endif()

execute_process(COMMAND ${PROGRAM} ${SECOND_ARGS} --data "${DATA}" RESULT_VARIABLE code OUTPUT_VARIABLE out
  ERROR_VARIABLE out)
message("${out}")
if(NOT code STREQUAL 0)
  message(FATAL_ERROR "the second run exited with ${code}")
endif()
file(READ "${log}" out)
if(out MATCHES "\\[BattleTutorial\\]")
  message(FATAL_ERROR "the second run played the training battle again")
endif()
if(NOT out MATCHES "The player goes into battle on [^\n]*\n.*\\[BotDispatcher\\] A bot enters the battle: .*The player is back in the hangar.*Summary: ")
  message(FATAL_ERROR "the second run played no battle with bots in a room")
endif()
