#!/usr/bin/env bash
# A call for help reaches another player's chat: Pike writes in the country room and then calls for help from
# its battle; Sturgeon, who opens the chat while the call lasts, finds it after Pike's line as the red
# help-call line, and its picture shows the line clear of the window's rows, input and button:
#   RunHelpCallChat.sh GAMESERVER PROGRAM PICTURE_CHECK CONTENT START_PROFILE DATA
set -uo pipefail
gameserver="$1" program="$2" checker="$3" content="$4" profile="$5" data="$6"
source "$(dirname "$0")/StartServer.sh"
prepare_game_server_data "$profile"
status=0
start_players_game_server

run_player 60 pike 1 --chat "Ahoy"
(run_player 120 pike 2 --help-call --battle-seconds 70) &
caller=$!
wait_for_line "$data/pike-2.log" "the help call for room .* is sent" "$caller"
run_player 90 sturgeon 1 --chat "On my way"
wait "$caller"
expect pike 2 "the help call for room [^ ]+ on map [a-z_0-9]+ is sent" "Pike must send its call for help"
expect sturgeon 1 "^\[HelpCall\] the chat's Country page shows the help call of [^:]+: " \
  "Sturgeon's chat must take Pike's call into its country page"
expect sturgeon 1 "^Chat country: [^:]+: Ahoy$" "Sturgeon must read Pike's line"
if ! grep -A1 -E "^Chat country: [^:]+: Ahoy$" "$data/sturgeon-1.log" |
  grep -qE "^Chat country: [^:]+: \[[^]]*\] - \[[^]]+\] Help me in my battle!$"; then
  echo "Sturgeon must read Pike's call for help right after Pike's older line"
  status=1
fi
expect sturgeon 1 "^Chat country: [^:]+: On my way$" "Sturgeon's own line must show"
if ! "$checker" "$data/sturgeon-1-shots" \
  "Page: Chat=Chat/*btnSend,sprite:Chat/*Input,label:Chat/*ChatHelpCallItem(Clone)/text~*Help me in my battle!"; then
  echo "the chat window must show the help-call line clear of its rows, input and button"
  status=1
fi
exit "$status"
