#!/usr/bin/env bash
# Three new players of one game server, each with a data folder of its own, play a battle each at the same
# time; then all three come back at once and read the leaderboard. Every start-up board of the second round
# (all first-round battles paid, no second-round battle over yet) shows the three in one order, by score, and
# every board after the second battle still shows all three and the player's own place:
#   RunThreeOnOneServer.sh GAMESERVER PROGRAM CONTENT START_PROFILE DATA
set -uo pipefail
gameserver="$1" program="$2" content="$3" profile="$4" data="$5"
source "$(dirname "$0")/StartServer.sh"
prepare_game_server_data "$profile"
status=0
start_players_game_server
players=(a b c)

# run ROUND OPTIONS...: the three players at once; fails the test on an exit code other than 0.
run() {
  local round="$1" pids=() player
  shift
  for player in "${players[@]}"; do
    timeout 150 "$program" --content "$content" --data "$data/$player" "${server[@]}" "$@" \
      --log-file "$data/$player-$round.log" >"$data/$player-$round.console" 2>&1 &
    pids+=("$!")
  done
  for i in "${!players[@]}"; do
    wait "${pids[$i]}"
    local code=$?
    if [ "$code" -ne 0 ]; then
      cat "$data/${players[$i]}-$round.log" "$data/${players[$i]}-$round.console"
      echo "player ${players[$i]}'s run $round ended with $code, expected 0"
      status=1
    fi
  done
}

run 1 --seconds 60 --battle-seconds 8
run 2 --seconds 90 --battle-seconds 30 --leaderboard
[ "$status" -eq 0 ] || exit "$status"

# The Captains of a ranks line, in its order, with their scores.
captains() { grep -oE "Captain[0-9]+ [0-9]+" | paste -sd' ' -; }
first=""
for player in "${players[@]}"; do
  log="$data/$player-2.log"
  cat "$log"
  start="$(grep -m 1 "Leaderboard allTime_world ranks: " "$log" | captains)"
  after="$(grep "Leaderboard allTime_world ranks: " "$log" | tail -n 1 | captains)"
  echo "player $player: at the start $start; after the battle $after"
  if [ "$(wc -w <<<"$start")" -ne 6 ]; then
    echo "player $player's start-up board must show all three players"
    status=1
  fi
  if [ -z "$first" ]; then
    first="$start"
  elif [ "$start" != "$first" ]; then
    echo "player $player's start-up board orders the players otherwise than player a's ($first)"
    status=1
  fi
  scores="$(awk '{for (i = 2; i <= NF; i += 2) print $i}' <<<"$start")"
  if [ "$scores" != "$(sort -rn <<<"$scores")" ]; then
    echo "player $player's start-up board is not in the order of the scores"
    status=1
  fi
  if [ "$(wc -w <<<"$after")" -ne 6 ] ||
    ! tail -n 80 "$log" | grep -qE "The leaderboard opens on [a-zA-Z]+_[a-z]+; own place [0-9]+\\."; then
    echo "player $player's board after the battle must show all three and the own place"
    status=1
  fi
  if ! grep -q "The player is back in the hangar" "$log"; then
    echo "player $player did not come back from the second battle"
    status=1
  fi
done
exit "$status"
