#!/usr/bin/env bash
# Two players of one game server become friends, each with a data folder of its own: Pike plays first, so that
# Sturgeon finds it on the leaderboard; Sturgeon opens Pike's window from its row and taps add; Pike accepts the
# request; then each one's friends' board shows the other as accepted, online, with its picture's place, and the
# server keeps the one friendship both ways. Carp asks Pike too, and Pike accepts it on the chat's friends page.
# The pictures show the window's rows and buttons, and the chat's request buttons, clear of each other:
#   RunFriends.sh GAMESERVER PROGRAM PICTURE_CHECK CONTENT START_PROFILE DATA
set -uo pipefail
gameserver="$1" program="$2" checker="$3" content="$4" profile="$5" data="$6"
source "$(dirname "$0")/StartServer.sh"
prepare_game_server_data "$profile"
status=0
start_players_game_server

run pike 1 --name Pike
run sturgeon 1 --name Sturgeon --add-friend Pike --friends
expect sturgeon 1 "^The player clicks the row of Pike: the menu offers PlayerInfo, AddToFriends\.$" \
  "Pike's row must offer the card and the request"
expect sturgeon 1 "^The player taps add on the window of Pike: the add button greys\.$" \
  "the add button must grey at once"
expect sturgeon 1 "^The friend request notice: 'Your friend request to Pike is sent\. Friends update within [0-9a-z ]+\.'\.$" \
  "the request must be noticed with the time to the next update"
expect sturgeon 1 "^The window of Pike now offers: add grey, remove active; the friend list holds it as pending\.$" \
  "the window must offer the removal of the pending request"
expect sturgeon 1 "^Friend Pike: pending, (online|offline), avatar [a-z]+\.$" "the friends' board must show Pike pending"
run carp 1 --name Carp --add-friend Pike
expect carp 1 "^The player taps add on the window of Pike: the add button greys\.$" "Carp must ask Pike"
run pike 2 --accept-friend Sturgeon --friends
expect pike 2 "^The player accepts the friend request of Sturgeon: the server takes it\.$" "Pike must accept"
expect pike 2 "^Friend Sturgeon: accepted, online, avatar [a-z]+\.$" "Pike's board must show Sturgeon, online"
run sturgeon 2 --friends
expect sturgeon 2 "^Friend Pike: accepted, online, avatar [a-z]+\.$" "Sturgeon's board must show Pike, online"
run pike 3 --friend-request yes
expect pike 3 "^The player taps the chat's friends tab\.$" "Pike must go to the chat's friends tab"
expect pike 3 "^The friends page shows 1 request\(s\); the first reads 'Carp [^']+'\.$" \
  "Pike's friends page must show Carp's request alone, as a person reads it"
expect pike 3 "^The player taps Accept on the request of Carp\.$" "Pike must accept Carp's request"
expect pike 3 "^The friends page answers: 'Carp is now your friend'\.$" "the page must confirm the friendship"
# The friends page has no input row: the tabs show on every page of the window, the request on one.
if ! "$checker" "$data/pike-3-shots" "Page: Chat=Chat/*Tabs/Strip/Friends,Chat/*Tabs/Strip/Country" \
  "some:Page: Chat=Chat/*ChatFriendRequestItem(Clone)/btnOk,Chat/*ChatFriendRequestItem(Clone)/btnCancel"; then
  echo "the friends page must show the request's buttons clear of its rows and of the tabs"
  status=1
fi
if ! "$checker" "$data/sturgeon-1-shots" "Page: PlayerInfo=PlayerInfo/*btnFriend,PlayerInfo/*btnUnfriend,PlayerInfo/*btnClose,label:PlayerInfo/*lblNickname~Pike,label:PlayerInfo/*status~Online,label:PlayerInfo/*tanks"; then
  echo "the window of Pike must show its rows and buttons, none over another"
  status=1
fi
rows="$(sqlite3 "$data/server/gameserver.db" "SELECT COUNT(*) FROM friendships WHERE status = 1")"
if [ "$rows" != 4 ]; then
  echo "the server must keep both friendships on both players' lists, not $rows rows"
  status=1
fi
exit "$status"
