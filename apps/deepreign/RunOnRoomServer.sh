#!/usr/bin/env bash
# Starts a room server on a free port, runs the program against it, and stops the server:
#   RunOnRoomServer.sh ROOMSERVER EXPECT PROGRAM ARGS...
# Fails unless the program exits 0 with a line matching the extended regex EXPECT.
set -uo pipefail
roomserver="$1" expect="$2" program="$3"
shift 3
source "$(dirname "$0")/StartServer.sh"
start_room_server "$roomserver"
# The run's full log, which EXPECT is matched against, and what the program printed.
log="$(mktemp)"
out="$(timeout 120 "$program" "$@" --room-server "127.0.0.1:$port" --log-file "$log" 2>&1)"
code=$?
echo "$out"
out="$(cat "$log")
$out"
rm -f "$log"
if [ "$code" -ne 0 ]; then
  echo "exit code $code, expected 0"
  exit 1
fi
if ! grep -Eq "$expect" <<<"$out"; then
  echo "no line matches '$expect'"
  exit 1
fi
