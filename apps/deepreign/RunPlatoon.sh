#!/usr/bin/env bash
# Two friends of one game server form a platoon and fight in its battle on one team: Pike and Sturgeon are
# friends on the server; Pike creates a platoon on a map from the map selection and goes into its
# room on the room server, and Sturgeon, once Pike is in the room, reads the platoon's announcement after Pike's
# older line on its chat's country page, and on its friends page, and takes the platoon's card from its own map selection into that room.
# Both must be on team 0 of the room of the one platoon the server made, and the room must count both as the
# platoon's members:
#   RunPlatoon.sh GAMESERVER ROOMSERVER PROGRAM PICTURE_CHECK CONTENT START_PROFILE DATA
set -uo pipefail
gameserver="$1" roomserver="$2" program="$3" checker="$4" content="$5" profile="$6" data="$7"
source "$(dirname "$0")/StartServer.sh"
prepare_game_server_data "$profile"
status=0
start_room_and_game_servers

# run PLAYER RUN OPTIONS...: one run of the player.
run() {
  run_player 120 "$@"
}

# Each player's first run makes its player on the server; the server then keeps the two as friends, as an
# accepted request leaves them (RunFriends.sh plays that road).
run pike 1 --battle-seconds 2 --chat "Ahoy"
run sturgeon 1 --battle-seconds 2
[ "$status" -eq 0 ] || exit "$status"
db="$data/server/gameserver.db"
read -r pike_id sturgeon_id < <(sqlite3 "$db" "SELECT group_concat(playerId, ' ') FROM (SELECT playerId FROM players ORDER BY playerId)")
sqlite3 "$db" "INSERT INTO friendships (device, friendId, status) SELECT device, $sturgeon_id, 1 FROM players WHERE playerId = $pike_id; \
INSERT INTO friendships (device, friendId, status) SELECT device, $pike_id, 1 FROM players WHERE playerId = $sturgeon_id;"
pike_name="Player$pike_id"

# The background run's own status is its exit code, which the wait below takes.
(run pike 2 --create-platoon scnb_dr_map_02 --battle-seconds 70 "${room[@]}"; exit "$status") &
first=$!
shown_logs+=("$data/pike-2.log" "$data/pike-2.console")
wait_for_line "$data/pike-2.log" "^\[GameManager\] Joined room " "$first"
run sturgeon 2 --chat "On my way" --join-platoon --battle-seconds 12 "${room[@]}"
wait "$first" || status=1
expect pike 2 "^The player creates a platoon on 'scnb_dr_map_02' \(.*\), price \(currency: Gold, value = 2\)\.$" \
  "Pike must create the platoon from its card, at the options' price"
platoon="$(sqlite3 "$data/server/gameserver.db" "SELECT id FROM platoons" 2>/dev/null | head -n 1)"
if [ -z "$platoon" ]; then
  echo "the game server must keep Pike's platoon"
  status=1
fi
expect sturgeon 2 "^The map selection shows the platoon $platoon of $pike_name on 'scnb_dr_map_02', .* left; the player joins it\.$" \
  "Sturgeon must see Pike's platoon on its map selection"
expect sturgeon 2 "^Chat country: $pike_name created a platoon on Straits$" \
  "Sturgeon's chat must announce Pike's platoon in the country room"
expect sturgeon 2 "^Chat friends: $pike_name created a platoon on Straits$" \
  "Sturgeon's friends page must show Pike's live platoon in place of his messages"
if ! "$checker" "$data/sturgeon-2-shots" \
  "Page: Chat=Chat/*btnSend,sprite:Chat/*Input,label:Chat/*ChatPlatoonCreatedItem(Clone)/text~created a platoon on Straits"; then
  echo "the chat window must show the platoon's announcement clear of its rows, input and button"
  status=1
fi
for player in pike sturgeon; do
  expect "$player" 2 "^The player's ship is on team 0 in the room of platoon $platoon\.$" \
    "$player must fight on the platoon's team in the platoon's room"
done
if [ "$(grep -c "^\[GameManager\] Joined room '[^']*' on map scnb_dr_map_02\.$" "$data/pike-2.log" "$data/sturgeon-2.log" | \
  cut -d: -f2 | paste -sd+ | bc)" != 2 ]; then
  echo "both players must join a room on the platoon's map"
  status=1
fi
pike_room="$(sed -n -E "s/^\[GameManager\] Joined room '([^']*)'.*/\1/p" "$data/pike-2.log" | head -n 1)"
sturgeon_room="$(sed -n -E "s/^\[GameManager\] Joined room '([^']*)'.*/\1/p" "$data/sturgeon-2.log" | head -n 1)"
if [ -z "$pike_room" ] || [ "$pike_room" != "$sturgeon_room" ]; then
  echo "both players must be in one room, not '$pike_room' and '$sturgeon_room'"
  status=1
fi
exit "$status"
