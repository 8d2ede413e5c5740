#!/usr/bin/env bash
# A player who starts from START_PROFILE plays a battle that runs to its end on the embedded servers and
# reads the statistics page at each hangar arrival; the game service stand-in answers every report:
#   RunStatistics.sh PROGRAM CONTENT START_PROFILE DATA
# The page's lifetime totals must be the ones the server stored with the profile, its country and region the
# server's; each hangar start reports the achievements earned and saves the profile once after the answers,
# and the server keeps them confirmed; the silver the battle paid is counted as earned.
set -uo pipefail
program="$1" content="$2" profile="$3" data="$4"
source "$(dirname "$0")/StartServer.sh"
prepare_content_with_own_options
sqlite3 :memory: "SELECT json_set(readfile('$content/server/options.json'), '\$.GameData.battleDuration', 40)" \
  >"$data/content/server/options.json"
cp "$profile" "$data/gameserver/start-profile.json"
status=0
timeout 240 "$program" --content "$data/content" --data "$data" --seconds 150 --statistics \
  --map scnb_dr_map_01 --battle-seconds 120 --screenshots "$data/shots" >"$data/console" 2>&1
code=$?
cat "$data/console"
if [ "$code" -ne 0 ]; then
  echo "the run exited with $code, expected 0"
  status=1
fi
log="$data/deepreign.log"
shown="$(grep "^The statistics page shows battles " "$log" | tail -1 | tr -d ',' |
  sed -E 's/^The statistics page shows battles ([0-9]+) damage ([0-9]+) shots ([0-9]+) hits ([0-9]+) accuracy ([0-9]+) sunk ([0-9]+) distance ([0-9]+) lost ([0-9]+)\.$/\1 \2 \3 \4 \5 \6 \7 \8/')"
stored="$(sqlite3 "$data/gameserver/gameserver.db" "SELECT j->>'BattlesCount' || ' ' || (j->>'TotalGivenDemage') || ' ' ||
  (j->>'TotalShoots') || ' ' || (j->>'TotalHits') || ' ' || (j->>'OverralAccuracy') || ' ' || (j->>'TotalFrags') || ' ' ||
  (j->>'TotalMileage') || ' ' || (j->>'TotalDeaths') FROM (SELECT json(data->>'OverallBattleStatisticsJson') AS j FROM players)")"
echo "the page after the battle shows '$shown'; the server stores '$stored'"
if [ -z "$stored" ] || [ "$shown" != "$stored" ] || [ "${stored%% *}" -lt 1 ]; then
  echo "the statistics page must show the lifetime totals the server stored, a finished battle among them"
  status=1
fi
if ! grep -q "^The statistics page shows CaptainC at level [0-9]*, country 'DE', region 'Bavaria'\.$" "$log"; then
  echo "the statistics page must show where the server places the player"
  status=1
fi
reports="$(grep -c "^Achievements earned: " "$log")"
saves="$(grep -c "^Achievements saved once: " "$log")"
kept="$(sqlite3 "$data/gameserver/gameserver.db" "SELECT count(*) || ' ' || sum(value = 1) FROM players, json_each(players.data, '\$.Achievements')")"
echo "$reports reports, $saves saves after them; the server keeps earned and confirmed: $kept"
if [ "$reports" != 2 ] || [ "$saves" != 2 ] || [ "${kept%% *}" -lt 1 ] || [ "${kept%% *}" != "${kept##* }" ]; then
  echo "each hangar start must report the achievements and save them once, confirmed"
  status=1
fi
# The battle's pay reaches the hangar as a new balance, which the game service counts as silver earned.
if ! grep -Eq "^The game service counts [0-9]+ on the event deepreign\.event\.silver_earned$" "$log"; then
  echo "the silver the battle paid must be counted on the game service's event"
  status=1
fi
if ! grep -lq "\"caption\": *\"Page: Statistics\"" "$data"/shots/*.items.json; then
  echo "no picture shows the statistics page"
  status=1
fi
exit "$status"
