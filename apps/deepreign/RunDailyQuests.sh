#!/usr/bin/env bash
# A player who starts from START_PROFILE reads the daily quests page at each hangar arrival, plays a battle
# that runs to its end on the embedded servers and takes the rewards of the quests it did, then a second run
# on the same data folder finds them taken:
#   RunDailyQuests.sh PROGRAM CONTENT START_PROFILE DATA
# The day's quests are two that any battle does (a battle played, a shot fired), so the server must pay each
# and the day's set exactly once, and count them from the battle it recorded.
set -uo pipefail
program="$1" content="$2" profile="$3" data="$4"
source "$(dirname "$0")/StartServer.sh"
prepare_content_with_own_options
sqlite3 :memory: "SELECT json_set(json_set(readfile('$content/server/options.json'), '\$.DailyTasks', json('{
  \"Reward\": {\"currency\": \"Gold\", \"value\": 5}, \"tasksADay\": 2, \"catalogue\": [
  {\"action\": \"Play\", \"amount\": 1, \"reward\": {\"base\": {\"value\": 300, \"currency\": \"Silver\"}}},
  {\"action\": \"Shoot\", \"amount\": 1, \"reward\": {\"base\": {\"value\": 200, \"currency\": \"Silver\"}}}]}')),
  '\$.GameData.battleDuration', 40)" >"$data/content/server/options.json"
sed "s/@NAME@/Captain/" "$profile" >"$data/gameserver/start-profile.json"
status=0
for run in 1 2; do
  args=(--content "$data/content" --seconds 150 --quests --screenshots "$data/shots$run")
  [ "$run" = 1 ] && args+=(--map scnb_dr_map_01 --battle-seconds 120 --analytics-log "$data/analytics1.jsonl")
  run_embedded "$run" 240 "${args[@]}"
done
taken="$(grep -c "^The player takes the reward of " "$data/deepreign1.log")"
again="$(grep -c "^The player takes the reward of " "$data/deepreign2.log")"
stored="$(sqlite3 "$data/gameserver/gameserver.db" "SELECT json_extract(data, '\$.DailyTasks.isRewardReceived') || ' ' || \
(SELECT count(*) FROM json_each(data, '\$.DailyTasks.tasks') WHERE json_extract(value, '\$.isRewardReceived') = 1) FROM players")"
echo "run 1 took $taken rewards, run 2 took $again; the server stores the set taken and tasks taken: $stored"
if [ "$taken" != 3 ] || [ "$again" != 0 ] || [ "$stored" != "1 2" ]; then
  echo "each quest's reward and the set's must be taken once, in the run that did them"
  status=1
fi
# Each paid claim reaches the analytics: the completed quest, the money it earned and the mobile report.
for quest in "Play 1" "Shoot 1" "All"; do
  if ! grep -q "\"eventCategory\":\"Quest \",\"eventAction\":\"Completed Quest $quest\"" "$data/analytics1.jsonl" ||
    ! grep -q "\"service\":\"mobile-analytics\",\"call\":\"reportEvent\",\"parameters\":{\"name\":\"Completion\",\"parameters\":{\"Quest\":{\"$quest\":\"Succeed\"}}" \
      "$data/analytics1.jsonl"; then
    echo "the analytics log holds no completion of the quest $quest"
    status=1
  fi
done
for earned in '"amount":300,"currency":"Silver"' '"amount":200,"currency":"Silver"' '"amount":5,"currency":"Gold"'; do
  if ! grep -q "\"call\":\"CurrencyAccrual\",\"parameters\":{$earned,\"accrualType\":\"earned\"}" "$data/analytics1.jsonl"; then
    echo "the analytics log holds no earned $earned"
    status=1
  fi
done
if ! grep -q "^Quest 0: .*, taken\.$" "$data/deepreign2.log"; then
  echo "the second run must show the quests taken"
  status=1
fi
if ! grep -lq "\"caption\": *\"Page: Quests\"" "$data"/shots1/*.items.json; then
  echo "no picture shows the quests page"
  status=1
fi
exit "$status"
