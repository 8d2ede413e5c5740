#!/usr/bin/env bash
# Starts a room server on a free port and two players on it, each with a game server of its own whose new player
# starts from START_PROFILE with the nickname CaptainA or CaptainB; both are player 1 of their own server, as two
# users' programs are. The second goes into battle only once the first is in its room, as a friend waits for
# "I'm in", so that it finds that room on the map selection whichever of the two is quicker; the first stays in
# battle long enough for the second to come. Both must exit 0 and each log must match every extended regex
# EXPECT given:
#   RunTwoOnRoomServer.sh [--vanish|--stall|--fight|--duel] ROOMSERVER PROGRAM CONTENT START_PROFILE DATA EXPECT...
# With --vanish the second player is killed without a word once its ship is in the battle; the first must see
# it leave the room, still exit 0 and match every EXPECT, and the room server must still be running.
# With --stall the second player's process is stopped once its ship is in the battle, for 16 s: longer than
# the server takes to drop a silent peer (its 5 s time-out, counted by the transport library at the points
# where its retries fall due, can come to twice that). Let go on, it loses its link and comes back; both
# must exit 0.
# With --fight the battle's clock is set to 150 s, long enough for a ship to sink and come back on a loaded
# machine, and both stay until it runs out: each must end its battle by time, and what its after-battle screen
# shows must be what its game server stored as the battle's result and what its summary tells of the battle,
# with the player's lifetime statistics grown by exactly that one battle. Both take pictures: every picture of
# the battle from above must draw each ship where that player's log places it, and some must show both ships.
# With --duel both players carry one name, Captain, the battle's clock is set to 90 s (180 s for a tank or flying
# title) and both stay until it runs out: each must end its battle by time and reach its after-battle screen.
#   RunTwoOnRoomServer.sh --shared GAMESERVER ROOMSERVER PROGRAM CONTENT START_PROFILE DATA EXPECT...
# With --shared both are players of one game server, GAMESERVER started here with a key of its own, and fight as
# with --duel; then that server must have paid each of the two exactly once: one stored result each, the stored
# silver the start's and that result's income, and what the player's summary shows.
# With --chat both stay long enough in battle for the quick chat's cool-down after start-up to pass, so that
# each player's command reaches the other.
#   RunTwoOnRoomServer.sh --items ROOMSERVER PROGRAM CONTENT START_PROFILE_A START_PROFILE_B DATA EXPECT...
# With --items each player starts from a profile of its own, whose slots hold the consumables and the super
# weapon it takes into battle; the battle's clock is set to 180 s, long enough for a mine's lead and a fight
# after it in which the chaser closes to its shortest weapon's reach, and both stay until it runs out. Each player's log must show a use of every kind of its loadout,
# and its game server must have stored each use. An EXPECT that starts with "A: " or "B: " is matched against
# that player's log only. The server's options switch the bots off, so that each item finds the other player.
#   RunTwoOnRoomServer.sh --look CHECKER ROOMSERVER PROGRAM CONTENT START_PROFILE_A START_PROFILE_B DATA EXPECT...
# With --look each player starts from a profile of its own, whose ship wears what that profile installs, and both
# fight as with --duel taking pictures. An EXPECT "A sees: RULE" or "B sees: RULE" is a rule of the picture check
# CHECKER over that player's pictures, in which @A@ and @B@ stand for the names of the two players' ships: what
# each program draws of the other's ship. An EXPECT "A does: ARGS" gives player A's program those arguments
# besides (steps of its road in the hangar before the battle, such as renting or buying a look). With an EXPECT
# "A again: REGEX", player A then runs once more alone on the same data folder, with the same arguments and a
# short battle: its log must match every "A again: REGEX" and no "A again rejects: REGEX", and "A again sees:
# RULE" is a rule over that run's pictures. The same holds for B.
#   RunTwoOnRoomServer.sh --title TITLE [--duel-seconds SECONDS] MODE...
# Before any of the above, --title runs both programs as that title (else the naval one), on the map the
# hangar's selection offers the title's player in place of the naval map. --duel-seconds sets the battle's
# clock of a --duel to SECONDS in place of the title's default: as short as that title's two need to meet and
# hit each other.
set -uo pipefail
title=()
map=(--map scnb_dr_map_01)
if [ "${1:-}" = "--title" ]; then
  title=(--title "$2")
  [ "$2" = DeepReign ] || map=()
  shift 2
fi
duel_seconds=""
if [ "${1:-}" = "--duel-seconds" ]; then
  duel_seconds="$2"
  shift 2
fi
vanish=0
stall=0
fight=0
items=0
chat=0
duel=0
shared=""
checker=""
if [ "${1:-}" = "--look" ]; then
  checker="$2"
  duel=1
  shift 2
elif [ "${1:-}" = "--shared" ]; then
  shared="$2"
  duel=1
  shift 2
elif [ "${1:-}" = "--duel" ]; then
  duel=1
  shift
elif [ "${1:-}" = "--chat" ]; then
  chat=1
  shift
elif [ "${1:-}" = "--fight" ]; then
  fight=1
  shift
elif [ "${1:-}" = "--items" ]; then
  items=1
  shift
elif [ "${1:-}" = "--vanish" ]; then
  vanish=1
  shift
elif [ "${1:-}" = "--stall" ]; then
  stall=1
  shift
fi
roomserver="$1" program="$2" content="$3" profile="$4"
if [ "$items" -eq 1 ] || [ -n "$checker" ]; then
  profile_b="$5"
  shift
else
  profile_b="$profile"
fi
data="$5"
shift 5
catalogue="$content/server/options.json"
source "$(dirname "$0")/StartServer.sh"
start_room_server "$roomserver"
room_port="$port"
# The arguments each player's EXPECT "A does: " or "B does: " gives its program, and whether it runs again.
does_A=() does_B=() again=""
for expect in "$@"; do
  case "$expect" in
    "A does: "*) read -ra does_A <<<"${expect#A does: }" ;;
    "B does: "*) read -ra does_B <<<"${expect#B does: }" ;;
    "A again"*) [[ "$again" == *A* ]] || again+="A" ;;
    "B again"*) [[ "$again" == *B* ]] || again+="B" ;;
  esac
done
for name in A B; do
  # A log left by an earlier run would tell of a ship before this run's program has written a line.
  rm -rf "$data/$name" "$data/$name.log" "$data/$name.console" "$data/$name.again" "$data/$name.again.log" \
    "$data/$name.again.console"
  mkdir -p "$data/$name/gameserver"
  if [ "$name" = A ]; then own_profile="$profile"; else own_profile="$profile_b"; fi
  nickname="Captain$name"
  [ "$duel" -eq 1 ] && nickname=Captain
  sed "s/@NAME@/$nickname/" "$own_profile" >"$data/$name/gameserver/start-profile.json"
done
battle_duration=150
[ "$items" -eq 1 ] && battle_duration=180
[ "$duel" -eq 1 ] && battle_duration=90
# Two planes or tanks alone on a wide map take longer to find each other than two ships in a strait.
[ "$duel" -eq 1 ] && [ "${#title[@]}" -gt 0 ] && [ "${title[1]}" != DeepReign ] && battle_duration=180
[ "$duel" -eq 1 ] && [ -n "$duel_seconds" ] && battle_duration="$duel_seconds"
# The title's content with the server's options of these battles (every other part is the shipped one): the
# two players meet each other alone, since bots would come between them, and a fight has a shorter battle.
short="$data/content"
rm -rf "$short"
mkdir -p "$short/server"
for entry in "$content"/* "$content"/server/*; do
  case "$entry" in
    "$content"/server | "$content"/server/options.json) ;;
    "$content"/server/*) ln -s "$(realpath "$entry")" "$short/server/" ;;
    *) ln -s "$(realpath "$entry")" "$short/" ;;
  esac
done
duration=()
if [ "$fight" -eq 1 ] || [ "$items" -eq 1 ] || [ "$duel" -eq 1 ]; then
  duration=(-e "s/\"battleDuration\": *[0-9.]+/\"battleDuration\": $battle_duration/")
fi
sed -E -e 's/"isBotsEnabled": *true/"isBotsEnabled": false/' "${duration[@]}" \
  "$content/server/options.json" \
  >"$short/server/options.json"
content="$short"
# One game server for both: its new players start from the profile, and both programs share its key.
server=()
if [ -n "$shared" ]; then
  rm -rf "$data/server"
  mkdir -p "$data/server"
  sed "s/@NAME@/Captain/" "$profile" >"$data/server/start-profile.json"
  head -c 32 /dev/urandom | od -An -tx1 | tr -d ' \n' >"$data/server.key"
  start_server "game server" "$data/server.port" "$data/server.log" \
    "$shared" --port 0 --data "$data/server" --content "$content" --auth-key-file "$data/server.key"
  server=(--server "http://127.0.0.1:$port" --auth-key-file "$data/server.key")
fi
# Players who fight leave pictures, among them the battle from above every ten seconds.
pictures=()
# run NAME SECONDS [FOLDER]: the player's program with the data folder FOLDER (NAME when not given); its
# pictures go to NAME/shots and its log to NAME.log.
run() {
  local folder="${3:-$1}" does=()
  if [ "$folder" = A ]; then does=("${does_A[@]}"); else does=("${does_B[@]}"); fi
  if [ "$fight" -eq 1 ] || [ "$items" -eq 1 ] || [ -n "$checker" ]; then pictures=(--screenshots "$data/$1/shots"); fi
  exec timeout $(($2 + 90)) "$program" --content "$content" --data "$data/$folder" --seconds $(($2 + 60)) \
    "${title[@]}" "${map[@]}" --battle-seconds "$2" --room-server "127.0.0.1:$room_port" "${pictures[@]}" "${server[@]}" \
    "${does[@]}" --log-file "$data/$1.log" >"$data/$1.console" 2>&1
}
checked="A B"
await_ship() {
  for _ in $(seq 600); do
    grep -Eq "The player's (ship|vehicle) Vehicle_[0-9]* is in the battle" "$data/$1.log" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}
# Two players who reach the battle's room list before either room exists each make a room of their own and never
# meet; so the second starts once the first has joined its room, or has ended without one.
await_room() {
  for _ in $(seq 1200); do
    grep -q "^\[GameManager\] Joined room " "$data/A.log" 2>/dev/null && return 0
    kill -0 "$first" 2>/dev/null || break
    sleep 0.1
  done
  echo "player A is in no room; player B goes into battle anyway"
}
# Seconds the second may take from its start to the first's room on a loaded machine: the first stays that much
# longer where it waits for the second.
arrival=40
if [ "$fight" -eq 1 ] || [ "$items" -eq 1 ] || [ "$duel" -eq 1 ]; then
  (run A $((battle_duration + 50))) &
  first=$!
  await_room
  (run B $((battle_duration + 50)))
  second=$?
elif [ "$chat" -eq 1 ]; then
  (run A $((30 + arrival))) &
  first=$!
  await_room
  (run B 30)
  second=$?
elif [ "$stall" -eq 1 ]; then
  (run A $((60 + arrival))) &
  first=$!
  await_room
  (run B 45) &
  second_pid=$!
  await_ship B
  pkill -STOP -P "$second_pid"
  sleep 16
  pkill -CONT -P "$second_pid"
  echo "player B stalled for 16 s in battle"
  wait "$second_pid"
  second=$?
elif [ "$vanish" -eq 1 ]; then
  checked="A"
  (run A $((20 + arrival))) &
  first=$!
  await_room
  (run B 60) &
  second_pid=$!
  await_ship B
  # The program itself, not the timeout around it, dies without a word.
  pkill -KILL -P "$second_pid"
  wait "$second_pid" 2>/dev/null
  second=0
  echo "player B killed in battle"
else
  (run A $((8 + arrival))) &
  first=$!
  await_room
  (run B 4)
  second=$?
fi
wait "$first"
first=$?
status=0
for name in A B; do
  echo "== player $name"
  cat "$data/$name.log" "$data/$name.console"
done
[ "$first" -eq 0 ] || { echo "player A: exit code $first, expected 0"; status=1; }
[ "$second" -eq 0 ] || { echo "player B: exit code $second, expected 0"; status=1; }
# The players who run again, each alone on the data folder of its first run.
for name in A B; do
  [[ "$again" == *$name* ]] || continue
  (run "$name.again" 4 "$name")
  code=$?
  echo "== player $name again"
  cat "$data/$name.again.log" "$data/$name.again.console"
  [ "$code" -eq 0 ] || { echo "player $name again: exit code $code, expected 0"; status=1; }
done
if [ "$vanish" -eq 1 ]; then
  if ! kill -0 "$room_server_pid" 2>/dev/null; then
    echo "the room server did not survive the vanished player"
    status=1
  fi
  if ! awk '/Players in room: CaptainA, CaptainB$/ { met = 1 } met && /Players in room: CaptainA$/ { left = 1 }
            END { exit !left }' "$data/A.log"; then
    echo "player A: the vanished player never left the room"
    status=1
  fi
fi
# The result a game server stored for its player's one battle, as the after-battle screen logs its figures.
stored_result() {
  sqlite3 "$data/$1/gameserver/gameserver.db" "SELECT printf('place %d, kills %d, deaths %d, hits %d of %d \
shots, damage %d; earned %d silver and %d experience', json_extract(result, '\$.result.place'), \
json_extract(result, '\$.stats.frags'), json_extract(result, '\$.stats.deaths'), \
json_extract(result, '\$.stats.hits'), json_extract(result, '\$.stats.shoots'), \
json_extract(result, '\$.stats.givenDamage'), json_extract(result, '\$.stats.silverBase'), \
json_extract(result, '\$.stats.experienceBase')) || CASE WHEN json_extract(result, \
'\$.result.award.value') > 0 THEN printf(', award %d', json_extract(result, '\$.result.award.value')) ELSE '' \
END || '.' FROM results"
}
# The lifetime battles and shots in the stored profile, and the one battle's shots.
stored_lifetime() {
  sqlite3 "$data/$1/gameserver/gameserver.db" "SELECT printf('battles %d, shots %d', \
json_extract(json_extract(data, '\$.OverallBattleStatisticsJson'), '\$.BattlesCount'), \
json_extract(json_extract(data, '\$.OverallBattleStatisticsJson'), '\$.TotalShoots')) FROM players"
}
stored_shots() {
  sqlite3 "$data/$1/gameserver/gameserver.db" "SELECT json_extract(result, '\$.stats.shoots') FROM results"
}
if [ "$fight" -eq 1 ]; then
  for name in A B; do
    shown="$(grep -E '^\[AfterBattleStatistic\] ' "$data/$name.log" | sed -E 's/^[^;]*; //')"
    stored="$(stored_result "$name")"
    if [ -z "$stored" ] || [ "$shown" != "$stored" ]; then
      echo "player $name: the after-battle screen shows '$shown', the game server stored '$stored'"
      status=1
    fi
    # The run's summary tells the battle in the page's own figures.
    summary="$(grep -E '^Summary: ' "$data/$name.log" | tail -n 1)"
    if [ -z "$shown" ] || ! grep -qF ": ${shown%.}; sailed " <<<"$summary"; then
      echo "player $name: the summary reads '$summary', the after-battle screen shows '$shown'"
      status=1
    fi
    lifetime="$(stored_lifetime "$name")"
    if [ "$lifetime" != "battles 1, shots $(stored_shots "$name")" ]; then
      echo "player $name: the stored lifetime statistics read '$lifetime' after one battle"
      status=1
    fi
  done
fi
# Per player of the shared server, one a line: its id, how many battle results it has stored, its stored silver
# and the silver its start and those results give (a fresh profile's 5000, each result's income and award); the
# day's bonus that a battle played to its end opens is added from the player's log.
paid() {
  sqlite3 -separator ' ' "$data/server/gameserver.db" "SELECT p.playerId, count(r.battle), \
json_extract(p.data, '\$.Silver'), 5000 + coalesce(sum(CASE WHEN json_extract(r.result, \
'\$.stats.isBattleAsVip') THEN json_extract(r.result, '\$.stats.silverVIP') ELSE json_extract(r.result, \
'\$.stats.silverBase') END + coalesce(json_extract(r.result, '\$.result.award.value'), 0)), 0) \
FROM players p LEFT JOIN battles b ON b.device = p.device LEFT JOIN results r ON r.battle = b.id \
GROUP BY p.playerId ORDER BY p.playerId"
}
if [ -n "$shared" ]; then
  echo "== game server"
  cat "$data/server.log"
  players=0
  while read -r id results silver expected; do
    players=$((players + 1))
    # The day's bonus the battle opened, as the player's own log tells it paid.
    log="$(grep -l -E "^Summary: .*, player $id, " "$data/A.log" "$data/B.log" | head -n 1)"
    bonus="$(sed -n -E 's/^The server pays the daily bonus of day [0-9]+: ([0-9]+) silver, [0-9]+ gold before, ([0-9]+) silver, .*/\2 - \1/p' "${log:-/dev/null}" | head -n 1)"
    expected=$((expected + ${bonus:-0}))
    echo "player $id of the shared server: $results results stored, silver $silver, its start, income and day's bonus $expected"
    if [ "$results" != 1 ] || [ "$silver" != "$expected" ]; then
      echo "player $id of the shared server must be paid for its one battle exactly once"
      status=1
    fi
    if [ "$(grep -c "^gameserver: battle [0-9]* of player $id ended: " "$data/server.log")" != 1 ]; then
      echo "player $id of the shared server: its battle did not end on the server exactly once"
      status=1
    fi
    if ! grep -Eq "^Summary: .*, player $id, .*, silver $silver, " "$data/A.log" "$data/B.log"; then
      echo "player $id of the shared server: no summary shows its stored silver $silver"
      status=1
    fi
  done < <(paid)
  if [ "$players" != 2 ]; then
    echo "the shared server holds $players players, not the two"
    status=1
  fi
fi
# Where a picture of the battle from above draws a ship: "1" when the centre of its mark lies within 3 pixels
# of the world point (x, z), north up, inside the picture's 24-pixel margin.
ship_drawn_at() {
  sqlite3 :memory: "WITH d(doc) AS (SELECT readfile('$1')), p AS (SELECT \
json_extract(doc, '\$.world[0]') AS x0, json_extract(doc, '\$.world[1]') AS z0, \
json_extract(doc, '\$.world[2]') AS x1, json_extract(doc, '\$.world[3]') AS z1, \
json_extract(doc, '\$.picture[0]') AS w, json_extract(doc, '\$.picture[1]') AS h FROM d) \
SELECT count(*) FROM d, p, json_each(d.doc, '\$.items') WHERE json_extract(value, '\$.kind') = 'ship' \
AND json_extract(value, '\$.path') = '$2' \
AND abs((json_extract(value, '\$.box[0]') + json_extract(value, '\$.box[2]')) / 2.0 \
  - (24 + ($3 - x0) * (w - 48) / (x1 - x0))) <= 3 \
AND abs((json_extract(value, '\$.box[1]') + json_extract(value, '\$.box[3]')) / 2.0 \
  - (h - 24 - ($4 - z0) * (h - 48) / (z1 - z0))) <= 3"
}
# Every picture of the battle from above that a player's log names draws each ship where the log places it,
# and at least one of them shows both players' ships.
check_minimap_pictures() {
  local name="$1" shown=0 both=0 line file ship x z ships
  while IFS= read -r line; do
    file="$(sed -E 's/^\[Minimap\] ([^ ]+) shows.*/\1/' <<<"$line")"
    ships=0
    while read -r ship x z; do
      ships=$((ships + 1))
      if [ "$(ship_drawn_at "$data/$name/shots/${file%.png}.items.json" "$ship" "$x" "$z")" != 1 ]; then
        echo "player $name: $file does not draw $ship at ($x, $z) where its log places it"
        status=1
      fi
    done < <(grep -oE 'Vehicle_[0-9]+ at \(-?[0-9]+, -?[0-9]+\)' <<<"$line" | tr -d '(),' | sed 's/ at / /')
    shown=$((shown + 1))
    [ "$ships" -ge 2 ] && both=$((both + 1))
  done < <(grep -E '^\[Minimap\] Minimap_[^ ]+\.png shows ' "$data/$name.log")
  echo "player $name: $shown pictures of the battle from above, $both with both ships"
  if [ "$shown" -eq 0 ] || [ "$both" -eq 0 ]; then
    echo "player $name: the pictures from above must show both ships"
    status=1
  fi
}
if [ "$fight" -eq 1 ]; then
  for name in A B; do
    check_minimap_pictures "$name"
  done
fi
# The ids in the slots of a start profile, consumables first, one a line.
loadout() {
  sqlite3 :memory: "SELECT value FROM json_each(readfile('$1'), '\$.ConsumableInventoryPanelItems') UNION ALL \
SELECT value FROM json_each(readfile('$1'), '\$.SuperWeaponsInventoryPanelItems')"
}
# The catalogue's name of a consumable.
consumable_name() {
  sqlite3 :memory: "SELECT json_extract(value, '\$.name') FROM json_each(readfile('$catalogue'), \
'\$.TanksData.consumables') WHERE json_extract(value, '\$.id') = $1"
}
stored_uses() {
  sqlite3 "$data/$1/gameserver/gameserver.db" "SELECT count(*) FROM records WHERE \
json_extract(record, '\$.path') = '/battle/useConsumable' AND json_extract(record, '\$.consumableId') = $2"
}
if [ "$items" -eq 1 ]; then
  for name in A B; do
    if [ "$name" = A ]; then own_profile="$profile"; else own_profile="$profile_b"; fi
    for id in $(loadout "$own_profile"); do
      kind="$(consumable_name "$id")"
      uses="$(grep -c "^\[Pilot\] Uses $kind on " "$data/$name.log")"
      stored="$(stored_uses "$name" "$id")"
      echo "player $name: $kind ($id) used $uses times, stored $stored times"
      if [ -z "$kind" ] || [ "$uses" -lt 1 ] || [ "${stored:-0}" != "$uses" ]; then
        echo "player $name: every kind of the loadout must be used and each use stored"
        status=1
      fi
    done
  done
fi
# The name a player's log gives its own ship in the battle.
own_ship() {
  grep -oE "The player's (ship|vehicle) Vehicle_[0-9]+ is in the battle" "$data/$1.log" | head -n 1 |
    grep -oE 'Vehicle_[0-9]+'
}
expects=()
for expect in "$@"; do
  case "$expect" in
    "A does: "* | "B does: "*) ;;
    "A again sees: "* | "B again sees: "*)
      name="${expect%% again sees: *}"
      rule="${expect#? again sees: }"
      echo "player $name's pictures of its second run: $rule"
      if ! "$checker" "$data/$name.again/shots" "$rule"; then
        echo "player $name again: the pictures do not show '$rule'"
        status=1
      fi
      ;;
    "A again rejects: "* | "B again rejects: "*)
      name="${expect%% again rejects: *}"
      if grep -Eq "${expect#? again rejects: }" "$data/$name.again.log"; then
        echo "player $name again: a line matches '${expect#? again rejects: }'"
        status=1
      fi
      ;;
    "A again: "* | "B again: "*)
      name="${expect%% again: *}"
      if ! grep -Eq "${expect#? again: }" "$data/$name.again.log"; then
        echo "player $name again: no line matches '${expect#? again: }'"
        status=1
      fi
      ;;
    "A sees: "* | "B sees: "*)
      name="${expect%% sees: *}"
      rule="${expect#? sees: }"
      rule="${rule//@A@/$(own_ship A)}"
      rule="${rule//@B@/$(own_ship B)}"
      echo "player $name's pictures: $rule"
      if ! "$checker" "$data/$name/shots" "$rule"; then
        echo "player $name: the pictures do not show '$rule'"
        status=1
      fi
      ;;
    *) expects+=("$expect") ;;
  esac
done
for expect in "${expects[@]}"; do
  only=""
  case "$expect" in
    "A: "* | "B: "*)
      only="${expect%%: *}"
      expect="${expect#?: }"
      ;;
  esac
  for name in $checked; do
    [ -n "$only" ] && [ "$name" != "$only" ] && continue
    if ! grep -Eq "$expect" "$data/$name.log"; then
      echo "player $name: no line matches '$expect'"
      status=1
    fi
  done
done
exit "$status"
