#!/usr/bin/env bash
# Back from a battle that ran its clock, the player presses the after-battle screen's double-reward button and
# watches the rewarded video to its end: the game server pays the battle's silver once more, once, and the
# server keeps the battle as paid. In a second run the player closes the video early and is paid nothing:
#   RunVideos.sh GAMESERVER PROGRAM CONTENT START_PROFILE DATA
set -uo pipefail
gameserver="$1" program="$2" content="$3" profile="$4" data="$5"
source "$(dirname "$0")/StartServer.sh"
prepare_content_with_own_options
sed -E 's/"battleDuration": *[0-9.]+/"battleDuration": 12/' "$content/server/options.json" \
  >"$data/content/server/options.json"
content="$data/content"
mkdir -p "$data/server"
sed "s/@NAME@/Captain/" "$profile" >"$data/server/start-profile.json"
head -c 32 /dev/urandom | od -An -tx1 | tr -d ' \n' >"$data/server.key"
status=0
start_players_game_server
db="$data/server/gameserver.db"

run_player 90 pike 1 --name Pike --battle-seconds 60 --watch-video end
expect pike 1 "^The player presses the after-battle screen's button '[^']+' and watches the rewarded video to its end\.$" \
  "the player must press the double-reward button"
expect pike 1 "\[Ads\] the rewarded video after the battle was watched" "the client must log the watched video"
expect pike 1 "\[Ads\] the server pays the battle's reward again for the video" \
  "the client must log the server's confirmation"
expect pike 1 "^The video is over; the double-reward button is gone; " "the button must go once the server paid"
earned="$(sed -nE 's/.* ended: place .*, silver \+([0-9]+), .*/\1/p' "$data/server.log" | tail -n 1)"
again="$(sed -nE 's/.* paid again for a video: silver \+([0-9]+)$/\1/p' "$data/server.log")"
if [ -z "$earned" ] || [ "$earned" -lt 1 ] || [ "$again" != "$earned" ]; then
  echo "the server must pay the battle's silver ($earned) once more for the video, not '$again'"
  status=1
fi
before="$(sed -nE "s/^The video is over; .*; ([0-9]+) silver, [0-9]+ gold before, [0-9]+ silver, [0-9]+ gold now\.$/\1/p" \
  "$data/pike-1.log")"
after="$(sed -nE "s/^The video is over; .* before, ([0-9]+) silver, [0-9]+ gold now\.$/\1/p" "$data/pike-1.log")"
if [ -z "$before" ] || [ "$after" != "$((before + again))" ]; then
  echo "the client must show the silver paid for the video: '$before' before, '$after' after"
  status=1
fi
expect_query "$db" "SELECT count(*) FROM paidAgain WHERE battle = (SELECT max(id) FROM battles)" 1 \
  "the server must keep the battle as paid for its video"

run_player 90 pike 2 --battle-seconds 60 --watch-video skip
expect pike 2 "^The player presses the after-battle screen's button '[^']+' and closes the rewarded video early\.$" \
  "the player must press the double-reward button again"
expect pike 2 "\[Ads\] the rewarded video after the battle was skipped" "the client must log the closed video"
expect pike 2 "^The video is over; the double-reward button stays; " "a closed video must leave the button"
if [ "$(grep -c "paid again for a video" "$data/server.log")" != 1 ]; then
  echo "a closed video must not be paid"
  status=1
fi
expect_query "$db" "SELECT count(*) FROM paidAgain" 1 "the server must keep no payment for the closed video"
exit "$status"
