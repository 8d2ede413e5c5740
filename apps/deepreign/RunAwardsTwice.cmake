# Two runs on one fresh data folder whose server's new players start with START_PROFILE, the first on the
# clocked content (CLOCKED_CONTENT, BATTLE_CLOCK): the first run takes the level-up awards waiting at the
# hangar's start and, back from its battle, the day's battle bonus; the second (SECOND_ARGS) spins the fortune
# wheel and collects its prize after a rewarded video, and the day's bonus is neither offered nor paid again.
# The server's stored player is checked after each run.
#   cmake -DPROGRAM=... -DDATA=dir -DARGS="a;b" -DSECOND_ARGS="c;d" -DSTART_PROFILE=file ... -P RunAwardsTwice.cmake
file(REMOVE_RECURSE "${DATA}")
file(READ ${START_PROFILE} profile)
string(REPLACE "@NAME@" "Captain" profile "${profile}")
file(WRITE ${DATA}/gameserver/start-profile.json "${profile}")
include(${CMAKE_CURRENT_LIST_DIR}/ClockedContent.cmake)

function(run name args)
  execute_process(COMMAND ${PROGRAM} ${args} --data "${DATA}" RESULT_VARIABLE code OUTPUT_VARIABLE out
    ERROR_VARIABLE out)
  message("${out}")
  if(NOT code STREQUAL 0)
    message(FATAL_ERROR "the ${name} run exited with ${code}")
  endif()
  file(READ "${DATA}/deepreign.log" log)
  set(log "${log}" PARENT_SCOPE)
endfunction()

# The stored player's member as the server keeps it; the store holds the profile as compact JSON.
function(stored member pattern what)
  file(STRINGS "${DATA}/gameserver/gameserver.db" found REGEX "\"${member}\":${pattern}")
  if(NOT found)
    message(FATAL_ERROR "the server's stored player does not hold ${what}")
  endif()
endfunction()

run(first "${ARGS}")
foreach(line "The level-up window shows " "The server pays the award of level 2: "
    "The player is back in the hangar" "The hangar shows the daily bonus: "
    "The server pays the daily bonus of day 1: " "Summary: ")
  string(FIND "${log}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the first run did not log, in its order: ${line}")
  endif()
  string(SUBSTRING "${log}" ${at} -1 log)
endforeach()
set(taken "{\"day\":1,\"missed\":0,\"isAvailable\":false}")
stored(DailyBattleBonus "${taken}" "the day's bonus taken")
stored(LastLevelUpAward "2" "the award of level 2 paid")

run(second "${SECOND_ARGS}")
if(NOT log MATCHES "The server rolls sector ([1-6]); the wheel stops at [0-9]+ degrees on the prize [^\n]*; 2 spins left\\.")
  message(FATAL_ERROR "the second run did not spin the wheel onto the server's sector")
endif()
set(sector ${CMAKE_MATCH_1})
if(NOT log MATCHES "The fortune wheel plays a rewarded video before the prize is collected\\.\n.*\\[Ads\\] the rewarded video of the fortune wheel was watched; the prize is collected\n.*The server pays the prize of sector ${sector}: ")
  message(FATAL_ERROR "the second run did not collect the prize of sector ${sector} after a rewarded video")
endif()
foreach(line "The hangar shows the daily bonus: " "The server pays the daily bonus" "The level-up window shows ")
  string(FIND "${log}" "${line}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the second run was offered again what the first took: ${line}")
  endif()
endforeach()
stored(WheelOfFortune "{\"attempts\":2,\"sector\":0,\"timeout\":[0-9]+}" "one spin made and its prize collected")
stored(DailyBattleBonus "${taken}" "the day's bonus taken once")
