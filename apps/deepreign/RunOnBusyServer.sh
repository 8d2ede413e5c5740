#!/usr/bin/env bash
# Starts a game server whose first two answers say it is busy, runs the program against it, and stops the
# server:
#   RunOnBusyServer.sh GAMESERVER DATA PROGRAM ARGS...
# Fails unless the program exits 0 having asked again after each busy answer.
set -uo pipefail
gameserver="$1" data="$2" program="$3"
shift 3
rm -rf "$data"
export DEEPREIGN_AUTH_KEY="busy-server-test-key"
mkdir -p "$data"
source "$(dirname "$0")/StartServer.sh"
start_server "game server" "$data/gameserver.port" "$data/gameserver.log" \
  "$gameserver" --data "$data/gameserver" --fault busy --fault-count 2
out="$(timeout 120 "$program" "$@" --data "$data/client" --server "http://127.0.0.1:$port" 2>&1)"
code=$?
echo "$out"
if [ "$code" -ne 0 ]; then
  echo "exit code $code, expected 0"
  exit 1
fi
asked="$(grep -c "The game server is busy; the options are asked for again in 1 s\." "$data/client/deepreign.log")"
if [ "$asked" -ne 2 ]; then
  echo "the program asked again $asked times after the two busy answers"
  exit 1
fi
if ! grep -Eq "Summary: server time" <<<"$out"; then
  echo "the run logged no summary"
  exit 1
fi
