#!/usr/bin/env bash
# Starts a room server on a free port and two players on it, each with a game server of its own whose new player
# starts from START_PROFILE with the nickname CaptainA or CaptainB; the first stays longer in battle, so that the
# second finds its room. Both must exit 0 and each log must match every extended regex EXPECT given:
#   RunTwoOnRoomServer.sh ROOMSERVER PROGRAM CONTENT START_PROFILE DATA EXPECT...
set -uo pipefail
roomserver="$1" program="$2" content="$3" profile="$4" data="$5"
shift 5
source "$(dirname "$0")/StartRoomServer.sh"
start_room_server "$roomserver"
for name in A B; do
  rm -rf "$data/$name"
  mkdir -p "$data/$name/gameserver"
  sed "s/@NAME@/Captain$name/" "$profile" >"$data/$name/gameserver/start-profile.json"
done
run() {
  timeout 120 "$program" --content "$content" --data "$data/$1" --seconds 100 --map scnb_dr_map_01 \
    --battle-seconds "$2" --room-server "127.0.0.1:$port" >"$data/$1.log" 2>&1
}
run A 8 &
first=$!
sleep 1
run B 4
second=$?
wait "$first"
first=$?
status=0
for name in A B; do
  echo "== player $name"
  cat "$data/$name.log"
done
[ "$first" -eq 0 ] || { echo "player A: exit code $first, expected 0"; status=1; }
[ "$second" -eq 0 ] || { echo "player B: exit code $second, expected 0"; status=1; }
for expect in "$@"; do
  for name in A B; do
    if ! grep -Eq "$expect" "$data/$name.log"; then
      echo "player $name: no line matches '$expect'"
      status=1
    fi
  done
done
exit "$status"
