#!/usr/bin/env bash
# A player of a game server of its own, who starts from START_PROFILE, rents camouflage ID and buys and installs
# flag FLAG in a first run; then the server runs again with its clock a day and an hour ahead, past the rental's
# day, and a second run on the same data sees the ship without the camouflage and still with its flag:
#   RunPastARental.sh GAMESERVER PROGRAM CHECKER CONTENT START_PROFILE DATA ID FLAG
# The first run's podium must show the camouflage's green on the hull and the flag; the second run's must show
# the flag and no picture of it the camouflage, and the profile the server stores and serves must hold no
# rental of it and have it off the ship, while the flag stays owned and installed.
set -uo pipefail
gameserver="$1" program="$2" checker="$3" content="$4" profile="$5" data="$6" camouflage="$7" flag="$8"
# The mask's second colour of camouflage 1, the one no other camouflage shares.
green=1A801A
ahead=$(((24 + 1) * 60 * 60))
source "$(dirname "$0")/StartServer.sh"
prepare_game_server_data "$profile"
status=0
run() {
  run_client "$1" --seconds 90 --battle-seconds 1 "${@:2}"
}
expect() {
  if ! grep -Eq "$2" "$data/$1.log"; then
    echo "$1 run: no line matches '$2'"
    status=1
  fi
}
start_game_server "$data/server.log"
run first --camouflage "$camouflage" --decoration "$flag"
expect first "The ship wears camouflage $camouflage, rented until "
expect first "Decoration $flag is installed on ship 1"
if ! "$checker" "$data/first" "some:Page: MainMenu=colour:Podium/*/Body/Hull~$green,mesh:Podium/*/Body/Flags/Flag_Ensign"; then
  echo "first run: no picture of the podium shows the camouflage and the flag"
  status=1
fi
stop_last_server
start_game_server "$data/server.log" --clock-ahead "$ahead"
run second --decoration "$flag"
expect second "Decoration $flag is installed already"
if grep -E "camouflage $camouflage drawn|The player (rents|buys)" "$data/second.log"; then
  echo "second run: the ship wears the ended rental, or the player bought again"
  status=1
fi
if ! "$checker" "$data/second" "Page: MainMenu=mesh:Podium/*/Body/Flags/Flag_Ensign"; then
  echo "second run: the podium does not show the flag"
  status=1
fi
if "$checker" "$data/second" "some:Page: MainMenu=colour:Podium/*/Body/Hull~$green" >/dev/null ||
  grep -l "\"pattern\":\"camo_0*$camouflage\"" "$data"/second/*.items.json; then
  echo "second run: a picture of the podium shows the ended camouflage"
  status=1
fi
# The ship as the server stores it after the second run: its rented camouflages, the one installed, and its
# installed decorations.
stored="$(sqlite3 "$data/server/gameserver.db" "SELECT json_extract(data, '\$.Tanks.\"1\".ownedCamouflages') || ' ' || \
json_extract(data, '\$.Tanks.\"1\".camouflageId') || ' ' || (SELECT group_concat(json_extract(value, '\$.id')) \
FROM json_each(json_extract(data, '\$.Tanks.\"1\".ownedDecorations')) WHERE json_extract(value, '\$.current')) \
FROM players")"
echo "the server stores ship 1 with rentals, camouflage and installed decorations: $stored"
if [ "$stored" != "[] 0 $flag" ]; then
  echo "the server must store ship 1 with no rental, no camouflage and flag $flag installed"
  status=1
fi
exit "$status"
