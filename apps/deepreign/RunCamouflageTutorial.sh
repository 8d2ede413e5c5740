#!/usr/bin/env bash
# A new player of a game server of its own, who starts from START_PROFILE at the module upgrade tutorial owning
# no super weapon, goes
# the default road: the tutorial leads it through the module upgrade, and after its battle, back in the hangar,
# to rent a camouflage. The log's step lines come in the tutorial's order, the server stores the rental and the
# tutorial done, and the pictures of the camouflage shop and of the main menu show the tutorial's arrow over
# nothing it must leave clear:
#   RunCamouflageTutorial.sh GAMESERVER PROGRAM CHECKER CONTENT START_PROFILE DATA
set -uo pipefail
gameserver="$1" program="$2" checker="$3" content="$4" profile="$5" data="$6"
source "$(dirname "$0")/StartServer.sh"
prepare_game_server_data "$profile"
status=0
start_game_server "$data/server.log"
timeout 300 "$program" --content "$content" --data "$data/client" --server "http://127.0.0.1:$port" \
  --auth-key-file "$data/server.key" --seconds 150 --battle-seconds 1 --answer yes --screenshots "$data/pictures" \
  --log-file "$data/run.log" >"$data/run.console" 2>&1
code=$?
cat "$data/run.log" "$data/run.console"
if [ "$code" -ne 0 ]; then
  echo "the run's exit code is $code, expected 0"
  status=1
fi
# The tutorial's lines, one after the other, the battle between the module upgrade and the camouflage.
steps=(
  "\\[Tutorial\\] GoToModuleShopTutorial shows on the page 'MainMenu'\\."
  "The tutorial points at the Armory; the player follows it\\."
  "\\[Tutorial\\] GoBackTutorial shows on the page 'Armory'\\."
  "\\[Tutorial\\] GoToBattleAfterModuleUpgradeTutorial shows on the page 'MainMenu'\\."
  "The player goes into battle on "
  "The player is back in the hangar "
  "\\[Tutorial\\] GoToPatternShopTutorial starts on the page 'MainMenu'\\."
  "\\[Tutorial\\] GoToPatternShopTutorial shows on the page 'MainMenu'\\."
  "The tutorial points at the camouflage shop; the player follows it\\."
  "\\[Tutorial\\] BuyPatternTutorial shows on the page 'PatternShop'\\."
  "The tutorial points at the rent button of camouflage [0-9]+; the player presses it\\."
  "The player rents camouflage [0-9]+ for "
  "\\[Tutorial\\] GoBackTutorial shows on the page 'PatternShop'\\."
  "The ship wears camouflage [0-9]+, rented until "
  "The tutorial points at the Back button; the player goes back\\."
  "\\[Tutorial\\] GoToBattleAfterBuyingCamoTutorial shows on the page 'MainMenu'\\."
  "The tutorial points at the battle button\\."
  "Summary: "
)
line=0
for step in "${steps[@]}"; do
  found="$(tail -n "+$((line + 1))" "$data/run.log" | grep -nE -m 1 "$step" | cut -d: -f1)"
  if [ -z "$found" ]; then
    echo "no line matches '$step' after line $line of the run's log"
    status=1
    break
  fi
  line=$((line + found))
done
rented="$(grep -oE "the player presses it" -m 1 "$data/run.log" >/dev/null &&
  grep -oE "rent button of camouflage [0-9]+" -m 1 "$data/run.log" | grep -oE "[0-9]+$")"
# The ship as the server stores it: its rented camouflages, and the camouflage tutorial done.
stored="$(sqlite3 "$data/server/gameserver.db" "SELECT json_extract(data, '\$.Tanks.\"1\".ownedCamouflages') || ' ' || \
json_extract(data, '\$.CompletedTutorials.buyCamouflage') FROM players")"
echo "the server stores ship 1's rentals and the camouflage tutorial's state: $stored"
if [ -z "$rented" ] || ! [[ "$stored" =~ \"id\":$rented[,}] ]] || [ "${stored##* }" != "1" ]; then
  echo "the server must store the rental of camouflage ${rented:-?} on ship 1 and the camouflage tutorial done"
  status=1
fi
# Two more runs of the same player: the next departure records the ship tutorial, and back in the hangar the
# super-weapon tutorial leads the way into battle through the map selection and the consumables page.
for run in 2 3; do
  timeout 300 "$program" --content "$content" --data "$data/client" --server "http://127.0.0.1:$port" \
    --auth-key-file "$data/server.key" --seconds 150 --battle-seconds 1 --answer yes \
    --screenshots "$data/pictures-$run" --log-file "$data/run-$run.log" >"$data/run-$run.console" 2>&1
  code=$?
  cat "$data/run-$run.log" "$data/run-$run.console"
  if [ "$code" -ne 0 ]; then
    echo "run $run's exit code is $code, expected 0"
    status=1
  fi
done
steps=(
  "The player goes into battle on "
  "\\[Tutorial\\] GoToSuperWeaponTutorial shows hint 0 on the page 'MainMenu'\\."
  "The tutorial's hint asks for a super weapon before the battle and points at the battle button\\."
  "\\[Tutorial\\] GoToSuperWeaponTutorial shows hint 1 on the page 'MapSelection'\\."
  "The tutorial's arrow points at the map card '[^']+'; the player takes it\\."
  "\\[Tutorial\\] GoToSuperWeaponTutorial shows hint 2 on the page 'ConsumablesPage'\\."
  "The tutorial's hint points at the super weapons tab; the player opens it\\."
  "\\[Tutorial\\] GoToSuperWeaponTutorial shows hint 3 on the page 'ConsumablesPage'\\."
  "the player buys super weapon [0-9]+ "
  "\\[Tutorial\\] GoToSuperWeaponTutorial shows hint 4 on the page 'ConsumablesPage'\\."
  "The player holds [0-9]+ of super weapon [0-9]+; "
  "The tutorial's hint says the super weapon is ready; the player goes into battle\\."
  "\\[Tutorial\\] GoToSuperWeaponTutorial ends\\."
  "The player goes into battle on "
  "Summary: "
)
cat "$data/run-2.log" "$data/run-3.log" >"$data/runs-2-3.log"
line=0
for step in "${steps[@]}"; do
  found="$(tail -n "+$((line + 1))" "$data/runs-2-3.log" | grep -nE -m 1 "$step" | cut -d: -f1)"
  if [ -z "$found" ]; then
    echo "no line matches '$step' after line $line of the later runs' logs"
    status=1
    break
  fi
  line=$((line + found))
done
weapon="$(grep -oE "buys super weapon [0-9]+" -m 1 "$data/run-3.log" | grep -oE "[0-9]+$")"
# The server holds the super weapon bought and the tutorials done up to it.
stored="$(sqlite3 "$data/server/gameserver.db" "SELECT json_extract(data, '\$.Consumables.\"${weapon:-0}\".count') || ' ' || \
json_extract(data, '\$.CompletedTutorials.buyVehicle') || ' ' || \
json_extract(data, '\$.CompletedTutorials.buySuperWeapons') FROM players")"
echo "the server stores super weapon ${weapon:-?}'s count and the ship and super-weapon tutorials' states: $stored"
if [ -z "$weapon" ] || ! [[ "$stored" =~ ^[1-9][0-9]*\ 1\ 1$ ]]; then
  echo "the server must store the purchase of super weapon ${weapon:-?} and both tutorials done"
  status=1
fi
# The hints and the map card's arrow leave the pages' buttons, cards and slots clear.
if ! "$checker" "$data/pictures-3" "Page: MainMenu=MainMenu/btnArmory,MainMenu/btnVehicleShop,MainMenu/btnToBattle" \
  "Page: MapSelection=MapSelection/Area/Maps/*,MapSelection/Modes/*" \
  "Page: ConsumablesPage=ConsumablesPage/*btnBuy,ConsumablesPage/*btnTab*,ConsumablesPage/*btnToBattle"; then
  echo "a picture of the last run shows the super-weapon tutorial over what it must leave clear"
  status=1
fi
# The shop's cells and the back button stay clear of the tutorial's arrows, and the arrows at the Armory's buy
# button and the rent button stand beside them, over nothing else; on the main menu the character, its message
# and the arrow leave the menu's buttons clear.
if ! "$checker" "$data/pictures" "Page: PatternShop=PatternShop/*btnBodykit_*,btnBack" \
  "some:Page: Armory=beside:BuyModuleUpgradeTutorial/*Arrow|Armory/*btnBuy" \
  "some:Page: PatternShop=beside:BuyPatternTutorial/*Arrow|ActionBox/Rent/btnBuy" \
  "Page: MainMenu=MainMenu/btnArmory,MainMenu/btnVehicleShop,MainMenu/btnToBattle,MainMenu/PatternPanel"; then
  echo "a picture shows the tutorial over what it must leave clear"
  status=1
fi
exit "$status"
