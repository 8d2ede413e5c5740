#!/usr/bin/env bash
# A player of the join level asks a seeded clan in from the leaderboard's clan menu after a battle, twice on
# one data folder: the first request is taken and noticed, the second is refused and shows nothing, and the
# server keeps the one request:
#   RunClanJoin.sh PROGRAM CONTENT START_PROFILE DATA
set -uo pipefail
program="$1" content="$2" profile="$3" data="$4"
source "$(dirname "$0")/StartServer.sh"
prepare_embedded_data "$profile"
db="$data/gameserver/gameserver.db"
status=0
for run in 1 2; do
  run_embedded "$run" 150 --content "$content" --seconds 60 --battle-seconds 8 --leaderboard --answer yes
done
for run in 1 2; do
  if ! grep -Eq "^The player clicks the row of [A-Z][a-z]+: the menu offers PlayerInfo, AddToFriends\.$" \
      "$data/deepreign$run.log" ||
    ! grep -Eq "^The player info window opens: [A-Z][a-z]+, [0-9]+ lvl, [A-Z]{2}, [A-Za-z]+; battles No data\.$" \
      "$data/deepreign$run.log" ||
    ! grep -Eq "^The player clicks the row of clan [A-Za-z ]+ on [a-zA-Z]+_clans: the menu offers ClanInfo, ClanJoin\.$" \
      "$data/deepreign$run.log" ||
    ! grep -Eq "^The clan asks: 'Ask to join the clan [A-Za-z ]+\?'\.$" "$data/deepreign$run.log"; then
    echo "run $run must open another player's menu and card, then the clan menu and its question"
    status=1
  fi
done
if ! grep -Eq "^The clan join notice: 'Your request to join [A-Za-z ]+ is sent\. The clan answers within 1 h\.'\.$" \
    "$data/deepreign1.log"; then
  echo "the first run's request must be noticed as sent"
  status=1
fi
if ! grep -q "^The clan join notice: 'none came'\.$" "$data/deepreign2.log"; then
  echo "the second run's request for the same clan must be refused and show no notice"
  status=1
fi
stored="$(sqlite3 "$db" "SELECT COUNT(*) FROM clan_join_requests")"
if [ "$stored" != 1 ]; then
  echo "the server must keep the one request, not $stored"
  status=1
fi
exit "$status"
