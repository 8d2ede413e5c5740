#!/usr/bin/env bash
# A player who starts from START_PROFILE with a level-up award waiting takes it, buys a consumable and plays a
# battle on the embedded servers with --analytics-log:
#   RunAnalyticsLog.sh PROGRAM CONTENT START_PROFILE DATA
# The file must hold, as the stand-in services received them, the services' start-up, the player's identity,
# the time the first hangar took to load, the battle's join and its end, the consumable's purchase record and
# price, and the level-up; the stored settings must keep the quests the profile brought.
set -uo pipefail
program="$1" content="$2" profile="$3" data="$4"
source "$(dirname "$0")/StartServer.sh"
rm -rf "$data"
mkdir -p "$data/gameserver"
sed -e "s/@NAME@/Captain/" -e 's/"NickName"/"LastLevelUpAward": 1, "NickName"/' "$profile" \
  >"$data/gameserver/start-profile.json"
records="$data/analytics.jsonl"
status=0
run_embedded 1 240 --content "$content" --seconds 120 --consumables 3 --map scnb_dr_map_01 \
  --battle-seconds 30 --analytics-log "$records"
# Each expectation: what it is, then a pattern one line of the file must match.
expect() {
  if ! grep -qE "$2" "$records"; then
    echo "the analytics log holds no $1 (${2})"
    status=1
  fi
}
record() {
  expect "$1" "\"service\":\"game-analytics\",\"call\":\"CustomEvent\",\"parameters\":\\{\"name\":\"LogEvent\",\"parameters\":\\{$2"
}
expect "event-analytics start-up" '"service":"event-analytics","call":"SetAnalyticsCollectionEnabled"'
expect "game-analytics user" '"service":"game-analytics","call":"SetUserId","parameters":\{"userId":"DR #[0-9]+ [A-Za-z]+ v'
record "battle join" '"eventCategory":"Join Battle ","eventAction":"Map Name scnb_dr_map_01","eventLabel":"Vehicle ID [0-9]+"'
expect "battle screen" '"call":"CustomEvent","parameters":\{"name":"Screen Battle"'
record "battle end" '"eventCategory":"Leave Battle ","eventAction":"Left Battle [A-Za-z ]+","eventLabel":"Player Level [0-9]+"'
record "consumable purchase" '"eventCategory":"Consumable Buying ","eventAction":"Consumable ID 3","eventLabel":"Player Level [0-9]+"'
expect "purchase record" '"call":"InAppPurchase","parameters":\{[^}]*"3"[^}]*"Consumable"'
record "level-up" '"eventCategory":"Level Up ","eventAction":"Player Level [0-9]+","eventLabel":"Vehicle ID [0-9]+"'
expect "level-up award" '"service":"game-analytics","call":"LevelUp","parameters":\{"level":2,'
expect "loading time" '"call":"CustomEvent","parameters":\{"name":"LogTiming","parameters":\{"timingCategory":"Loading","timingInterval":[1-9][0-9]*'
if ! grep -q '"AnalyticsQuestsKey"' "$data/deepreign/prefs.json"; then
  echo "the stored settings keep no AnalyticsQuestsKey"
  status=1
fi
exit "$status"
