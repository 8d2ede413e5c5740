# Sourced by the program tests. start_server NAME PORTS LOG COMMAND... runs a server that prints its port as
# the first line of its output, into the file PORTS, and its log into LOG; it waits 5 s at most for the port
# and sets $port. Every server so started stops when the calling script exits. Exits 1, showing the log,
# when the server prints no port.
started_servers=()
started_files=()
shown_logs=()
# The clients' logs come after the script's verdict, so that the reasons of a failure open its output.
show_logs() {
  local log
  for log in "${shown_logs[@]}"; do
    echo "== $log"
    cat "$log"
  done
}
trap 'kill "${started_servers[@]}" 2>/dev/null; wait "${started_servers[@]}" 2>/dev/null; show_logs; rm -rf "${started_files[@]}"' EXIT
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

# The scripts below share $gameserver, $program, $content and $data, set by the calling script, and add to its
# $status.

# A fresh DATA for a game server of the test's own: its start profile (the player named Captain) in
# DATA/server and the key the server and the program share in DATA/server.key.
prepare_game_server_data() {
  rm -rf "$data"
  mkdir -p "$data/server"
  sed "s/@NAME@/Captain/" "$1" >"$data/server/start-profile.json"
  head -c 32 /dev/urandom | od -An -tx1 | tr -d ' \n' >"$data/server.key"
}

# start_game_server LOG ARGS...: the game server of DATA on a free port, with ARGS; sets $port.
start_game_server() {
  local log="$1"
  shift
  start_server "game server" "$data/server.port" "$log" \
    "$gameserver" --port 0 --data "$data/server" --content "$content" --auth-key-file "$data/server.key" "$@"
}

# The game server of DATA for the test's players: sets the program options $server that lead to it.
start_players_game_server() {
  start_game_server "$data/server.log"
  server=(--server "http://127.0.0.1:$port" --auth-key-file "$data/server.key")
}

# A room server and the game server of DATA, for players of one game server who meet in battle rooms: sets
# the program options $room and $server that lead to them.
start_room_and_game_servers() {
  start_room_server "$roomserver"
  room=(--room-server "127.0.0.1:$port")
  start_players_game_server
}

stop_last_server() {
  kill "${started_servers[-1]}"
  wait "${started_servers[-1]}" 2>/dev/null
}

# run_client NAME ARGS...: the player of DATA/client against the game server started last, with pictures
# in DATA/NAME, its log in DATA/NAME.log; shows both when the script ends and fails the test on an exit code
# other than 0.
run_client() {
  local name="$1"
  shift
  timeout 240 "$program" --content "$content" --data "$data/client" --server "http://127.0.0.1:$port" \
    --auth-key-file "$data/server.key" --screenshots "$data/$name" \
    --log-file "$data/$name.log" "$@" >"$data/$name.console" 2>&1
  local code=$?
  echo "== $name run: exit code $code"
  shown_logs+=("$data/$name.log" "$data/$name.console")
  if [ "$code" -ne 0 ]; then
    echo "$name run: exit code $code, expected 0"
    status=1
  fi
}

# A fresh DATA holding DATA/content: CONTENT's files linked, all but the server's options, which the caller
# writes to DATA/content/server/options.json; and DATA/gameserver for the embedded server.
prepare_content_with_own_options() {
  rm -rf "$data"
  mkdir -p "$data/gameserver" "$data/content/server"
  local entry
  for entry in "$content"/*; do
    [ "$(basename "$entry")" = server ] || ln -s "$entry" "$data/content/"
  done
  for entry in "$content"/server/*; do
    [ "$(basename "$entry")" = options.json ] || ln -s "$entry" "$data/content/server/"
  done
}

# A fresh DATA for the program's embedded servers, the game server's start profile (the player named Captain)
# from PROFILE.
prepare_embedded_data() {
  rm -rf "$data"
  mkdir -p "$data/gameserver"
  sed "s/@NAME@/Captain/" "$1" >"$data/gameserver/start-profile.json"
}

# run_embedded RUN SECONDS ARGS...: the program on its embedded servers with DATA, stopped after SECONDS; its
# console goes to DATA/consoleRUN and its log is kept as DATA/deepreignRUN.log. Shows the console and fails
# the test on an exit code other than 0.
run_embedded() {
  local run="$1" limit="$2"
  shift 2
  timeout "$limit" "$program" --data "$data" "$@" >"$data/console$run" 2>&1
  local code=$?
  cat "$data/console$run"
  cp "$data/deepreign.log" "$data/deepreign$run.log"
  if [ "$code" -ne 0 ]; then
    echo "run $run exited with $code, expected 0"
    status=1
  fi
}

# run_player SECONDS PLAYER RUN OPTIONS...: one run of SECONDS of the player of DATA/PLAYER against the game
# server of "${server[@]}", its pictures in DATA/PLAYER-RUN-shots and its log in DATA/PLAYER-RUN.log; fails the
# test on an exit code other than 0.
run_player() {
  local seconds="$1" player="$2" round="$3"
  shift 3
  timeout $((seconds + 120)) "$program" --content "$content" --data "$data/$player" "${server[@]}" \
    --seconds "$seconds" --screenshots "$data/$player-$round-shots" --log-file "$data/$player-$round.log" "$@" \
    >"$data/$player-$round.console" 2>&1
  local code=$?
  shown_logs+=("$data/$player-$round.log" "$data/$player-$round.console")
  if [ "$code" -ne 0 ]; then
    echo "player $player's run $round ended with $code, expected 0"
    status=1
  fi
}

# run PLAYER RUN OPTIONS...: one 60-second run of the player with a short battle.
run() {
  run_player 60 "$1" "$2" --battle-seconds 2 "${@:3}"
}

# wait_for_line LOG PATTERN PID: waits up to 120 s until LOG holds a line matching PATTERN; sooner when the run
# PID ends first.
wait_for_line() {
  for _ in $(seq 1200); do
    grep -q "$2" "$1" 2>/dev/null && return 0
    kill -0 "$3" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# expect PLAYER RUN PATTERN WHAT: the run's log holds a line matching PATTERN, else WHAT is reported.
expect() {
  if ! grep -Eq "$3" "$data/$1-$2.log"; then
    echo "player $1's run $2: $4"
    status=1
  fi
}

# expect_query DB QUERY WANTED WHAT: the database answers QUERY with WANTED, else WHAT is reported with the answer.
expect_query() {
  local answer
  answer="$(sqlite3 "$1" "$2")"
  if [ "$answer" != "$3" ]; then
    echo "$4, not '$answer'"
    status=1
  fi
}
