# Sourced by the program tests: starts ROOMSERVER on a free port, sets $port and stops the server when the
# calling script exits; exits 1 when the server prints no port.
start_room_server() {
  local ports
  ports="$(mktemp)"
  "$1" --port 0 >"$ports" &
  room_server_pid=$!
  room_server_ports="$ports"
  trap 'kill "$room_server_pid" 2>/dev/null; wait "$room_server_pid" 2>/dev/null; rm -f "$room_server_ports"' EXIT
  for _ in $(seq 50); do
    [ -s "$ports" ] && break
    sleep 0.1
  done
  port="$(head -n 1 "$ports")"
  if [ -z "$port" ]; then
    echo "the room server printed no port"
    exit 1
  fi
}
