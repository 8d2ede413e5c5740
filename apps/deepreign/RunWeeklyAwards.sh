#!/usr/bin/env bash
# A player of a game server of its own plays a battle in the tournament's week; then the server runs again a
# week ahead, past the week's end, and pays the week's places; the second run's hangar shows each award won
# once, and the server has paid each once:
#   RunWeeklyAwards.sh GAMESERVER PROGRAM CONTENT START_PROFILE DATA
set -uo pipefail
gameserver="$1" program="$2" content="$3" profile="$4" data="$5"
ahead=$((7 * 24 * 60 * 60))
source "$(dirname "$0")/StartServer.sh"
prepare_game_server_data "$profile"
status=0
serve() {
  start_game_server "$data/server$1.log" "${@:2}"
}
serve 1
# Long enough for the ship to reach and hit an enemy: a battle that earns nothing scores nothing for the week,
# and in 30 s some battles hit once or not at all.
run_client first --battle-seconds 60 --seconds 150
stop_last_server
serve 2 --clock-ahead "$ahead"
run_client second --battle-seconds 1 --seconds 60
stop_last_server
shown_logs+=("$data/server2.log")
if ! grep -Eq "^Summary: .* earned [0-9,]+ silver and [1-9][0-9,]* experience" "$data/first.console"; then
  echo "first run: the battle earned no experience, so the week has no score to pay"
  status=1
fi
if grep -q "^The weekly awards window shows" "$data/first.log"; then
  echo "first run: no week has ended, so nothing may be shown"
  status=1
fi
shown="$(grep "^The weekly awards window shows" "$data/second.log" | sed -E "s/^[^:]*: ([A-Za-z]+)' .*/\1/" |
  tr 'A-Z\n' 'a-z,' | sed 's/,$//')"
paid="$(sqlite3 "$data/server/gameserver.db" "SELECT group_concat(area) FROM (SELECT area FROM weekly_paid ORDER BY rowid)")"
echo "the second run shows the awards of '$shown'; the server paid '$paid'"
# Six seeded players of the region score the week, so a player who scored at all is among its ten best.
case ",$paid," in
*,region,*) ;;
*)
  echo "the server must pay the player's region place"
  status=1
  ;;
esac
if [ "$shown" != "$paid" ]; then
  echo "the second run must show each award the server paid, once and in the areas' order"
  status=1
fi
if ! grep -Eq "^The weekly awards window shows 'Weekly tournament: Region' 'Bavaria': Place [0-9]+ [0-9,]+ (gold|silver);" \
  "$data/second.log"; then
  echo "the region's award must name the region"
  status=1
fi
if [ "$(grep -c "^gameserver: weekly awards of player [0-9]* paid" "$data/server2.log")" != 1 ] ||
  grep -q "weekly awards of player" "$data/server1.log"; then
  echo "the server must pay the week once, after it ended"
  status=1
fi
if ! grep -Eq "^The weekly prizes page shows 'Weekly tournament: World' 'Bronze league': Place 1 [0-9,]+ gold, Place 2 [^,]+, Place 3 [^,]+, Place 4 - 10 [0-9,]+ gold\.$" \
  "$data/second.log"; then
  echo "the second run must read the world's four prizes of its league"
  status=1
fi
if ! grep -Eq "^The weekly prizes page counts down '[0-9]+[^0-9']+[0-9]+[^']*'\.$" "$data/second.log"; then
  echo "the prizes page must show the week's countdown"
  status=1
fi
exit "$status"
