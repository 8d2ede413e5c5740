#!/usr/bin/env bash
# The game server puts two notices into a player's profile, the first under a picture the server hands out;
# the player reads each in the notice window, taps its first button, and the server takes both presses and
# drops both notices. A run before them, and one after, finds no notice and does not wait for one. The
# window's picture shows its texts and buttons clear of each other:
#   RunNotices.sh GAMESERVER PROGRAM PICTURE_CHECK CONTENT START_PROFILE DATA
set -uo pipefail
gameserver="$1" program="$2" checker="$3" content="$4" profile="$5" data="$6"
source "$(dirname "$0")/StartServer.sh"
prepare_game_server_data "$profile"
status=0
mkdir -p "$data/pictures"
cp "$content/social/avatars/vk_1001.png" "$data/pictures/notice.png"
start_game_server "$data/server.log" --bundles "$data/pictures"
server=(--server "http://127.0.0.1:$port" --auth-key-file "$data/server.key")
db="$data/server/gameserver.db"

no_notice() {
  if grep -Eq "notice window|shows the notice" "$data/pike-$1.log"; then
    echo "player pike's run $1: with no notice in the profile the player must meet none"
    status=1
  fi
}
run pike 1 --name Pike
no_notice 1
sqlite3 "$db" "UPDATE players SET data = json_set(data, '$.Notifications', json('[
  {\"id\": 41, \"header\": \"Dock news\", \"text\": \"The yard has a new hull.\",
   \"imageUri\": \"http://127.0.0.1:$port/bundles/notice.png\",
   \"buttons\": [{\"button\": \"OK\"}, {\"button\": \"Close\"}]},
  {\"id\": 42, \"header\": \"Silver sale\", \"text\": \"More silver in every pack today.\",
   \"buttons\": [{\"button\": \"Action\", \"action\": {\"type\": \"Page\", \"location\": \"Bank\", \"tab\": \"silver\",
                 \"value\": \"silver_pack_1\"}}, {\"button\": \"OK\"}]}]'))"

run pike 2
expect pike 2 "^The hangar shows the notice 'Dock news': 'The yard has a new hull\.', under a picture of [0-9]+ x [0-9]+, with the buttons OK, Close\.$" \
  "the first notice must show under its picture with its two buttons"
expect pike 2 "^The notice's button OK leads to the page 'NotificationWindow'\.$" \
  "dismissing the first notice must show the next one"
expect pike 2 "^The hangar shows the notice 'Silver sale': 'More silver in every pack today\.', without a picture, with the buttons Action, OK\.$" \
  "the second notice must show without a picture"
expect pike 2 "^The notice's button Action leads to the page 'Bank'\.$" "the bank offer must open the bank"
expect pike 2 "Notification acknowledged successfully$" "the client must log the server's answer"
if grep -q "Notification acknowledged erroneously" "$data/pike-2.log"; then
  echo "the server must take every press"
  status=1
fi
for press in "pressed OK on notice 41" "pressed Action on notice 42"; do
  if ! grep -q "$press" "$data/server.log"; then
    echo "the server must log: $press"
    status=1
  fi
done
expect_query "$db" "SELECT json_array_length(data, '$.Notifications') FROM players" 0 \
  "the server must drop both notices from the profile"
# Both notices show an OK button; only the first has a picture.
if ! "$checker" "$data/pike-2-shots" "Page: NotificationWindow=NotificationWindow/*btnOK,label:NotificationWindow/*lblHeader,label:NotificationWindow/*lblText" \
  "some:Page: NotificationWindow=sprite:NotificationWindow/*sprBackground"; then
  echo "the notice window must show its header, text, picture and buttons, none over another"
  status=1
fi
run pike 3
no_notice 3
exit "$status"
