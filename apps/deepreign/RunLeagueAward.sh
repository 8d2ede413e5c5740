#!/usr/bin/env bash
# A player whose experience has passed into the next league while the server still holds the last one sends
# its score at the first run's hangar start, and the server moves it up; the hangar then offers the new
# league's award in the level-up window, and the server pays it once, so the later runs are offered nothing:
#   RunLeagueAward.sh PROGRAM CONTENT START_PROFILE DATA
set -uo pipefail
program="$1" content="$2" profile="$3" data="$4"
source "$(dirname "$0")/StartServer.sh"
prepare_embedded_data "$profile"
db="$data/gameserver/gameserver.db"
status=0
for run in 1 2 3; do
  run_embedded "$run" 120 --content "$content" --seconds 30
  echo "after run $run the server stores: $(sqlite3 "$db" "SELECT json_extract(data, '\$.League') || ' ' || \
json_extract(data, '\$.LastLeague') || ' ' || json_extract(data, '\$.Gold') FROM players")"
done
stored="$(sqlite3 "$db" "SELECT json_extract(data, '\$.League') || ' ' || json_extract(data, '\$.LastLeague') || ' ' || \
json_extract(data, '\$.Gold') FROM players")"
if ! grep -q "^The level-up window shows 'New league!': 20\.$" "$data/deepreign1.log" ||
  ! grep -Eq "^The server answers the new league's award: [0-9]+ silver, 40 gold before, [0-9]+ silver, 60 gold now\.$" \
    "$data/deepreign1.log"; then
  echo "the first run must be offered the new league's award of 20 gold once the server moved the player up"
  status=1
fi
if grep -q "^The level-up window shows " "$data/deepreign2.log" "$data/deepreign3.log"; then
  echo "the later runs must not be offered the league's award again"
  status=1
fi
if [ "${stored% *}" != "2 2" ] || [ "${stored##* }" != 60 ]; then
  echo "the server must store the silver league collected and the 20 gold paid once, not '$stored'"
  status=1
fi
exit "$status"
