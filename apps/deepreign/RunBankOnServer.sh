#!/usr/bin/env bash
# Starts a game server that checks store receipts with the public key of StoreTestKey.pem, runs the program
# against it twice on one data folder, and stops the server:
#   RunBankOnServer.sh GAMESERVER DATA PROGRAM ARGS...
# ARGS carry --bank PRODUCT of a pack of 100 gold. The first run's store signs with another key: the server
# refuses the receipt with its reason, the step fails with that reason (exit 1) and nothing is credited. The
# second run's store has the server's key: the purchase the store kept is handed over again and credited,
# then the run's own, so the second run ends with 200 gold more than the first.
set -uo pipefail
gameserver="$1" data="$2" program="$3"
shift 3
keys="$(dirname "$0")"
rm -rf "$data"
export DEEPREIGN_AUTH_KEY="bank-server-test-key"
mkdir -p "$data"
source "$(dirname "$0")/StartServer.sh"
start_server "game server" "$data/gameserver.port" "$data/gameserver.log" \
  "$gameserver" --data "$data/gameserver" --store-public-key-file "$keys/StoreTestKey.pub.pem"
fail() {
  echo "$1"
  exit 1
}
summary_gold() {
  sed -n 's/^Summary: .*, gold \([0-9]*\);.*/\1/p' <<<"$1" | tail -n 1
}

out="$(timeout 120 "$program" "$@" --store-key-file "$keys/ForgedStoreKey.pem" --data "$data/client" \
  --server "http://127.0.0.1:$port" 2>&1)"
code=$?
echo "$out"
[ "$code" -eq 1 ] || fail "the run with a receipt of another key exited with $code, expected 1"
grep -Eq "Error: --bank [^ ]+ was not done: The purchase was refused: the receipt is not signed by the store\." \
  <<<"$out" || fail "the run did not show the server's reason"
grep -q "refused /shop/buyProduct: the receipt is not signed by the store" "$data/gameserver.log" ||
  fail "the server did not refuse the receipt"
first="$(summary_gold "$out")"

out="$(timeout 120 "$program" "$@" --store-key-file "$keys/StoreTestKey.pem" --data "$data/client" \
  --server "http://127.0.0.1:$port" 2>&1)"
code=$?
echo "$out"
[ "$code" -eq 0 ] || fail "the run with the store's key exited with $code, expected 0"
grep -q "restoring 1 purchase(s) the server has not credited" "$data/client/deepreign.log" ||
  fail "the purchase the store kept was not handed over again"
grep -q "The player holds the pack" <<<"$out" || fail "the run's own purchase was not credited"
second="$(summary_gold "$out")"
[ -n "$first" ] && [ -n "$second" ] && [ "$second" -eq "$((first + 200))" ] ||
  fail "the gold went from '$first' to '$second', expected 200 more"
