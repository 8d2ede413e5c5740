#!/usr/bin/env bash
# A player of a game server of its own, who starts from START_PROFILE, buys the newbie gold kit through the
# device's store and takes its first day's gold from the level-up window; then the server runs again with its
# clock at noon of the day after the purchase, and a second run on the same data is paid the kit's next day,
# once:
#   RunKitDays.sh GAMESERVER PROGRAM CONTENT START_PROFILE DATA
set -uo pipefail
gameserver="$1" program="$2" content="$3" profile="$4" data="$5"
keys="$(dirname "$0")"
day=$((24 * 60 * 60))
source "$(dirname "$0")/StartServer.sh"
prepare_game_server_data "$profile"
status=0
run() {
  run_client "$1" --seconds 60 --battle-seconds 1 --store-key-file "$keys/StoreTestKey.pem" "${@:2}"
}
expect() {
  if ! grep -Eq "$2" "$data/$1.log"; then
    echo "$1 run: no line matches '$2'"
    status=1
  fi
}
stored() {
  sqlite3 "$data/server/gameserver.db" "SELECT json_extract(data, '\$.Gold') || ' ' || \
json_extract(data, '\$.KitPayouts[0].daysLeft') FROM players"
}
start_game_server "$data/server.log" --store-public-key-file "$keys/StoreTestKey.pub.pem"
run first --bank com.deepreign.kit.newbie.gold
expect first "The server answers the newbie gold kit's award: .*, 1800 gold before, .*, 1850 gold now\\."
echo "after the first day the server stores the gold and the kit's days left: $(stored)"
[ "$(stored)" = "1850 9" ] || { echo "the server must store 1850 gold and 9 days left"; status=1; }
# The server pays by calendar days (UTC): a fixed offset from now would cross two midnights when the purchase
# falls late in its day.
bought_on="$(sqlite3 "$data/server/gameserver.db" "SELECT json_extract(data, '\$.KitPayouts[0].lastDay') FROM players")"
ahead=$(((bought_on + 1) * day + day / 2 - $(date +%s)))
stop_last_server
start_game_server "$data/server.log" --store-public-key-file "$keys/StoreTestKey.pub.pem" --clock-ahead "$ahead"
run second
expect second "The level-up window shows 'Gold kit': 50\\."
expect second "The server answers the newbie gold kit's award: .*, 1850 gold before, .*, 1900 gold now\\."
if [ "$(grep -c "The level-up window shows 'Gold kit'" "$data/second.log")" -ne 1 ]; then
  echo "second run: the next day's gold must show once"
  status=1
fi
echo "after the second day the server stores the gold and the kit's days left: $(stored)"
[ "$(stored)" = "1900 8" ] || { echo "the server must store 1900 gold and 8 days left"; status=1; }
exit "$status"
