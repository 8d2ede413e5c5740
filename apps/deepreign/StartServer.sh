# Sourced by the program tests. start_server NAME PORTS LOG COMMAND... runs a server that prints its port as
# the first line of its output, into the file PORTS, and its log into LOG; it waits 5 s at most for the port
# and sets $port. Every server so started stops when the calling script exits. Exits 1, showing the log,
# when the server prints no port.
started_servers=()
started_files=()
trap 'kill "${started_servers[@]}" 2>/dev/null; wait "${started_servers[@]}" 2>/dev/null; rm -rf "${started_files[@]}"' EXIT
start_server() {
  local name="$1" ports="$2" log="$3"
  shift 3
  "$@" >"$ports" 2>"$log" &
  started_servers+=("$!")
  for _ in $(seq 50); do
    [ -s "$ports" ] && break
    sleep 0.1
  done
  port="$(head -n 1 "$ports")"
  if [ -z "$port" ]; then
    echo "the $name printed no port"
    cat "$log"
    exit 1
  fi
}

# A room server on a free port, its files removed when the script exits; sets $room_server_pid as well.
start_room_server() {
  local files
  files="$(mktemp -d)"
  started_files+=("$files")
  start_server "room server" "$files/ports" "$files/log" "$1" --port 0
  room_server_pid="${started_servers[-1]}"
}
