#!/usr/bin/env bash
# One player calls for help from its battle and another answers from the map selection: on one game server and
# one room server, Pike goes into a deathmatch, takes the prolong offer of its help button and stays; once the
# call is sent, Sturgeon, whose map selection opens on team battles, follows the help-call sticker of the
# Deathmatch button to the card of Pike's map, which offers Pike's call, taps it and fights in Pike's room.
# Each log must name the other:
#   RunHelpCall.sh GAMESERVER ROOMSERVER PROGRAM CONTENT START_PROFILE DATA
set -uo pipefail
gameserver="$1" roomserver="$2" program="$3" content="$4" profile="$5" data="$6"
source "$(dirname "$0")/StartServer.sh"
prepare_game_server_data "$profile"
status=0
start_room_and_game_servers

# Sturgeon's first run makes its player on the server, which then keeps team battles as its choice.
run_player 60 sturgeon 1
[ "$status" -eq 0 ] || exit "$status"
db="$data/server/gameserver.db"
sqlite3 "$db" "UPDATE players SET data = json_set(data, '$.GameMode', 2)"

(run_player 150 pike 1 --help-call --battle-seconds 70 "${room[@]}") &
caller=$!
for _ in $(seq 1500); do
  grep -q "^The player takes the prolong offer for .* is sent, for " "$data/pike-1.log" 2>/dev/null && break
  kill -0 "$caller" 2>/dev/null || break
  sleep 0.1
done
run_player 120 sturgeon 2 --answer-help-call --battle-seconds 10 "${room[@]}"
wait "$caller" || status=1
[ "$status" -eq 0 ] || exit "$status"

read -r sturgeon_id pike_id < <(sqlite3 "$db" "SELECT group_concat(playerId, ' ') FROM (SELECT playerId FROM players ORDER BY playerId)")
pike_room="$(sed -n -E "s/^The player takes the prolong offer for .* the help call for room ([^ ]+) on map ([a-z_0-9]+) is sent.*/\1/p" "$data/pike-1.log")"
pike_map="$(sed -n -E "s/^The player takes the prolong offer for .* the help call for room [^ ]+ on map ([a-z_0-9]+) is sent.*/\1/p" "$data/pike-1.log")"
if [ -z "$pike_room" ]; then
  echo "Pike must send its call for help"
  exit 1
fi
expect sturgeon 2 "^The map selection shows the help-call sticker on its Deathmatch button; the player taps it\.$" \
  "Sturgeon must follow the sticker to the mode of Pike's call"
expect sturgeon 2 "^The map selection shows the help call of Player$pike_id on '$pike_map': room $pike_room, .* left, players [1-9][0-9]*; the player answers it\.$" \
  "Sturgeon's card of Pike's map must offer Pike's call"
expect sturgeon 2 "^\[GameManager\] Joined room '$pike_room' on map $pike_map\.$" "Sturgeon must join Pike's room"
expect sturgeon 2 "^The player fights in Player$pike_id's room $pike_room with .*Player$pike_id" \
  "Sturgeon must fight beside Pike"
expect pike 1 "^\[GameManager\] Players in room: .*Player$sturgeon_id" "Pike must see Sturgeon come into its room"
expect pike 1 "^\[BattleController\] Spawned Vehicle_[0-9]+ \(Player$sturgeon_id\)\.$" "Pike must see Sturgeon's ship"
exit "$status"
