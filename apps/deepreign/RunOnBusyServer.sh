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
ports="$(mktemp)"
"$gameserver" --data "$data/gameserver" --fault busy --fault-count 2 >"$ports" 2>/dev/null &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null; rm -f "$ports"' EXIT
for _ in $(seq 50); do
  [ -s "$ports" ] && break
  sleep 0.1
done
port="$(head -n 1 "$ports")"
if [ -z "$port" ]; then
  echo "the game server printed no port"
  exit 1
fi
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
