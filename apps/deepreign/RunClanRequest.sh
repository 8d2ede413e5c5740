#!/usr/bin/env bash
# A clan's commander answers the requests to join the clan in its chat, on one game server: Bream and Roach
# ask a seeded clan in from the leaderboard's clan menu; the test then makes Perch the clan's commander in the
# server's database; Perch opens the chat's clan tab, reads the newer request and approves it, then, in a
# run of its own, rejects the other. The server keeps the approved player as a fighter of the clan and
# neither request; the approved player's profile shows the clan, and the clan page's picture shows the
# requests' buttons clear of each other and of the window's input and button:
#   RunClanRequest.sh GAMESERVER PROGRAM PICTURE_CHECK CONTENT START_PROFILE DATA
set -uo pipefail
gameserver="$1" program="$2" checker="$3" content="$4" profile="$5" data="$6"
source "$(dirname "$0")/StartServer.sh"
prepare_game_server_data "$profile"
status=0
start_players_game_server
db="$data/server/gameserver.db"

# Every player starts as the profile's Captain; the server then keeps a name of each one's own.
name_player() {
  sqlite3 "$db" "UPDATE players SET data = json_set(data, '$.NickName', '$2') WHERE playerId = \
(SELECT playerId FROM players ORDER BY playerId LIMIT 1 OFFSET $1)"
}
run perch 1
name_player 0 Perch
for applicant in bream roach; do
  run_player 60 "$applicant" 1 --battle-seconds 8 --leaderboard --answer yes
  expect "$applicant" 1 "^The clan join notice: 'Your request to join [A-Za-z ]+ is sent\. The clan answers within 1 h\.'\.$" \
    "$applicant's request must be sent"
done
name_player 1 Bream
name_player 2 Roach
[ "$status" -eq 0 ] || exit "$status"
clan="$(sqlite3 "$db" "SELECT DISTINCT clanId FROM clan_join_requests")"
if [ -z "$clan" ] || [ "$(echo "$clan" | wc -l)" != 1 ]; then
  echo "both players must ask the one clan, not '$clan'"
  exit 1
fi
# Perch commands the clan, and its profile says so, as an approved founding would leave it.
sqlite3 "$db" "INSERT INTO clan_members (device, clanId, rank) SELECT device, $clan, 1 FROM players \
ORDER BY playerId LIMIT 1; UPDATE players SET data = json_set(data, '$.ClanInfo', \
json_object('id', $clan, 'name', 'Clan', 'rank', 'commander')) WHERE playerId = (SELECT MIN(playerId) FROM players)"

run perch 2 --clan-request yes
expect perch 2 "^The player taps the chat's clan tab\.$" "Perch must go to the clan tab"
expect perch 2 "^The clan page shows 2 request\(s\); the first reads 'Roach asks to join the clan'\.$" \
  "Perch's clan page must show both requests, Roach's newer one first, as a person reads it"
expect perch 2 "^The player taps Approve on the request of Roach\.$" "Perch must approve Roach's request"
expect perch 2 "^The clan page answers: 'Roach is now a fighter of your clan'\.$" \
  "the page must confirm the approval"
if ! "$checker" "$data/perch-2-shots" "Page: Chat=Chat/*btnSend,Chat/*ChatClanRequestItem(Clone)/btnOk,Chat/*ChatClanRequestItem(Clone)/btnCancel"; then
  echo "the clan page must show the requests' buttons clear of its rows, input and button"
  status=1
fi
run perch 3 --clan-request no
expect perch 3 "^The clan page shows 1 request\(s\); the first reads 'Bream asks to join the clan'\.$" \
  "Perch's clan page must show Bream's request alone"
expect perch 3 "^The clan page answers: 'The request of Bream to join your clan is rejected'\.$" \
  "the page must confirm the refusal"
read -r perch_id _ roach_id < <(sqlite3 "$db" "SELECT group_concat(playerId, ' ') FROM (SELECT playerId FROM players ORDER BY playerId)")
expect_query "$db" "SELECT group_concat(member, ' ') FROM (SELECT p.playerId || ':' || m.rank AS member FROM clan_members m \
JOIN players p ON p.device = m.device WHERE m.clanId = $clan ORDER BY p.playerId)" "$perch_id:1 $roach_id:2" \
  "the clan must hold Perch as its commander and Roach as a fighter"
expect_query "$db" "SELECT COUNT(*) FROM clan_join_requests" 0 "the server must keep no answered request"
expect_query "$db" "SELECT json_extract(data, '$.ClanInfo.rank') FROM players WHERE playerId = $roach_id" \
  fighter "Roach's profile must show the clan with the fighter's rank"
exit "$status"
