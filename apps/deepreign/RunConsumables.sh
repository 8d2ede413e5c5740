#!/usr/bin/env bash
# A player who starts from START_PROFILE buys one package of each consumable of IDS on the consumables page,
# puts them in the battle inventory's slots and takes them into a battle on the embedded servers, where it
# uses each at least once:
#   RunConsumables.sh PROGRAM CONTENT START_PROFILE DATA IDS
# Each consumable's count that the game server stores after the run must be what the player held after its
# purchase less the uses the player made, the run's pictures must show the consumables page and both
# info pages, the first consumable's with its bars, and its sound log the purchases and the slots filled.
set -uo pipefail
program="$1" content="$2" profile="$3" data="$4" ids="$5"
rm -rf "$data"
mkdir -p "$data/gameserver"
sed "s/@NAME@/Captain/" "$profile" >"$data/gameserver/start-profile.json"
timeout 240 "$program" --content "$content" --data "$data" --seconds 150 --consumables "$ids" \
  --map scnb_dr_map_01 --battle-seconds 60 --screenshots "$data/shots" --sound-log "$data/sounds.jsonl" \
  >"$data/console" 2>&1
code=$?
cat "$data/console"
status=0
if [ "$code" -ne 0 ]; then
  echo "the run exited with $code, expected 0"
  status=1
fi
log="$data/deepreign.log"
db="$data/gameserver/gameserver.db"
for id in ${ids//,/ }; do
  name="$(sqlite3 :memory: "SELECT json_extract(value, '\$.name') FROM json_each(readfile('$content/server/options.json'), \
'\$.TanksData.consumables') WHERE json_extract(value, '\$.id') = $id")"
  held="$(grep -oE "^The player holds [0-9]+ of consumable $id;" "$log" | grep -oE '[0-9]+' | head -n 1)"
  uses="$(grep -c "^\[Pilot\] Uses $name on " "$log")"
  stored="$(sqlite3 "$db" "SELECT json_extract(data, '\$.Consumables.\"$id\".count') FROM players")"
  recorded="$(sqlite3 "$db" "SELECT count(*) FROM records WHERE json_extract(record, '\$.path') = \
'/battle/useConsumable' AND json_extract(record, '\$.consumableId') = $id")"
  echo "consumable $id ($name): held ${held:-none} after the purchase, used $uses times, $recorded uses recorded, the server stores ${stored:-none}"
  if [ -z "$held" ] || [ "$uses" -lt 1 ] || [ "$recorded" != "$uses" ] || [ "${stored:-x}" != "$((held - uses))" ]; then
    echo "consumable $id: it must be bought, used and spent on the server for each use"
    status=1
  fi
done
# The info page opened is the first consumable's, whose bars show with their icons.
if ! grep -qE "^Its bars: [A-Za-z0-9_]+_icon[0-9]* " "$log"; then
  echo "the info page of consumable ${ids%%,*} shows no bars"
  status=1
fi
if grep -q "not found in collection 'DeepReign/Textures/Consumables'" "$log"; then
  echo "a picture of the consumables' atlas is missing:"
  grep "not found in collection 'DeepReign/Textures/Consumables'" "$log" | sort -u
  status=1
fi
# Each purchase sounds the spending, each consumable put into a slot its setting.
for clip in ui_currency_spend ui_consumable_set; do
  if ! grep -q "\"group\":\"Master/SFX/UI_Hangar\",\"clip\":\"$clip\"" "$data/sounds.jsonl"; then
    echo "the sound log has no $clip"
    status=1
  fi
done
for page in ConsumablesPage ConsumableItemInfoPage SuperWeaponInfoPage; do
  if ! grep -lq "\"caption\": *\"Page: $page\"" "$data"/shots/*.items.json; then
    echo "no picture shows the page $page"
    status=1
  fi
done
exit "$status"
