#!/usr/bin/env bash
# Two players of one game server talk in the chat's country room, each with a data folder of its own: Pike
# opens the chat with the main menu's button and writes; Sturgeon opens it next, reads Pike's line with its
# first load, answers and opens the player menu on Pike's name; the server keeps both lines. The pictures show
# the chat button and the window's rows, input and button clear of each other:
#   RunChat.sh GAMESERVER PROGRAM PICTURE_CHECK CONTENT START_PROFILE DATA
set -uo pipefail
gameserver="$1" program="$2" checker="$3" content="$4" profile="$5" data="$6"
source "$(dirname "$0")/StartServer.sh"
prepare_game_server_data "$profile"
status=0
start_players_game_server

run pike 1 --name Pike --chat "Ahoy from Pike"
expect pike 1 "^The player taps the chat button\.$" "Pike must open the chat with the main menu's button"
expect pike 1 "^The player sends 'Ahoy from Pike' to the chat's country room\.$" "Pike must send its line"
expect pike 1 "^Chat country: [^:]+: Ahoy from Pike$" "Pike's window must show its own line"
run sturgeon 1 --name Sturgeon --chat "Hello <b>Pike</b>"
expect sturgeon 1 "^Chat country: [^:]+: Ahoy from Pike$" "Sturgeon must read Pike's line"
expect sturgeon 1 "^Chat country: [^:]+: Hello <b>Pike</b>$" "Sturgeon's line must show as the text it is"
expect sturgeon 1 "^\[ChatMenu\] The chat menu of [^ ]+ offers PlayerInfo, AddToFriends, SendChatMessage, Blacklist\.$" \
  "Sturgeon's tap on Pike's name must open the player menu"
if ! "$checker" "$data/pike-1-shots" "Page: MainMenu=MainMenu/btnChat,MainMenu/btnFortune,MainMenu/*/btnQuests"; then
  echo "the main menu must show the chat button clear of its neighbours"
  status=1
fi
if ! "$checker" "$data/sturgeon-1-shots" "Page: Chat=Chat/*btnSend,sprite:Chat/*Input,label:Chat/*ChatMessageItem(Clone)/text~Ahoy from Pike"; then
  echo "the chat window must show its rows, input and button, none over another"
  status=1
fi
rows="$(sqlite3 "$data/server/gameserver.db" "SELECT COUNT(*) FROM chat_messages WHERE room LIKE 'country:%'")"
if [ "$rows" != 2 ]; then
  echo "the server must keep both lines in the country room, not $rows"
  status=1
fi
exit "$status"
